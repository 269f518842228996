#pragma once

namespace vh
{

struct ItemData;

// One crafting job: the item to craft and how many of it.
struct CraftData
{
    const ItemData* Result = nullptr;
    int Amount = 1;
};

} // namespace vh
