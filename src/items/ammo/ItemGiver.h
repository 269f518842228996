#pragma once

#include "items/ItemProperty.h"

#include <memory>
#include <vector>

namespace vh
{

class ItemContainer;
class SavableItem;
struct ItemData;

// Hands items back to the player: into a collection by the placement rule, and whatever does not fit is
// thrown into the world in front of the player, so an action that returns items never loses any.
class ItemGiver
{
public:
    // Returns how many were placed into `container` (none: all are thrown). What could not even be thrown
    // (no world object for the item) is logged as lost.
    static int GiveOrThrow(ItemContainer* container, const ItemData& data, int count,
                           const std::vector<ItemProperty::Value>* values = nullptr);
    // The whole stack of `item`, with its own property values.
    static int GiveOrThrow(ItemContainer* container, const std::shared_ptr<SavableItem>& item);

    // Throws `count` of `data` in front of the player, a stack at a time; returns how many were thrown.
    static int Throw(const ItemData& data, int count, const std::vector<ItemProperty::Value>* values = nullptr);
};

} // namespace vh
