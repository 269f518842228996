/*
 * Feeds buttons, axes and keys into a test world and reads them back through the static Input
 * calls. A change is set first and seen after the next Step, which also ends the one-frame down
 * and up states.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace vh::engine;
using vh::test::TestWorld;

TEST(InputTest, PressIsDownForOneFrameThenUp)
{
    TestWorld world;
    world.Input().PressButton("Jump");
    world.Step();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    world.Step();
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    world.Step();
    EXPECT_FALSE(Input::GetButtonUp("Jump"));
}

TEST(InputTest, ButtonHeldWhileAnySourceHoldsIt)
{
    TestWorld world;
    world.Input().SetButton("Fire", true, "mouse");
    world.Input().SetButton("Fire", true, "touch");
    world.Step();
    // The button stays held through the touch source, so letting go of the mouse gives no up
    // event.
    world.Input().SetButton("Fire", false, "mouse");
    world.Step();
    EXPECT_TRUE(Input::GetButton("Fire"));
    EXPECT_FALSE(Input::GetButtonDown("Fire"));
    world.Input().SetButton("Fire", false, "touch");
    world.Step();
    EXPECT_TRUE(Input::GetButtonUp("Fire"));
}

TEST(InputTest, SmoothedAxisRisesTowardsTheRawValue)
{
    TestWorld world;
    world.Input().SetAxis("Vertical", 1.f);
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.f);
    // The smoothed value moves by 3 units a second, so one frame of 1/60 s gives 0.05. Reaching 1
    // takes a third of a second, well within the half second advanced below.
    EXPECT_NEAR(Input::GetAxis("Vertical"), 3.f / 60.f, 1e-5f);
    world.Advance(0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.f);
    world.Input().SetAxis("Vertical", 0.f);
    world.Advance(0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.f);
}

TEST(InputTest, KeysUseTheDesignCodes)
{
    TestWorld world;
    EXPECT_EQ(static_cast<int>(KeyCode::LeftShift), 304);
    world.Input().SetKey(KeyCode::LeftShift, true);
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
}
