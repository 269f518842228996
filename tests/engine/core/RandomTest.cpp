/*
 * Draws numbers from the shared generator and checks the bounds of its ranges and its
 * repeatability. Tests that depend on a sequence seed it first.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

using vh::engine::Random;

TEST(Random, IntegerDrawIncludesLowerAndExcludesUpperBound)
{
    Random::Seed(1);
    bool sawLower = false;
    for (int i = 0; i < 10000; ++i)
    {
        const int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        // With three possible values, 10000 draws that never give 0 would mean that the lower
        // bound is left out.
        sawLower |= v == 0;
    }
    EXPECT_TRUE(sawLower);
}

TEST(Random, EqualBoundsGiveThatBound)
{
    EXPECT_EQ(Random::Range(7, 7), 7);
    EXPECT_EQ(Random::Range(-2, -2), -2);
}

TEST(Random, OneWideRangeAlwaysGivesTheLowerBound)
{
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Random::Range(4, 5), 4);
}

TEST(Random, FloatDrawStaysInsideBothEnds)
{
    Random::Seed(2);
    for (int i = 0; i < 100000; ++i)
    {
        const float v = Random::Range(1.f, 2.f);
        ASSERT_GE(v, 1.f);
        // The upper end is allowed here, unlike in the integer draw.
        ASSERT_LE(v, 2.f);
    }
    EXPECT_EQ(Random::Range(3.f, 3.f), 3.f);
}

TEST(Random, SameSeedRepeatsTheSequence)
{
    Random::Seed(42);
    const int a = Random::Range(0, 1000000);
    const float b = Random::Value();
    Random::Seed(42);
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::Value(), b);
}
