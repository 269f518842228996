/*
 * Checks how the building menu follows the item in the player's hand: which panel it shows, which
 * build mode the builder enters, and when placing or the menu window ends. A test puts an item in
 * the hand with Hold, lets a frame pass, then reads the shared world's builder, menu and hotbar or
 * the logged lines. Opening the window is delayed, and changes of the inventory's state are
 * limited in rate, so several tests advance time before they check or act. The last test stands
 * apart and builds a menu without a hotbar.
 */
#include "BuildingWorld.h"
#include "building/DesktopBuilderBehaviour.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "items/inventory/InventoryController.h"
#include "persistence/SettingsStore.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

const engine::Vector3 kEye{0.f, 1.6f, -4.f};

// GoogleTest constructs the fixture anew for each test, so held items, build mode and window state
// do not carry over in this world from one test to the next.
class BuildMenuTest : public ::testing::Test
{
protected:
    BuildMenuTest() { world.AddMenu(); }
    // Puts the item into the first hotbar slot, which the hotbar holds selected, and into the hand as the
    // equipped item does.
    void Hold(const std::string& name)
    {
        // The hand and the slot share one item object, so using up the held item can be seen in
        // the slot. The Step at the end lets the menu react before the test checks it.
        const std::shared_ptr<SavableItem> item = world.Make(name);
        world.player->EquippedItem.Set(item);
        world.HotbarSlot(0).SetItem(item);
        world.Step();
    }
    // Gives false both for an inactive object and for a path that is not found, so a false result
    // alone does not tell the two apart.
    bool Shown(const char* path) const
    {
        engine::GameObject* o = world.menuObject->GetTransform().Find(path)
                                    ? &world.menuObject->GetTransform().Find(path)->GetGameObject()
                                    : nullptr;
        return o && o->ActiveSelf();
    }
    platform::BuildMode Mode() const { return world.builder->Mode(); }

    BuildingWorld world;
};

// The item is itself the thing being built, so holding it starts placement with no menu choice.
// Placing the part empties the slot and ends the mode, which also clears BuildFurnace.
TEST_F(BuildMenuTest, APlaceableItemStartsPlacingItsPartAndPlacingItUsesTheItemUp)
{
    Hold("Storage Box");
    EXPECT_TRUE(world.buildMenu->BuildKontrol2);
    EXPECT_TRUE(world.buildMenu->BuildFurnace);
    EXPECT_EQ(Mode(), platform::BuildMode::Placement);
    EXPECT_EQ(world.builder->SelectedTemplate(), "Storage Box");
    EXPECT_TRUE(Shown("Build Menu/Panels/Build"));
    EXPECT_TRUE(world.ExpectLogged("Test"));
    EXPECT_FALSE(world.hotbar->Enabled()) << "no hotbar switching while placing";
    world.Aim(kEye, {0.f, 0.f, 0.f});
    ASSERT_TRUE(world.builder->PlacePrefab());
    world.Step();
    // The logged flag is True when the held item is consumed. The plan test below expects False
    // from the same message.
    EXPECT_TRUE(world.ExpectLogged("Obje Yok Ediliyor. True"));
    EXPECT_FALSE(world.HotbarSlot(0).HasItem());
    EXPECT_EQ(Mode(), platform::BuildMode::None);
    EXPECT_FALSE(world.buildMenu->BuildFurnace);
}

// A plan is a tool and not the part itself: the wall is paid for from the inventory, here with
// four logs, and the plan stays in its slot.
TEST_F(BuildMenuTest, APartChosenFromThePlansMenuLeavesThePlanInTheHand)
{
    world.inventoryContainer->TryAddItem("Log", 4);
    Hold("Building Plan");
    EXPECT_TRUE(world.ExpectLogged("Equipment 3"));
    EXPECT_EQ(world.circular->CurrentCategory->Name, "Sub Build");
    EXPECT_TRUE(Shown("Build Menu/Panels/House"));
    world.buildMenu->BuildOn();
    // The window opens after a delay. It must still be closed at 0.1 seconds and open at 0.25, so
    // the delay has to fall between the two.
    world.Advance(0.1f);
    EXPECT_FALSE(world.buildMenu->WindowOpen());
    world.Advance(0.15f);
    EXPECT_TRUE(world.buildMenu->WindowOpen());
    EXPECT_TRUE(world.ExpectLogged("Build On"));
    world.circular->SelectPart("Wall");
    EXPECT_FALSE(world.buildMenu->WindowOpen());
    EXPECT_TRUE(world.ExpectLogged("Build Off"));
    world.Aim(kEye, {0.f, 0.f, 0.f});
    ASSERT_TRUE(world.builder->PlacePrefab());
    EXPECT_TRUE(world.ExpectLogged("Obje Yok Ediliyor. False"));
    EXPECT_TRUE(world.HotbarSlot(0).HasItem());
}

// No logs are added here, so the chosen wall cannot be paid for. The mode must drop back to None
// while the plan's own panel stays visible.
TEST_F(BuildMenuTest, PlacementStopsWhenThePlayerCanNoLongerPay)
{
    Hold("Building Plan");
    world.circular->SelectPart("Wall");
    world.Aim(kEye, {0.f, 0.f, 0.f});
    world.Step(3);
    EXPECT_EQ(Mode(), platform::BuildMode::None);
    // The whole list is compared after three frames, so the message must appear once and not once
    // per frame.
    EXPECT_EQ(world.FeedTexts(), std::vector<std::string>{"You don't have the resources to build the part."});
    EXPECT_TRUE(Shown("Build Menu/Panels/House"));
}

// The two refusals are separate: the pistol does not allow building at all, while the hammer does
// but the inventory is open.
TEST_F(BuildMenuTest, BuildingNeedsAnItemThatAllowsItAndAClosedInventory)
{
    Hold("Pistol");
    world.buildMenu->BuildOn();
    // Half a second is well past the opening delay, so a window that is still closed was refused
    // and is not merely late.
    world.Advance(0.5f);
    EXPECT_FALSE(world.buildMenu->WindowOpen());
    Hold("Building Hammer");
    EXPECT_EQ(world.circular->CurrentCategory->Name, "Main Menu");
    // Lets the half-second limit on inventory state changes run out. Without the wait, Try could
    // fail and the test would stop here.
    world.Advance(0.6f);
    ASSERT_TRUE(world.inventory->SetState.Try(ET::InventoryState::Normal));
    world.buildMenu->BuildOn();
    world.Advance(0.5f);
    EXPECT_FALSE(world.buildMenu->WindowOpen());
}

// The window is open and placement is active at the same time before the pistol is taken, so one
// change of item has to undo both.
TEST_F(BuildMenuTest, AWeaponAfterThePlanCancelsPlacingAndClosesTheWindow)
{
    Hold("Building Plan");
    world.buildMenu->BuildOn();
    world.Advance(0.3f);
    world.builder->ChangeMode(platform::BuildMode::Placement);
    Hold("Pistol");
    EXPECT_EQ(Mode(), platform::BuildMode::None);
    EXPECT_FALSE(world.buildMenu->WindowOpen());
    EXPECT_FALSE(world.buildMenu->BuildKontrol2);
}

TEST_F(BuildMenuTest, OpeningTheInventoryCancelsPlacing)
{
    world.Advance(0.6f); // one change of the inventory's state per half second
    Hold("Storage Box");
    ASSERT_EQ(Mode(), platform::BuildMode::Placement);
    ASSERT_TRUE(world.inventory->SetState.Try(ET::InventoryState::Normal));
    world.Step();
    EXPECT_EQ(Mode(), platform::BuildMode::None);
}

// Both consumables show the Eat panel, but the refillable one must hide the EatDrink button that
// the apple left visible.
TEST_F(BuildMenuTest, AConsumableShowsItsPanelAndTheQuickButtonUnlessItIsRefillable)
{
    Hold("Apple");
    EXPECT_TRUE(Shown("Build Menu/Panels/Eat"));
    EXPECT_TRUE(Shown("Build Menu/Panels/EatDrink"));
    EXPECT_EQ(world.buildMenu->m_ItemName->GetText(), "Apple");
    EXPECT_EQ(world.buildMenu->m_MainDescription->GetText(), "Crunchy.");
    EXPECT_EQ(world.buildMenu->m_SecondaryDescription->GetText(), "Eat it.");
    SettingsStore::Get().SetString("Language", "TURKISH");
    // Calls the handler directly with a new apple, so the texts are chosen again under the
    // language just set: "Apple" becomes "Elma".
    world.buildMenu->OnChangeEquippedItem(world.Make("Apple"));
    EXPECT_EQ(world.buildMenu->m_ItemName->GetText(), "Elma");
    EXPECT_EQ(world.buildMenu->m_MainDescription->GetText(), "Gevrek.");
    Hold("Refillable Bottle");
    EXPECT_TRUE(Shown("Build Menu/Panels/Eat"));
    EXPECT_FALSE(Shown("Build Menu/Panels/EatDrink"));
    EXPECT_EQ(world.buildMenu->m_MainDescription->GetText(), "");
}

// R is shared with reloading, so the same key press is tried with empty hands and then with the
// hammer. Only the second may enter Destruction, and the right mouse button leaves it again.
TEST_F(BuildMenuTest, TheDesktopKeysActOnlyWhileABuildingItemIsHeld)
{
    auto* desktop = world.builder->GetGameObject().AddComponent<DesktopBuilderBehaviour>();
    world.Input().SetPointerLockAvailable(true);
    world.Step();
    ASSERT_TRUE(desktop->Enabled());
    world.Input().PressKey(engine::KeyCode::R);
    world.Step();
    EXPECT_EQ(Mode(), platform::BuildMode::None) << "R is Reload with nothing to build";
    Hold("Building Hammer");
    world.Input().PressKey(engine::KeyCode::R);
    world.Step();
    EXPECT_EQ(Mode(), platform::BuildMode::Destruction);
    world.Input().PressKey(engine::KeyCode::Mouse1);
    world.Step();
    EXPECT_EQ(Mode(), platform::BuildMode::None);
}

// A plain TEST, because the fixture's constructor would add the full menu. The component is built
// from a small scene text, reports the absent hotbar and must stay inactive.
TEST(BuildMenuWithoutHotbar, SaysSoAndStaysInactive)
{
    BuildingWorld world;
    engine::GameObject* menu = world.Build(R"({"name": "Circular Menu", "components": [
        {"type": "CustomBuildingMenu"}]})");
    world.Step();
    EXPECT_TRUE(world.ExpectLogged("The Hotbar has been not found !"));
    EXPECT_FALSE(menu->GetComponent<CustomBuildingMenu>()->Active());
}

} // namespace
} // namespace vh::test
