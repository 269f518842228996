/*
 * Builds the authored Player, GameScreen and TouchControls templates into one scene and plays it
 * through simulated taps, to check that the templates fit together. The fixture registers the
 * component types, builds the scene, lets it run for a second and then looks up the player,
 * inventory and event system the tests use. A tap goes from a widget's screen rectangle through
 * the event system to the game's state, which the tests read back. Each test first asserts that
 * the scene was built, as the looked-up pointers stay null otherwise.
 */
#include "PlayerWorld.h"
#include "crafting/CraftingComponents.h"
#include "engine/core/Layers.h"
#include "engine/render/RenderComponents.h"
#include "engine/touch/TouchComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "items/ItemDatabaseCache.h"
#include "items/ammo/AmmoComponents.h"
#include "items/ui/ItemsUiComponents.h"
#include "platform/minimap/MinimapComponents.h"
#include "ui/feed/UiFeedComponents.h"
#include "ui/menus/UiMenusComponents.h"
#include "world/WorldComponents.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

// The authored player, game screen and touch controls in a scene shaped like the island's, on flat ground.
class PlayerTemplateTest : public ::testing::Test
{
protected:
    // The types have to be registered before BuildScene, which finds them by the names in the
    // JSON. PlayerWorld, a member, has already registered the core, physics, inventory and player
    // types by the time this body runs.
    PlayerTemplateTest()
    {
        engine::RegisterUiComponents();
        engine::RegisterRenderComponents();
        engine::RegisterTouchComponents();
        RegisterItemsUiComponents();
        RegisterUiFeedComponents();
        platform::RegisterMinimapComponents();
        RegisterUiMenusComponents();
        RegisterCraftingComponents();
        RegisterAmmoComponents();
        RegisterWorldComponents();
        ItemDatabaseCache::Install();
        engine::Canvas::SetScreenSize({1280.f, 720.f});
        // The overrides tie the Player template to objects of the other two templates, so these
        // paths have to match the names given here and inside GameScreen.
        built = world.BuildScene(R"({"objects": [
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "m_Size": [100, 1, 100]}]},
            {"name": "FPSController", "template": "Player", "position": [0, 0.2, 0], "overrides": {
              "PlayerInputHandler": {"m_TouchControls": "/TouchControls", "m_BackpackButton": "/GUI/Canvas/x/Backpack"}}},
            {"name": "GameController", "components": [{"type": "GameController", "m_LocalPlayer": "/FPSController",
              "m_WorldCamera": "/FPSController/FPCamera"}]},
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"name": "GUI", "template": "GameScreen"},
            {"name": "TouchControls", "template": "TouchControls"}]})");
        // The player starts at a height of 0.2 and needs this time to settle on the ground, whose
        // top is at 0, before a test measures it.
        world.Advance(1.f);
        if (!built)
            return;
        player = world.GetScene().Find("FPSController")->GetComponent<PlayerEventHandler>();
        inventory = world.GetScene().Find("FPSController")->GetComponent<InventoryController>();
        events = engine::EventSystem::Current();
    }
    // The screen size is static and outlives the fixture, so it is set again here in case a test
    // changed it.
    ~PlayerTemplateTest() override { engine::Canvas::SetScreenSize({1280.f, 720.f}); }

    // Follows the path without null checks: the object must exist and have a RectTransform.
    engine::Vector2 Centre(const std::string& path)
    {
        return world.GetScene().FindByPath(path)->GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }
    // The point is taken once, before the press, so the release lands on the same spot even if the
    // press hides or moves the widget. The frame after each half lets the scene react to it.
    void Tap(const std::string& path)
    {
        const engine::Vector2 at = Centre(path);
        events->SimulatePointerDown(at);
        world.Step();
        events->SimulatePointerUp(at);
        world.Step();
    }
    engine::GameObject* Object(const std::string& path) { return world.GetScene().FindByPath(path); }

    PlayerWorld world;
    bool built = false;
    PlayerEventHandler* player = nullptr;
    InventoryController* inventory = nullptr;
    engine::EventSystem* events = nullptr;
};

TEST_F(PlayerTemplateTest, IsOnePlayerStandingOnItsFeetWithItsEyeAboveThem)
{
    ASSERT_TRUE(built);
    engine::GameObject* controller = Object("/FPSController");
    EXPECT_EQ(engine::Layers::LayerToName(controller->Layer()), "Player");
    auto* capsule = controller->GetComponent<engine::CharacterController>();
    // A centre at half the height puts the capsule's bottom at the object's origin, which is why
    // the origin can be read as the feet.
    EXPECT_FLOAT_EQ(capsule->m_Center.y, capsule->m_Height / 2.f);
    EXPECT_NEAR(controller->GetTransform().Position().y, 0.08f, 0.01f) << "the feet, a skin above the ground";
    EXPECT_FLOAT_EQ(Object("/FPSController/FPCamera")->GetTransform().LocalPosition().y, 1.6f);
    EXPECT_EQ(GameController::Instance()->LocalPlayer(), player);
    EXPECT_FALSE(Object("/FPSController/LockCursorCanvas/LockCursor")->ActiveSelf())
        << "no lock button where the pointer cannot lock";
}

TEST_F(PlayerTemplateTest, TheBackpackAndTheWindowsCloseButtonOpenAndCloseTheInventory)
{
    ASSERT_TRUE(built);
    Tap("/GUI/Canvas/x/Backpack");
    EXPECT_EQ(inventory->State.Get(), ET::InventoryState::Normal);
    // The open inventory hides the touch controls and the button that opened it, so it has to be
    // closed through the window's own button.
    EXPECT_FALSE(Object("/TouchControls")->ActiveSelf());
    EXPECT_FALSE(Object("/GUI/Canvas/x/Backpack")->ActiveSelf());
    Tap("/GUI/Canvas/x/1-Windows/2-Inventory/Close");
    EXPECT_FALSE(inventory->IsClosed()) << "within half a second";
    // Together with the frames already run this passes the half second that must lie between two
    // changes of the inventory, so the same tap now works.
    world.Advance(0.6f);
    Tap("/GUI/Canvas/x/1-Windows/2-Inventory/Close");
    EXPECT_TRUE(inventory->IsClosed());
    EXPECT_TRUE(Object("/TouchControls")->ActiveSelf());
    EXPECT_TRUE(Object("/GUI/Canvas/x/Backpack")->ActiveSelf());
}

TEST_F(PlayerTemplateTest, ATapOfTheUseOrJumpButtonActsOnceAndTheJumpButtonOncePerSecond)
{
    ASSERT_TRUE(built);
    int uses = 0, jumps = 0;
    player->InteractOnce.AddListener([&] { ++uses; });
    player->Jump.AddStartListener([&] { ++jumps; });
    Tap("/TouchControls/NormalControls/Use");
    EXPECT_EQ(uses, 1);
    EXPECT_TRUE(world.ExpectLogged("Reklam Yeri"));
    Tap("/TouchControls/NormalControls/Jump");
    // The next tap comes about half a second after the first jump and is ignored. The one after
    // the longer wait comes about 1.5 seconds after it and counts, so the total goes from 1 to 2.
    world.Advance(0.5f);
    Tap("/TouchControls/NormalControls/Jump");
    EXPECT_EQ(jumps, 1);
    world.Advance(1.f);
    Tap("/TouchControls/NormalControls/Jump");
    EXPECT_EQ(jumps, 2);
    // A released button must not stay held in the input, or one tap would go on acting in later
    // frames.
    EXPECT_FALSE(world.Input().GetButton("Interact"));
    EXPECT_FALSE(world.Input().GetButton("Jump"));
}

} // namespace
} // namespace vh::test
