#include "CraftingWorld.h"
#include "engine/core/Time.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace vh;
using namespace vh::test;

namespace
{

// Seconds of game time from lighting a campfire until its first "Cooked Meat" (a "Burn Time" of 3: 30 steps).
double FirstResultAfter(float frameSeconds)
{
    CraftingWorld world;
    world.AddPlayer();
    SmeltingStation* campfire = world.AddStation("Campfire - 1", SmeltingStationType::Campfire);
    world.Step();
    world.Put(*campfire->FuelSlot, "Log", 1);
    world.Put(*campfire->InputSlot, "Raw Meat", 2);
    const double lit = engine::Time::NowPrecise();
    CraftingWorld::Light(*campfire);
    for (int frame = 0; frame < 10000; ++frame)
    {
        world.GetEngine().Step(frameSeconds);
        for (const auto& slot : campfire->LootSlots)
            if (slot->HasItem())
                return engine::Time::NowPrecise() - lit;
    }
    return -1.0;
}

TEST(StepClockTest, ThirtyStepsTakeThreeSecondsWithinAFrameAtAnyFrameRate)
{
    for (float fps : {45.f, 60.f, 144.f, 10.f})
    {
        const double took = FirstResultAfter(1.f / fps);
        EXPECT_GE(took, 3.0 - 1e-6) << fps << " fps";
        EXPECT_LT(took, 3.0 + 1.0 / fps + 1e-6) << fps << " fps";
    }
}

TEST(StepClockTest, OverdueStepsAllRunInTheFrameThatFindsThem)
{
    // Below 10 fps a frame holds several steps; the engine's longest frame (1/3 s) holds three.
    for (float frame : {0.2f, 1.f / 3.f, 0.25f})
    {
        const double took = FirstResultAfter(frame);
        EXPECT_GE(took, 3.0 - 1e-6) << frame;
        EXPECT_LT(took, 3.0 + frame + 1e-6) << frame;
    }
}

} // namespace
