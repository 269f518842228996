/*
 * Pins down the arithmetic behind loot: how a drawn amount is scaled to a whole count, and how a
 * position is picked from a table of weights. The picking is tested twice, first with the draw
 * passed in so that exact hits can be checked, then through the random version, judged by its
 * frequencies. A separate check reports tables that cannot be drawn from. The tests share no state
 * and need no scene.
 */
#include "world/LootItem.h"

#include "world/RandomChoiceFollowingDistribution.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <set>

namespace vh::test
{
namespace
{

TEST(LootItem, TheYieldIsTheCeilingOfTheDecimalProduct)
{
    // Fractions round up: 7 x 0.25 is 1.75 and gives 2, and even 1 x 1e-30 gives 1. A zero or
    // negative input gives 0, as does an infinite or NaN factor, while a finite product too large
    // for an int stops at INT_MAX.
    struct Case
    {
        int amount;
        float factor;
        int expected;
    };
    // The factor is what the resource hands over: twice the tool's efficiency.
    for (const Case& c : {Case{25, 2.f * 0.3f, 15}, // float arithmetic gives 15.000001, so 16
                          Case{10, 2.f * 0.1f, 2},  // even through double: 2.0000000298, so 3
                          Case{3, 2.f * 0.5f, 3}, Case{3, 2.f * 1.f, 6}, Case{7, 0.25f, 2}, Case{1, 0.3f, 1},
                          Case{4, 2.5f, 10}, Case{0, 2.f, 0}, Case{5, 0.f, 0}, Case{-3, 1.f, 0}, Case{3, -1.f, 0},
                          Case{1, 1e-30f, 1}, Case{INT_MAX, 1.f, INT_MAX}, Case{INT_MAX, 3e30f, INT_MAX},
                          Case{2, std::numeric_limits<float>::infinity(), 0}, Case{2, std::nanf(""), 0}})
        EXPECT_EQ(LootItem::ScaledAmount(c.amount, c.factor), c.expected) << c.amount << " x " << c.factor;
}

TEST(LootItem, TwoToFiveYieldsFourSixOrEightAtEfficiencyOneAndTwoThreeOrFourAtHalf)
{
    for (const auto& [efficiency, expected] :
         {std::pair{1.f, std::set<int>{4, 6, 8}}, std::pair{0.5f, std::set<int>{2, 3, 4}}})
    {
        std::set<int> seen;
        // The upper bound 5 is exclusive, so 2, 3 and 4 are the possible draws. Efficiency 1
        // doubles them and 0.5 leaves them as they are.
        for (int drawn : {2, 3, 4})
            seen.insert(LootItem::ScaledAmount(drawn, 2.f * efficiency));
        EXPECT_EQ(seen, expected) << efficiency;
    }
}

TEST(WeightedChoice, PicksTheFirstPositionWhoseRunningSumReachesTheDraw)
{
    // For weights 1, 2, 3 the running sums are 1, 3, 6, so a draw of 1.01 passes the first and
    // stops at position 1. With a leading zero the sum 0 already reaches a draw of 0, which is why
    // zero weights have to be skipped explicitly.
    struct Case
    {
        std::vector<float> weights;
        float draw;
        int expected;
    };
    for (const Case& c : {
             Case{{1, 2, 3}, 0.f, 0},
             Case{{1, 2, 3}, 1.f, 0}, // an exact hit is that position
             Case{{1, 2, 3}, 1.01f, 1},
             Case{{1, 2, 3}, 3.f, 1},
             Case{{1, 2, 3}, 6.f, 2},
             Case{{0, 1}, 0.f, 1}, // a leading zero weight is never chosen
             Case{{0, 0, 2}, 0.f, 2},
             Case{{1, 0, 1}, 1.f, 0}, // the exact hit skips nothing before it
             Case{{1, 0, 1}, 1.5f, 2},
             Case{{2, 0}, 2.f, 0}, // nor is a trailing one
             Case{{5}, 5.f, 0},
         })
        EXPECT_EQ(ChooseByRunningSum(c.weights, c.draw), c.expected) << "draw " << c.draw;
}

TEST(WeightedChoice, AZeroWeightIsNeverDrawnAndBadTablesGiveNothing)
{
    const std::vector<float> weights{0.f, 3.f, 0.f, 1.f, 0.f};
    int counts[5] = {};
    for (int i = 0; i < 4000; ++i)
    {
        const int chosen = RandomChoiceFollowingDistribution(weights);
        // Stops the test on -1, which would otherwise index before the start of counts.
        ASSERT_GE(chosen, 0);
        ++counts[chosen];
    }
    EXPECT_EQ(counts[0] + counts[2] + counts[4], 0);
    // Position 1 holds 3 of the total weight 4. Over 4000 draws the standard deviation is about
    // 0.007, so a margin of 0.04 leaves chance failures very unlikely.
    EXPECT_NEAR(counts[1] / 4000.0, 0.75, 0.04);
    for (const std::vector<float>& bad : {std::vector<float>{}, std::vector<float>{0.f, 0.f},
                                          std::vector<float>{1.f, -1.f}, std::vector<float>{std::nanf("")}})
        EXPECT_EQ(RandomChoiceFollowingDistribution(bad), -1);
}

TEST(WeightedChoice, OnlyANonEmptyTableWithoutAPositiveWeightOrWithANegativeOneIsWrong)
{
    // An empty table is accepted here although a draw from it gives -1: having no loot is valid
    // content.
    EXPECT_EQ(WeightsProblem({}), "");
    EXPECT_EQ(WeightsProblem({0.f, 2.f}), "");
    EXPECT_NE(WeightsProblem({0.f, 0.f}), "");
    EXPECT_NE(WeightsProblem({1.f, -0.5f}), "");
    EXPECT_NE(WeightsProblem({std::numeric_limits<float>::infinity()}), "");
}

} // namespace
} // namespace vh::test
