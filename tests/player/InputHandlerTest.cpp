/*
 * Drives the player's input handler in the two ways it can be reached, by direct calls of its
 * operations and by simulated buttons and axes, and checks what arrives at the player's events and
 * activities, the inventory, the time scale and the screen controls. The fixture gives each test
 * its own world with ground, an inventory and a player that has already lived for a second. Direct
 * calls act at once, while simulated input is read when the world steps, so those tests set the
 * input, step, and then check.
 */
#include "PlayerWorld.h"
#include "items/ItemData.h"
#include "items/SavableItem.h"
#include "player/EquippedItemStandIn.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

class InputHandlerTest : public ::testing::Test
{
protected:
    InputHandlerTest()
    {
        world.Ground();
        world.AddInventory();
        world.AddPlayer({0, 0, 0}, true, R"(, {"type": "EquippedItemStandIn"})");
        player = world.player;
        handler = world.handler_;
        // Counts the jumps that really started, so a press swallowed by a cooldown leaves the
        // number alone.
        player->Jump.AddStartListener([this] { ++jumps; });
        // Crouching is refused during the first 0.3 s of game time, so every test begins a full
        // second in.
        world.Advance(1.f);
    }

    PlayerWorld world;
    PlayerEventHandler* player = nullptr;
    PlayerInputHandler* handler = nullptr;
    int jumps = 0;
};

TEST_F(InputHandlerTest, TheBackpackTogglesAtMostOnceInHalfASecond)
{
    // InventoryOpen is a toggle. If the second call were not ignored, it would close the backpack
    // again and the state would not be Normal.
    handler->InventoryOpen();
    handler->InventoryOpen();
    EXPECT_EQ(world.inventory->State.Get(), ET::InventoryState::Normal) << "the double tap opened it once";
    world.Advance(0.6f);
    world.Input().PressButton("Inventory");
    world.Step();
    EXPECT_TRUE(world.inventory->IsClosed()) << "the \"Inventory\" button toggles it too";
    world.Step();
    // Unlike InventoryOpen, this must not toggle: closing a closed inventory leaves it closed.
    handler->InventoryClose();
    EXPECT_TRUE(world.inventory->IsClosed());
}

TEST_F(InputHandlerTest, TheJumpButtonOnScreenAllowsOneJumpASecondAndTheNamedButtonHasNoCooldown)
{
    // The three calls come at 0, 0.6 and 1.1 s. The second is refused; the third passes although
    // it is only 0.5 s after the refused one, so a refused call does not restart the second.
    handler->Jump();
    world.Advance(0.6f);
    handler->Jump();
    EXPECT_EQ(jumps, 1);
    world.Advance(0.5f);
    handler->Jump();
    EXPECT_EQ(jumps, 2);

    world.Advance(1.f);
    world.Input().PressButton("Jump");
    // Shorter than the one second of the on-screen button, yet long enough to land: a jump
    // starting at the root of 40 under gravity 20 lasts about 0.63 s.
    world.Advance(0.8f);
    world.Input().PressButton("Jump");
    world.Step(2);
    EXPECT_EQ(jumps, 4) << "two presses 0.8 s apart";
}

TEST_F(InputHandlerTest, RunPressedWhileAimingDoesNotSprintButItsReleaseStillEndsTheSprint)
{
    // This tryer accepts every request, so it never stands in the way of aiming.
    player->Aim.AddStartTryer([] { return true; });
    handler->Aim();
    ASSERT_TRUE(handler->AimON);
    world.Input().SetAxis("Vertical", 1.f);
    world.Input().SetButton("Run", true);
    world.Step(2);
    EXPECT_FALSE(player->Run.Active());
    world.Input().SetButton("Run", false);
    world.Step();
    // The two log lines tell the paths apart: the release reached the end of the sprint, while the
    // press never reached its start.
    EXPECT_TRUE(world.ExpectLogged("Koşu Stop"));
    EXPECT_FALSE(world.ExpectLogged("Koşu"));
    EXPECT_TRUE(player->Walk.Active());
}

TEST_F(InputHandlerTest, SprintStopsAimingAndCrouchingAndRuns)
{
    player->Aim.AddStartTryer([] { return true; });
    handler->Aim();
    ASSERT_TRUE(player->Crouch.TryStart());
    // Crouching cannot change again within 0.3 s of its last change; without the wait the sprint
    // could not end it.
    world.Advance(0.4f);
    handler->Sprint();
    EXPECT_FALSE(player->Aim.Active());
    EXPECT_FALSE(handler->AimON);
    EXPECT_FALSE(player->Crouch.Active());
    EXPECT_TRUE(player->Run.Active());
    // No axis is held and no frame has passed, so this is the forward input that Sprint itself
    // wrote.
    EXPECT_EQ(player->MovementInput.Get(), engine::Vector2(0.f, 1.f));
    EXPECT_TRUE(world.ExpectLogged("Koşu"));
    handler->Aim();
    EXPECT_FALSE(handler->AimON) << "no aiming while running";
}

TEST_F(InputHandlerTest, WithTheInventoryOpenOnlyTheBuildingInputsAndTheScrollAreRead)
{
    std::vector<float> rotations;
    player->RotateObject.AddListener([&](float r) { rotations.push_back(r); });
    player->SelectBuildable.AddStartTryer([] { return true; });
    world.SetInventory(true);
    // Inputs to be ignored and inputs to be read are set together, so one run shows which of them
    // get past the open inventory.
    world.Input().SetAxis("Vertical", 1.f);
    world.Input().SetAxis("Mouse X", 0.5f);
    world.Input().SetAxis("Rotate Object", 1.f);
    world.Input().SetAxis("Mouse ScrollWheel", 0.3f);
    world.Input().PressButton("Select Buildable");
    world.Input().PressButton("Jump");
    world.Step(20);
    EXPECT_EQ(player->MovementInput.Get(), engine::Vector2(0.f));
    EXPECT_EQ(player->LookInput.Get(), engine::Vector2(0.f));
    EXPECT_FALSE(rotations.empty());
    EXPECT_TRUE(player->SelectBuildable.Active());
    EXPECT_GT(player->ScrollValue.Get(), 0.f);
    EXPECT_EQ(jumps, 0);
}

TEST_F(InputHandlerTest, TheAimButtonAimsOnlyWithAnItemThatHasAimControls)
{
    player->Aim.AddStartTryer([] { return true; });
    ItemData plain, pistol;
    plain.m_Name = "Stone";
    pistol.m_Name = "Pistol";
    // Apart from its name, this property is all that distinguishes the pistol from the stone.
    pistol.m_PropertyValues.emplace_back("Aim0", ItemProperty::Type::None);
    player->ChangeEquippedItem.Try(SavableItem::Create(plain, 1), false);
    world.Input().PressButton("Aim");
    world.Step(2);
    EXPECT_FALSE(player->Aim.Active());
    player->ChangeEquippedItem.Try(SavableItem::Create(pistol, 1), false);
    EXPECT_EQ(player->EquippedItem.Get()->Name(), "Pistol");
    world.Input().PressButton("Aim");
    world.Step(2);
    EXPECT_TRUE(player->Aim.Active());
    EXPECT_TRUE(handler->AimON);
    world.SetInventory(true);
    EXPECT_FALSE(player->Aim.Active()) << "a change of the inventory's state ends the aim";
    EXPECT_FALSE(handler->AimON);
}

TEST_F(InputHandlerTest, TheUseButtonUsesAndShowsTheInventoryLayoutWhenTheUseOpenedIt)
{
    engine::GameObject* backpack = world.Create("Backpack");
    engine::GameObject* touch = world.Create("TouchControls");
    handler->m_BackpackButton = backpack;
    handler->m_TouchControls = touch;
    int uses = 0;
    // Plays the part of a lootable object: the use itself opens the inventory, and the handler has
    // to notice that before Interract returns.
    player->InteractOnce.AddListener([&] {
        ++uses;
        world.inventory->SetState.Try(ET::InventoryState::Loot);
    });
    handler->Interract();
    EXPECT_TRUE(world.ExpectLogged("Reklam Yeri"));
    EXPECT_EQ(uses, 1);
    EXPECT_FALSE(backpack->ActiveSelf());
    EXPECT_FALSE(touch->ActiveSelf());
    // Opening by a use also restarts the backpack's half second, hence the wait before
    // InventoryOpen may close it.
    EXPECT_EQ(handler->BackpackTime, 0.f);
    world.Advance(0.6f);
    handler->InventoryOpen();
    EXPECT_TRUE(world.inventory->IsClosed());
    EXPECT_TRUE(backpack->ActiveSelf());
    EXPECT_TRUE(touch->ActiveSelf());
}

TEST_F(InputHandlerTest, PlacingNeedsTheButtonToHaveBeenUpSinceTheLastPlacement)
{
    int placed = 0;
    player->PlaceObject.AddListener([&] { ++placed; });
    world.Input().PressButton("Place Object");
    world.Step(2);
    EXPECT_EQ(placed, 1);
    EXPECT_TRUE(player->CanShowObjectPreview.Get()) << "back to true once the button is up";
    // Held for three frames, the button would place three times if the handler did not wait for it
    // to come up; the total rises only from 1 to 2.
    world.Input().SetButton("Place Object", true);
    world.Step(3);
    EXPECT_EQ(placed, 2) << "held down places once";
}

TEST_F(InputHandlerTest, TheShopAndTheRatingPanelFreezeTimeAndTheLook)
{
    engine::GameObject* shop = world.Create("Shop");
    engine::GameObject* items = world.Create("Items", shop);
    engine::GameObject* other = world.Create("Other", shop);
    shop->SetActive(false);
    handler->m_ShopPanel = shop;
    handler->m_ShopItemsPanel = items;
    handler->ShopOpen();
    EXPECT_TRUE(shop->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    EXPECT_FALSE(world.look->Enabled());
    // Closing also puts the shop's pages back: the items panel is switched on and its sibling off.
    // ActiveSelf reads an object's own flag, so the items panel gives true under an inactive shop.
    handler->ShopClose();
    EXPECT_FALSE(shop->ActiveSelf());
    EXPECT_TRUE(items->ActiveSelf());
    EXPECT_FALSE(other->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_TRUE(world.look->Enabled());
    handler->RateOpen();
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    // The rating panel's freeze is ended by closing the pause menu.
    handler->PauseMenuClose();
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

} // namespace
} // namespace vh::test
