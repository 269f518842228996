/*
 * Draws a resource's yield, scales it and adds it to the inventory by item name. The scaling
 * avoids float arithmetic: Decimal splits the factor into whole digits and a power of ten, and
 * ScaledAmount multiplies and rounds up in 64-bit integers.
 */
#include "world/LootItem.h"

#include "engine/core/Random.h"
#include "items/inventory/InventoryController.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vh
{

namespace
{
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

// The factor's shortest decimal form as digits × 10^exponent (at most nine digits for a float).
bool Decimal(float value, std::int64_t& digits, int& exponent)
{
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    if (error != std::errc())
        return false;
    digits = 0;
    exponent = 0;
    int fractionDigits = 0;
    bool negative = false, inFraction = false;
    const char* p = text;
    if (*p == '-')
    {
        negative = true;
        ++p;
    }
    for (; p < end && *p != 'e'; ++p)
    {
        if (*p == '.')
        {
            inFraction = true;
            continue;
        }
        digits = digits * 10 + (*p - '0');
        if (inFraction)
            ++fractionDigits;
    }
    // std::from_chars accepts a minus sign but no plus sign, so a plus is skipped.
    if (p < end)
        std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
    // 0.25 is written as 2.5e-01: digits 25, one of them in the fraction, so the exponent becomes
    // -1 - 1 = -2.
    exponent -= fractionDigits;
    if (negative)
        digits = -digits;
    return true;
}

} // namespace

int LootItem::ScaledAmount(int amount, float factor)
{
    // Infinity and NaN must stop here, since their text has no digits for Decimal to read.
    if (!std::isfinite(factor) || amount == 0 || factor == 0.f)
        return 0;
    std::int64_t digits = 0;
    int exponent = 0;
    if (!Decimal(factor, digits, exponent))
        return 0;
    // |amount| < 2^31 and |digits| < 10^9: the product fits 64 bits.
    std::int64_t product = static_cast<std::int64_t>(amount) * digits;
    if (product <= 0)
        return 0;
    for (; exponent > 0; --exponent)
    {
        // Tested before multiplying, so the product stays below ten times the int range and can't
        // overflow.
        if (product > kIntMax)
            return static_cast<int>(kIntMax);
        product *= 10;
    }
    // Divided by 10 per step, remembering whether anything was cut off: the ceiling without a divisor that
    // could overflow.
    bool cut = false;
    // 7 × 0.25 starts as 175 with exponent -2, goes to 17 and then 1 with digits cut off, and
    // gives 2. A tiny positive product reaches 0 early but still gives 1.
    for (; exponent < 0 && product > 0; ++exponent)
    {
        cut = cut || product % 10 != 0;
        product /= 10;
    }
    const std::int64_t scaled = product + (cut ? 1 : 0);
    return scaled > kIntMax ? static_cast<int>(kIntMax) : static_cast<int>(scaled);
}

void LootItem::AddToInventory(int& added, float amountFactor) const
{
    // Set first, so that both early ways out report 0.
    added = 0;
    const int amount = ScaledAmount(engine::Random::Range(m_MinAmount, m_MaxAmount), amountFactor);
    if (amount < 1)
        return;
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->AddItemToCollection(m_ItemName, amount, "Inventory", added);
}

} // namespace vh
