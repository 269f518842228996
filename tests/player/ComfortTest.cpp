// The comfort settings the player reads: the vertical look turned over, the gamepad's own look sensitivity,
// sprint held or toggled, and the world camera's field of view.
#include "PlayerWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "player/FieldOfViewSetting.h"
#include "ui/settings/ComfortSettings.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

// Gives each test its own world with ground, an inventory and a player. Settings go in through Set
// and look input through Look, and the tests then read the resulting angles or run state off the
// player.
class PlayerComfortTest : public ::testing::Test
{
protected:
    PlayerComfortTest()
    {
        world.Ground();
        world.AddInventory();
        world.AddPlayer();
        world.Input().SetAxisUnsmoothed("Mouse X");
        world.Input().SetAxisUnsmoothed("Mouse Y");
    }

    // The key has to be a known one, since the result of Find is dereferenced unchecked. A refused
    // value fails the test with its reason, but the assertion leaves only this helper, so the
    // test's later lines still run.
    void Set(const char* key, std::string_view value)
    {
        std::string why;
        ASSERT_TRUE(ComfortSettings::Set(*ComfortSettings::Find(key), value, why)) << why;
    }

    // Holds the look axes from one source for `frames` frames, then lets go and lets the smoothing settle.
    void Look(float x, float y, const std::string& source, int frames)
    {
        // An axis value stays until the same source sets it again, which is why the release below
        // names the source once more.
        world.Input().SetAxis("Mouse X", x, source);
        world.Input().SetAxis("Mouse Y", y, source);
        world.Step(frames);
        world.Input().SetAxis("Mouse X", 0.f, source);
        world.Input().SetAxis("Mouse Y", 0.f, source);
        world.Step(12);
    }

    PlayerWorld world;
};

TEST_F(PlayerComfortTest, InvertLookYTurnsTheVerticalLookOverForEverySource)
{
    // Looking up is a negative pitch. The bounds of 10 degrees test the direction of the turn, not
    // its exact size.
    Look(0.f, 5.f, "script", 10);
    EXPECT_LT(world.look->Pitch(), -10.f) << "up looks up";
    // Back to level, or the next turn would be added to this one.
    world.look->SetLook(0.f, 0.f);
    Set(ComfortSettings::InvertLookY, "ON");
    Look(0.f, 5.f, "script", 10);
    EXPECT_GT(world.look->Pitch(), 10.f) << "turned over, up looks down";
    world.look->SetLook(0.f, 0.f);
    Look(0.f, 5.f, engine::InputSystem::GamepadSource, 10);
    EXPECT_GT(world.look->Pitch(), 10.f) << "the stick too";
    // The setting is still ON here, so the two inversions cancel each other and the result is that
    // of the first check.
    world.look->m_Invert = true;
    world.look->SetLook(0.f, 0.f);
    Look(0.f, 5.f, "script", 10);
    EXPECT_LT(world.look->Pitch(), -10.f) << "an authored inversion turned over again looks up";
}

TEST_F(PlayerComfortTest, TheStickTurnsByTheGamepadSensitivityAndTheMouseByItsOwn)
{
    // The numbers below share one rate: 2.5 units at sensitivity 1 turn one degree a frame. Over
    // 30 frames that gives 30 degrees for the mouse and, at 2, 60 for the stick.
    Set(ComfortSettings::GamepadSensitivity, "2");
    Look(2.5f, 0.f, engine::InputSystem::GamepadSource, 30);
    EXPECT_NEAR(world.look->Yaw(), 60.f, 2.f) << "2.5 units a frame at 2: two degrees a frame";
    world.look->SetLook(0.f, 0.f);
    Look(2.5f, 0.f, "mouse", 30);
    EXPECT_NEAR(world.look->Yaw(), 30.f, 1.5f) << "the mouse keeps \"Sensitivity\" 1";
    world.look->SetLook(0.f, 0.f);
    // Look drives a single source, so both are held by hand here. The expected yaw is 30 * (2 + 1)
    // = 90, which fails if one source replaces the other or if both use one sensitivity.
    world.Input().SetAxis("Mouse X", 2.5f, "mouse");
    world.Input().SetAxis("Mouse X", 2.5f, engine::InputSystem::GamepadSource);
    world.Step(30);
    world.Input().SetAxis("Mouse X", 0.f, "mouse");
    world.Input().SetAxis("Mouse X", 0.f, engine::InputSystem::GamepadSource);
    world.Step(12);
    EXPECT_NEAR(world.look->Yaw(), 90.f, 3.f) << "both at once add up, each at its own rate";
    world.look->SetLook(0.f, 0.f);
    // The stick's 2 degrees a frame are halved by the aim: 30 * 2 * 0.5 = 30.
    world.handler_->AimON = true;
    Look(2.5f, 0.f, engine::InputSystem::GamepadSource, 30);
    EXPECT_NEAR(world.look->Yaw(), 30.f, 1.5f) << "aiming slows the stick as it slows the mouse (0.5 of 1)";
}

TEST_F(PlayerComfortTest, HeldSprintEndsOnReleaseAndToggledSprintOnTheNextPress)
{
    // Forward stays held for the whole test, so a run that ends does so because of the button and
    // not because the player stopped.
    world.Input().SetAxis("Vertical", 1.f);
    const auto hold = [&](bool held) {
        world.Input().SetButton("Run", held);
        world.Step(2);
        return world.player->Run.Active();
    };
    EXPECT_TRUE(hold(true));
    EXPECT_FALSE(hold(false)) << "held: the release ends it";

    // The mode changes while the button is up and no run is active, so the presses below count
    // from a stopped state.
    Set(ComfortSettings::SprintMode, "TOGGLE");
    EXPECT_TRUE(hold(true));
    EXPECT_TRUE(hold(false)) << "toggled: the release leaves it running";
    EXPECT_FALSE(hold(true)) << "the next press ends it";
    EXPECT_FALSE(hold(false));
    EXPECT_TRUE(hold(true)) << "and the one after starts it again";
}

TEST(FieldOfView, TheWorldCameraTakesTheStoredFieldOfViewAndHeldItemsTheirOwnZoom)
{
    TestWorld world;
    engine::RegisterRenderComponents();
    RegisterPlayerComponents();
    GameStores::UseMemory();
    engine::GameObject* camera = world.Build(R"({"name": "FPCamera", "components": [
        {"type": "Camera", "m_FieldOfView": 60}, {"type": "FieldOfViewSetting"}]})");
    ASSERT_TRUE(camera);
    world.Step();
    auto* view = camera->GetComponent<engine::Camera>();
    auto* setting = camera->GetComponent<FieldOfViewSetting>();
    EXPECT_EQ(view->m_FieldOfView, 60.f) << "a new install sees as authored";
    std::string why;
    ASSERT_TRUE(ComfortSettings::Set(*ComfortSettings::Find(ComfortSettings::FieldOfView), "90", why));
    // The stored value reaches the camera through ApplyTo, so the view is compared only after this
    // call.
    ComfortSettings::ApplyTo(world.GetScene());
    EXPECT_EQ(view->m_FieldOfView, 90.f);
    EXPECT_EQ(setting->Resolve(60.f), 90.f) << "the authored normal stands for the player's choice";
    EXPECT_EQ(setting->Resolve(40.f), 40.f) << "an aim's zoom stays";
    GameStores::Close();
}

} // namespace
} // namespace vh::test
