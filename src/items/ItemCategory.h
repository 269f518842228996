/*
 * Groups item definitions under a name that the database copies into each.
 */
#pragma once

#include "items/ItemData.h"

#include <string>
#include <vector>

namespace vh
{

struct ItemCategory
{
    std::string m_Name;
    std::vector<ItemData> m_Items;
};

} // namespace vh
