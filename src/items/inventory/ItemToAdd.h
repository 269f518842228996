#pragma once

#include <string>

namespace vh
{

// One authored entry of the starter kit: an item by name and how many.
struct ItemToAdd
{
    std::string m_Name;
    int m_Count = 1;
};

} // namespace vh
