/*
 * Pins down the arithmetic behind repair costs and burn times, where a float error of one part in
 * millions would change a whole count. Each table row is a case at or near a rounding border, with
 * the result that exact decimals give.
 */
#include "crafting/ExactFraction.h"

#include <gtest/gtest.h>

using namespace vh;

namespace
{

// The materials a repair needs: the exact decimals decide, not the floats (which land just above or below
// the halves).
TEST(ExactFractionTest, AnvilNeedsRoundExactHalvesToEven)
{
    struct Case
    {
        float current;
        float fullDurability;
        int amount;
        // The count includes the one piece that is added after rounding, so even a share that
        // rounds to 0 costs 1.
        int needs;
    };
    const Case cases[] = {
        {25.f, 100.f, 10, 5}, // 0.6 × 0.75 × 10 = 4.5 → 4, + 1 (0.6f widened: 4.50000018 → 6)
        {95.f, 100.f, 10, 1}, // 0.3 → 0
        {35.f, 60.f, 10, 3},  // "Stone Hatchet", "Stone": 2.5 → 2 (float: 2.50000024 → 4)
        {50.f, 60.f, 5, 1},   // its "Log": 0.5 → 0 (float: 0.50000006 → 2)
        {50.f, 60.f, 15, 3},  // 1.5 → 2 (double arithmetic: 2)
        {50.f, 60.f, 35, 5},  // 3.5 → 4
        {0.f, 60.f, 10, 7},   // 6 exactly
        {59.9f, 60.f, 10, 1}, {0.1f, 0.3f, 10, 5}, // 0.6 × 0.2 / 0.3 × 10 = 4 exactly
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnvilNeeds(0.6f, c.current, c.fullDurability, c.amount), c.needs)
            << c.current << "/" << c.fullDurability << " of " << c.amount;
}

// Times are rounded to the nearest tenth: 18.75 s is 187.5 steps and gives 188, while 0.125 s is
// 1.25 steps and gives 1. An undamaged item takes 0 steps.
TEST(ExactFractionTest, RepairAndBurnTimesAreWholeTenthsOfASecond)
{
    struct Repair
    {
        float current;
        float fullDurability;
        int duration;
        int steps;
    };
    const Repair repairs[] = {
        {25.f, 100.f, 10, 75},                        // 7.5 s (adding 0.1f up to it: 76)
        {54.f, 60.f, 10, 10},                         // 1 − 0.9f would give 11
        {15.f, 60.f, 25, 188},                        // 18.75 s
        {0.f, 200.f, 25, 250}, {199.f, 200.f, 25, 1}, // 0.125 s
        {60.f, 60.f, 10, 0},
    };
    for (const Repair& r : repairs)
        EXPECT_EQ(RepairSteps(r.current, r.fullDurability, r.duration), r.steps)
            << r.current << "/" << r.fullDurability << " over " << r.duration << " s";

    struct Burn
    {
        float seconds;
        int steps;
    };
    // A negative time keeps its sign instead of being raised to 0.
    const Burn burns[] = {{3.f, 30}, {5.f, 50}, {10.f, 100}, {2.9f, 29}, {0.1f, 1}, {0.f, 0}, {-0.1f, -1}};
    for (const Burn& b : burns)
        EXPECT_EQ(TimeSteps(b.seconds), b.steps) << b.seconds;
}

TEST(ExactFractionTest, ReadsFloatsAsTheirShortestDecimals)
{
    EXPECT_EQ(ExactFraction::Of(0.6f), ExactFraction(3) / ExactFraction(5));
    EXPECT_EQ(ExactFraction::Of(18.75f), ExactFraction(75) / ExactFraction(4));
    // The two roundings part only at exact halves: −2.5 goes to the even −2 or away from zero to
    // −3.
    EXPECT_EQ(ExactFraction::Of(-2.5f).RoundHalfEven(), -2);
    EXPECT_EQ(ExactFraction::Of(-2.5f).RoundHalfUp(), -3);
    EXPECT_EQ(ExactFraction::Of(3.5f).RoundHalfEven(), 4);
}

} // namespace
