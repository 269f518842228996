#pragma once

#include "items/ItemData.h"
#include "items/ItemHolder.h"
#include "items/ItemProperty.h"

#include <memory>
#include <ranges>
#include <string_view>
#include <vector>

namespace vh
{

// How the placement rule reaches the holder behind an element of a list. Slots and other cells that show a
// holder add an overload of their own (found by argument-dependent lookup); a null holder is skipped.
inline ItemHolder* HolderOf(ItemHolder* holder) { return holder; }
inline ItemHolder* HolderOf(ItemHolder& holder) { return &holder; }
inline ItemHolder* HolderOf(const std::shared_ptr<ItemHolder>& holder) { return holder.get(); }
inline ItemHolder* HolderOf(const std::unique_ptr<ItemHolder>& holder) { return holder.get(); }

// The game's one placement rule and the removal by name, over any list of slots or holders.
namespace CollectionUtils
{

// Offers what remains of `amount` to each holder in list order and stops once nothing remains: an empty
// slot before a partly filled stack of the same item is filled first. Returns how many were placed
// (≤ amount); what is left over is not placed anywhere.
template <std::ranges::input_range Slots>
int AddItem(const ItemData& data, int amount, Slots&& slots,
            const std::vector<ItemProperty::Value>* customPropertyValues = nullptr)
{
    int added = 0;
    int remaining = amount;
    for (auto&& slot : slots)
    {
        if (remaining <= 0)
            break;
        ItemHolder* holder = HolderOf(slot);
        if (!holder)
            continue;
        int taken = 0;
        holder->TryAddItem(data, remaining, taken, customPropertyValues);
        remaining -= taken;
        added += taken;
    }
    return added;
}

// Takes up to `amount` items named `name`, emptying slots front to back. Returns how many were taken; a
// shortfall is not an error (callers check counts first).
template <std::ranges::input_range Slots>
int RemoveItems(std::string_view name, int amount, Slots&& slots)
{
    int removed = 0;
    for (auto&& slot : slots)
    {
        if (removed >= amount)
            break;
        ItemHolder* holder = HolderOf(slot);
        if (!holder || !holder->HasItem() || holder->CurrentItem()->Name() != name)
            continue;
        int taken = 0;
        holder->RemoveFromStack(amount - removed, taken);
        removed += taken;
    }
    return removed;
}

// The sum of the stack counts of every slot whose item is named `name`.
template <std::ranges::input_range Slots>
int GetItemCount(std::string_view name, Slots&& slots)
{
    int count = 0;
    for (auto&& slot : slots)
    {
        const ItemHolder* holder = HolderOf(slot);
        if (holder && holder->HasItem() && holder->CurrentItem()->Name() == name)
            count += holder->CurrentItem()->CurrentInStack();
    }
    return count;
}

} // namespace CollectionUtils
} // namespace vh
