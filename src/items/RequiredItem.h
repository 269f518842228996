#pragma once

#include <string>

namespace vh
{

// One ingredient of a recipe, or one item of a cost list: an item name and how many of it.
struct RequiredItem
{
    std::string m_Name;
    int m_Amount = 1;
};

} // namespace vh
