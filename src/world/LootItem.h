#pragma once

#include <string>

namespace vh
{

// One possible yield of a resource's hit.
struct LootItem
{
    std::string m_ItemName;
    // The entry's weight in the resource's choice.
    float m_SpawnChance = 0.f;
    int m_MinAmount = 0;
    // Excluded, unless it equals m_MinAmount.
    int m_MaxAmount = 0;

    // Draws an amount from m_MinAmount to m_MaxAmount, scales it by amountFactor (ScaledAmount) and adds that
    // many to the "Inventory" collection. `added` is what fitted: 0 when the scaled amount is below 1, the
    // scene has no inventory or the inventory is full.
    void AddToInventory(int& added, float amountFactor) const;

    // The ceiling of amount × factor, with the factor taken as the decimal number it was written as: content
    // writes 0.3, which no float holds exactly, and 25 × 0.3 is 15, not the 16 the float product would give.
    // At most the largest int.
    static int ScaledAmount(int amount, float factor);
};

} // namespace vh
