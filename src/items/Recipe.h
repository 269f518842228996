#pragma once

#include "items/RequiredItem.h"

#include <vector>

namespace vh
{

struct Recipe
{
    int m_Duration = 1; // whole seconds
    std::vector<RequiredItem> m_RequiredItems;
};

} // namespace vh
