/*
 * Checks how mouse movement becomes the yaw, pitch and roll of the view. The smoothing filter is
 * first called alone with hand-made samples; after that, whole worlds are stepped with simulated
 * axes to check sensitivity, pitch limits, the restoring and committing of the rotation, and when
 * the pointer and the view are locked. Tests that depend on stored settings or a stored rotation
 * write them before adding the player, because the look takes them up from there.
 */
#include "PlayerWorld.h"
#include "persistence/Save.h"
#include "persistence/SaveStore.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

using engine::Vector2;

// Rejects NaN and infinity, which a division by a frame time of zero could produce.
bool Finite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

TEST(LookSmoothing, AveragesRecentSamplesByAWeightThatFallsWithAge)
{
    PlayerWorld world;
    ASSERT_TRUE(world.AddPlayer());
    MouseLook& look = *world.look;

    look.m_SmoothSteps = 1;
    // The buffer is emptied before each part, or samples left by the player's start or the
    // previous part would weigh in.
    look.m_SmoothBuffer.clear();
    look.SmoothLook({1.f, 0.f}, 1.f / 60.f);
    EXPECT_EQ(look.SmoothLook({3.f, -2.f}, 1.f / 60.f), Vector2(3.f, -2.f)) << "one step: the newest sample";

    // Ten steps at 60 frames per second: the weights fall by 0.4 per older sample.
    look.m_SmoothSteps = 10;
    look.m_SmoothBuffer.clear();
    look.SmoothLook({0.f, 0.f}, 1.f / 60.f);
    look.SmoothLook({1.f, 0.f}, 1.f / 60.f);
    const Vector2 smoothed = look.SmoothLook({2.f, 0.f}, 1.f / 60.f);
    // The newest sample weighs 1 and the one before it 0.4, written here as 5 and 2, which gives
    // 12 / 7 = 1.714. The oldest sample is held but left out; counted at 0.16, it would pull the
    // result down to 2.4 / 1.56 = 1.54.
    EXPECT_NEAR(smoothed.x, (2.f * 5.f + 1.f * 2.f) / (5.f + 2.f), 1e-5f);

    // Above 150 frames per second the factor would pass 1; it is held at 1, an even average.
    look.m_SmoothBuffer.clear();
    look.SmoothLook({0.f, 0.f}, 1.f / 300.f);
    look.SmoothLook({1.f, 0.f}, 1.f / 300.f);
    // The factor grows with the frame rate, 0.4 at 60 and 1 at 150, so at 300 it would be 2 and
    // old samples would outweigh new ones. Held at 1, it gives (2 + 1) / 2 = 1.5, again without
    // the oldest sample.
    EXPECT_NEAR(look.SmoothLook({2.f, 0.f}, 1.f / 300.f).x, 1.5f, 1e-5f);

    // A frame that took no time adds nothing and turns nothing.
    const std::size_t held = look.m_SmoothBuffer.size();
    const Vector2 none = look.SmoothLook({5.f, 5.f}, 0.f);
    EXPECT_TRUE(Finite(none));
    EXPECT_EQ(none, Vector2(0.f));
    EXPECT_EQ(look.m_SmoothBuffer.size(), held);

    // Both settings are out of range on purpose. SmoothLook keeps no more than 21 of the 40
    // samples and writes the weight back as 1.
    look.m_SmoothSteps = 50;
    look.m_SmoothWeight = 3.f;
    for (int i = 0; i < 40; ++i)
        look.SmoothLook({1.f, 1.f}, 1.f / 60.f);
    EXPECT_EQ(look.m_SmoothBuffer.size(), 21u) << "at most 20 steps (and the one left out)";
    EXPECT_EQ(look.m_SmoothWeight, 1.f);
}

class MouseLookTest : public ::testing::Test
{
protected:
    // Only the ground is made here. The player is left to each test, since some must change the
    // stores, the pointer or the inventory before it exists.
    MouseLookTest() { world.Ground(); }

    // Holds "Mouse X" / "Mouse Y" for `frames` frames and lets them go.
    void Turn(float x, float y, int frames)
    {
        world.Input().SetAxis("Mouse X", x);
        world.Input().SetAxis("Mouse Y", y);
        world.Step(frames);
        world.Input().SetAxis("Mouse X", 0.f);
        world.Input().SetAxis("Mouse Y", 0.f);
        // Frames with the axes at rest let the smoothing run out, so the whole turn has arrived
        // before a test measures it.
        world.Step(12);
    }

    PlayerWorld world;
};

TEST_F(MouseLookTest, TurnsBySensitivityAndStopsAtThePitchLimits)
{
    ASSERT_TRUE(world.AddPlayer());
    // Takes the axis at its set value from the first frame, so the turn can be reckoned as frames
    // times units.
    world.Input().SetAxisUnsmoothed("Mouse X");
    world.Input().SetAxisUnsmoothed("Mouse Y");
    Turn(2.5f, 0.f, 30);
    // Sensitivity 1: 2.5 units a frame turn 1 degree a frame; the smoothing only spreads it out.
    EXPECT_NEAR(world.look->Yaw(), 30.f, 1.5f);
    EXPECT_NEAR(world.playerObject->GetTransform().EulerAngles().y, world.look->Yaw(), 1e-3f);
    // Ten units turn 4 degrees a frame, so 60 frames ask for 240 degrees up and the next 120 for
    // 480 down, both far beyond the range. Negative pitch looks up.
    Turn(0.f, 10.f, 60);
    EXPECT_FLOAT_EQ(world.look->Pitch(), -60.f) << "an upward swipe looks up, as far as the limit";
    Turn(0.f, -10.f, 120);
    EXPECT_FLOAT_EQ(world.look->Pitch(), 90.f);
    EXPECT_NEAR(world.player->LookDirection.Get().y, -1.f, 1e-4f);

    // The pitch stands at the lower limit, so a swipe that was not inverted would show: 10 frames
    // of 4 degrees would raise the view to 50.
    world.look->m_Invert = true;
    Turn(0.f, 10.f, 10);
    EXPECT_FLOAT_EQ(world.look->Pitch(), 90.f) << "inverted, upward looks down";
}

TEST_F(MouseLookTest, AnAbsentSensitivityTurnsNothing)
{
    // A missing key counts as 0 and not as the sensitivity of 1 that the other tests turn by.
    SettingsStore::Get().DeleteKey("Sensitivity");
    ASSERT_TRUE(world.AddPlayer());
    Turn(3.f, 3.f, 30);
    EXPECT_EQ(world.look->Yaw(), 0.f);
    EXPECT_EQ(world.look->Pitch(), 0.f);
}

TEST_F(MouseLookTest, AimingTurnsByTheAimingSensitivity)
{
    ASSERT_TRUE(world.AddPlayer());
    world.Input().SetAxisUnsmoothed("Mouse X");
    // Setting the flag directly avoids the need for an item that can aim. The same swipe then
    // turns 0.5 degrees a frame, 15 in 30 frames.
    world.handler_->AimON = true;
    Turn(2.5f, 0.f, 30);
    EXPECT_NEAR(world.look->Yaw(), 15.f, 1.f) << "AIMSensitivity 0.5";
}

TEST_F(MouseLookTest, TheViewRollsSlightlyWithSidewaysLookAndEasesBack)
{
    ASSERT_TRUE(world.AddPlayer());
    world.Input().SetAxisUnsmoothed("Mouse X");
    world.Input().SetAxis("Mouse X", 1.f);
    // A steady sideways input of 1 leads to a roll of about 10 degrees, approached over many
    // frames and not in one jump; the way back is given twice as long to come within 0.1 of level.
    world.Step(60);
    EXPECT_NEAR(world.look->m_CurrentRollAngle, 10.f, 1.f);
    world.Input().SetAxis("Mouse X", 0.f);
    world.Step(120);
    EXPECT_NEAR(world.look->m_CurrentRollAngle, 0.f, 0.1f);
}

// A stored pitch of 330 is 30 degrees up: the angles are taken from the restored transforms, or the next
// frame would turn the view back (or clamp 330 down to 90).
TEST_F(MouseLookTest, TheRestoredRotationIsKeptAndAStoredPitchAboveHalfATurnLooksUp)
{
    // The keys have to be in the store before AddPlayer, which is when the rotation is restored.
    // The 60 frames afterwards run without input, so any drift comes from the look itself.
    SaveStore& save = SaveStore::Get();
    save.SetFloat("playerrotx", 0.f);
    save.SetFloat("playerroty", 135.f);
    save.SetFloat("playerrotz", 0.f);
    save.SetFloat("lookrotx", 330.f);
    save.SetFloat("lookroty", 135.f);
    save.SetFloat("lookrotz", 0.f);
    ASSERT_TRUE(world.AddPlayer());
    world.Step(60);
    EXPECT_NEAR(world.look->Pitch(), -30.f, 1e-3f);
    EXPECT_NEAR(world.look->Yaw(), 135.f, 1e-3f);
    EXPECT_NEAR(world.playerObject->GetTransform().EulerAngles().y, 135.f, 1e-3f);
    // The transform reports its angles from 0 to 360, so the same view is -30 as a pitch and 330
    // here.
    EXPECT_NEAR(world.camera->EulerAngles().x, 330.f, 1e-3f);
}

TEST_F(MouseLookTest, TheRotationKeysReachTheQuitsCommitWhicheverComponentHearsTheQuitFirst)
{
    // Creating Save before or after the player changes which of the two hears the quit first. If
    // the look only wrote its keys after Save had committed, they would be lost in one of the
    // orders.
    for (bool saveFirst : {true, false})
    {
        PlayerWorld w;
        w.Ground();
        if (saveFirst)
            w.Create("Save")->AddComponent<Save>();
        ASSERT_TRUE(w.AddPlayer());
        if (!saveFirst)
            w.Create("Save")->AddComponent<Save>();
        w.Step();
        // Yaw comes before pitch: 200 belongs in the y keys of both the body and the look, 20 in
        // the look's x key.
        w.look->SetLook(200.f, 20.f);
        w.Step();
        w.GetEngine().NotifyApplicationQuit();
        // What a restart would find: the stores close after the quit without another flush.
        const auto committed = static_cast<platform::MemoryKeyValueStore&>(w.stores->save).Reopened();
        EXPECT_NEAR(committed.GetFloat("playerroty"), 200.f, 1e-3f) << saveFirst;
        EXPECT_NEAR(committed.GetFloat("lookrotx"), 20.f, 1e-3f) << saveFirst;
        EXPECT_NEAR(committed.GetFloat("lookroty"), 200.f, 1e-3f) << saveFirst;
    }
}

// No Save component exists in this world, so nobody else would commit the rotation; the look has
// to do it itself.
TEST_F(MouseLookTest, WithoutASaveCycleTheLookCommitsItsOwnKeysAtQuitAndNeverBefore)
{
    ASSERT_TRUE(world.AddPlayer());
    world.look->SetLook(90.f, 0.f);
    world.GetEngine().NotifyApplicationPause(true);
    EXPECT_FALSE(SaveStore::Get().HasKey("playerroty")) << "not on pause";
    world.GetEngine().NotifyApplicationQuit();
    const auto committed = static_cast<platform::MemoryKeyValueStore&>(world.stores->save).Reopened();
    EXPECT_NEAR(committed.GetFloat("playerroty"), 90.f, 1e-3f);
}

TEST_F(MouseLookTest, TheDesktopPointerStaysAsThePlayerLeftItAndIsFreeWhileTheInventoryIsOpen)
{
    // Must come before the player is added, because the look takes the lock when it starts.
    world.Input().SetPointerLockAvailable(true);
    world.AddInventory();
    engine::GameObject* lockButton = world.Create("LockButton");
    ASSERT_TRUE(world.AddPlayer());
    world.look->m_LockButton = lockButton;
    world.Step(5);
    EXPECT_TRUE(world.Input().PointerLocked()) << "locked when the look starts, and kept";
    EXPECT_FALSE(world.Input().PointerVisible());
    EXPECT_FALSE(lockButton->ActiveSelf());

    world.SetInventory(true);
    EXPECT_FALSE(world.Input().PointerLocked());
    EXPECT_TRUE(world.Input().PointerVisible());
    EXPECT_FALSE(lockButton->ActiveSelf()) << "no lock button over the inventory";
    world.SetInventory(false);
    EXPECT_TRUE(world.Input().PointerLocked());

    world.Input().PressKey(engine::KeyCode::Escape);
    world.Step(2);
    EXPECT_FALSE(world.Input().PointerLocked());
    // Closing the inventory has to bring back the pointer as it was before opening, which is now
    // free. Locking on every close would undo the Escape.
    world.SetInventory(true);
    world.SetInventory(false);
    world.Step(5);
    EXPECT_FALSE(world.Input().PointerLocked()) << "Escape's choice outlives the inventory";
    EXPECT_TRUE(lockButton->ActiveSelf());

    world.look->LockCursor();
    EXPECT_TRUE(world.Input().PointerLocked());
    EXPECT_FALSE(lockButton->ActiveSelf());
    // The pointer is locked at this point, so the first press frees it and the second locks it
    // again.
    world.Input().PressButton("Lock Pointer");
    world.Step(2);
    EXPECT_FALSE(world.Input().PointerLocked()) << "\"Lock Pointer\" toggles";
    world.Input().PressButton("Lock Pointer");
    world.Step(2);
    EXPECT_TRUE(world.Input().PointerLocked());
}

TEST_F(MouseLookTest, TheViewIsLockedOnTouchAndOnAFreePointerAndFollowsTheBuildWheelOnALockedOne)
{
    ASSERT_TRUE(world.AddPlayer());
    world.player->SelectBuildable.AddStartTryer([] { return true; });
    world.Step();
    EXPECT_TRUE(world.player->ViewLocked.Get()) << "touch: the pointer never locks";

    world.Input().SetPointerLockAvailable(true);
    world.look->LockCursor();
    world.Step();
    EXPECT_FALSE(world.player->ViewLocked.Get()) << "a locked desktop pointer looks around";
    world.player->SelectBuildable.TryStart();
    world.Step();
    EXPECT_TRUE(world.player->ViewLocked.Get()) << "the build wheel is open";
    // Escape frees the pointer, and a free pointer is enough to lock the view, so the result holds
    // whether or not the wheel is still open.
    world.Input().PressKey(engine::KeyCode::Escape);
    world.Step(2);
    EXPECT_TRUE(world.player->ViewLocked.Get());
}

TEST(MouseLookWithoutRoot, SaysSoAndStopsItself)
{
    PlayerWorld world;
    // No look root is given in this description, so the component has nothing to turn. It must
    // report that and switch itself off instead of updating without one.
    engine::GameObject* go = world.Build(R"({"name": "P", "components": [{"type": "PlayerEventHandler"},
        {"type": "MouseLook"}]})");
    ASSERT_TRUE(go);
    world.Step(2);
    EXPECT_TRUE(world.Log().Contains(engine::LogLevel::Error, "Assign the look root in the inspector!"));
    EXPECT_FALSE(go->GetComponent<MouseLook>()->Enabled());
}

} // namespace
} // namespace vh::test
