/*
 * Binds item containers to lists of holders and checks what their slots then show, accept, count
 * and give up. Each test builds its own world, adds containers to it, and reads results through
 * slots, holders or the log. Items sit in the holders; a slot presents the holder it is linked
 * with, so Setup has to run before a container can take or count items. The GUIController tests
 * also call Ready, which brings up the interface and opens the inventory.
 */
#include "InventoryUiWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"

#include <gtest/gtest.h>

using namespace vh;
using namespace vh::test;
using engine::GameObject;

namespace
{

// Counts shown slots, which can be fewer than Slots().size() because surplus slots are hidden and
// not removed.
int ActiveSlots(const ItemContainer& container)
{
    int n = 0;
    for (Slot* slot : container.Slots())
        n += slot->GetGameObject().ActiveSelf() ? 1 : 0;
    return n;
}

class ContainerBinding : public ::testing::TestWithParam<int>
{
};

TEST_P(ContainerBinding, ShowsExactlyOneSlotPerHolder)
{
    InventoryUiWorld world;
    ItemContainer* inventory = world.AddContainer("Inventory", 0, 0, GetParam());
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(static_cast<int>(inventory->Slots().size()), GetParam()) << "slots made before any binding";
    const Holders holders = MakeHolders(24);
    inventory->Setup(holders);
    EXPECT_EQ(ActiveSlots(*inventory), 24);
    for (std::size_t i = 0; i < 24; ++i)
        EXPECT_EQ(inventory->Slots()[i]->ItemHolder(), holders[i].get());
    EXPECT_TRUE(inventory->IsSetUp());
}

// Against 24 holders, 0 and 6 force Setup to make slots, 24 fits exactly, and 30 leaves 6 to hide.
INSTANTIATE_TEST_SUITE_P(SlotsBefore, ContainerBinding, ::testing::Values(0, 6, 24, 30));

TEST(ItemContainer, RebindingToFewerHoldersHidesAndUnbindsTheRest)
{
    InventoryUiWorld world;
    ItemContainer* loot = world.AddContainer("Loot", 0, 0);
    const Holders box = MakeHolders(12);
    loot->Setup(box);
    // Index 10 lies beyond the three holders bound next, so this stack shows whether a hidden slot
    // still counts.
    box[10]->SetItem(world.Make("Stone", 4));
    const Holders furnace = MakeHolders(3);
    loot->Setup(furnace);
    EXPECT_EQ(ActiveSlots(*loot), 3);
    EXPECT_EQ(loot->Slots()[10]->ItemHolder(), nullptr);
    EXPECT_EQ(loot->GetItemCount("Stone"), 0) << "the old box's holders are no longer seen";
    // A stack of logs ends at 10, so three slots take 30 of the 40. The call still returns true
    // because something was placed.
    EXPECT_TRUE(loot->TryAddItem("Log", 40));
    EXPECT_EQ(loot->GetItemCount("Log"), 30) << "only the three bound slots take items";
    // Rebinding cuts the link only; the stack stays in the holder that owned it.
    EXPECT_EQ(box[10]->CurrentItem()->CurrentInStack(), 4);
}

TEST(ItemContainer, SetupWithoutATemplateLogsAndDoesNothing)
{
    InventoryUiWorld world;
    ItemContainer* broken = world.AddContainer("Broken", 0, 0, 0, R"(, "m_SlotTemplate": "")");
    ASSERT_NE(broken, nullptr);
    broken->Setup(MakeHolders(4));
    // Setup reports the failure through the log and returns with no slots, so IsSetUp and IsOpen
    // stay false as well.
    EXPECT_TRUE(world.Log().Contains(engine::LogLevel::Error, ItemContainer::NoTemplateError));
    EXPECT_TRUE(broken->Slots().empty());
    EXPECT_FALSE(broken->IsSetUp());
    EXPECT_FALSE(broken->IsOpen());
}

TEST(ItemContainer, PlacementFillsTheFirstEmptySlotBeforeTopping)
{
    InventoryUiWorld world;
    ItemContainer* inventory = world.AddContainer("Inventory", 0, 0);
    Holders holders = MakeHolders(2);
    inventory->Setup(holders);
    holders[1]->SetItem(world.Make("Log", 7));

    int added = 0;
    // Slot 1 has room for 3 more logs, yet all 5 go to slot 0, because slots are tried in order
    // and an empty one is not skipped.
    EXPECT_TRUE(inventory->TryAddItem(world.Data("Log"), 5, added));
    EXPECT_EQ(added, 5);
    EXPECT_EQ(InventoryUiWorld::Shown(*inventory, 2), (std::vector<std::string>{"Log 5", "Log 7"}));

    holders[0]->SetItem(nullptr);
    // Slot 0 takes 10 and slot 1 rises from 7 to 10, so 10 + 3 = 13 are added. A partial placement
    // counts as success.
    EXPECT_TRUE(inventory->TryAddItem("Log", 15, added));
    EXPECT_EQ(added, 13) << "2 are left over";
    EXPECT_EQ(InventoryUiWorld::Shown(*inventory, 2), (std::vector<std::string>{"Log 10", "Log 10"}));
    EXPECT_FALSE(inventory->TryAddItem("Log", 1));
    // The count still holds 13 from the earlier call, so the 0 below proves that a failed add
    // overwrites it.
    EXPECT_FALSE(inventory->TryAddItem("No Such Item", 1, added));
    EXPECT_EQ(added, 0);
}

TEST(ItemContainer, AddingAnInstanceCopiesItAndLeavesItAlone)
{
    InventoryUiWorld world;
    ItemContainer* inventory = world.AddContainer("Inventory", 0, 0);
    inventory->Setup(MakeHolders(3));
    const std::shared_ptr<SavableItem> pistol = world.Make("Pistol");
    // A value set on this one instance shows that the placed item is copied from it and not made
    // afresh from its data.
    pistol->GetPropertyValue("Ammo")->m_Int.SetCurrent(2);
    EXPECT_TRUE(inventory->TryAddItem(pistol));
    const std::shared_ptr<SavableItem> placed = inventory->Slots()[0]->CurrentItem();
    ASSERT_NE(placed, nullptr);
    EXPECT_NE(placed, pistol);
    EXPECT_EQ(placed->GetPropertyValue("Ammo")->m_Int.Current(), 2);
    // Writing to the copy must not reach the original, so the two may not share property values.
    placed->GetPropertyValue("Ammo")->m_Int.SetCurrent(9);
    EXPECT_EQ(pistol->GetPropertyValue("Ammo")->m_Int.Current(), 2);
    EXPECT_FALSE(inventory->TryAddItem(std::shared_ptr<SavableItem>()));
}

TEST(ItemContainer, RemovesCountsAndFindsInstances)
{
    InventoryUiWorld world;
    ItemContainer* inventory = world.AddContainer("Inventory", 0, 0);
    Holders holders = MakeHolders(3);
    inventory->Setup(holders);
    holders[0]->SetItem(world.Make("Log", 3));
    holders[1]->SetItem(world.Make("Log", 4));
    const std::shared_ptr<SavableItem> stone = world.Make("Stone", 2);
    holders[2]->SetItem(stone);
    EXPECT_EQ(inventory->GetItemCount("Log"), 7);

    int removed = 0;
    // Removal also runs in slot order: 3 logs empty holder 0, the other 2 come from holder 1, and
    // the stone is passed over.
    inventory->RemoveItems("Log", 5, removed);
    EXPECT_EQ(removed, 5);
    EXPECT_EQ(InventoryUiWorld::Shown(*inventory, 3), (std::vector<std::string>{"", "Log 2", "Stone 2"}));

    // Removal by instance compares identity, so an equal name and count are not enough.
    EXPECT_FALSE(inventory->TryRemoveItem(world.Make("Stone", 2).get())) << "another instance of the same item";
    EXPECT_TRUE(inventory->TryRemoveItem(stone.get()));
    EXPECT_FALSE(holders[2]->HasItem());
}

TEST(ItemContainer, IsOpenFollowsSetupAndItsWindow)
{
    InventoryUiWorld world;
    GameObject* window = world.Create("Window", world.canvasObject);
    ItemContainer* withWindow = world.AddContainer("Loot", 0, 0, 0, R"(, "m_Window": "/Canvas/Window")");
    // This container has no window, so being set up is enough to make it open; the other one also
    // needs its window active.
    ItemContainer* hotbar = world.AddContainer("Hotbar", 0, 100);
    EXPECT_FALSE(hotbar->IsOpen()) << "not set up yet";
    hotbar->Setup(MakeHolders(6));
    EXPECT_TRUE(hotbar->IsOpen());
    withWindow->Setup(MakeHolders(2));
    EXPECT_TRUE(withWindow->IsOpen());
    window->SetActive(false);
    EXPECT_FALSE(withWindow->IsOpen());
}

TEST(GUIController, FindsContainersByNameAndWarnsOtherwise)
{
    InventoryUiWorld world;
    ItemContainer* inventory = world.AddContainer("Inventory", 0, 0);
    world.AddContainer("Hotbar", 0, 100);
    // Neither container has been set up, so the lookup by name does not depend on bound holders.
    world.Ready();
    EXPECT_EQ(world.gui->Containers().size(), 2u);
    EXPECT_EQ(world.gui->GetContainer("Inventory"), inventory);
    EXPECT_EQ(world.gui->GetContainer("Head"), nullptr);
    EXPECT_TRUE(world.Log().Contains(engine::LogLevel::Warning, "No container with the name Head found!"));
}

TEST(GUIController, PlaysTheInventorySoundsOnStateChanges)
{
    InventoryUiWorld world;
    auto backend = std::make_unique<engine::NullAudioBackend>();
    // The backend is moved into the audio system next, so this plain pointer only observes it and
    // is good while the world lives.
    engine::NullAudioBackend* sounds = backend.get();
    // The audio system has to be in place before Ready, or the opening sound would have nowhere to
    // go.
    world.GetEngine().AddSystem(std::make_unique<engine::AudioSystem>(std::move(backend)));
    world.Ready(); // opens the inventory
    ASSERT_NE(sounds->LastPlay(), nullptr);
    EXPECT_EQ(sounds->LastPlay()->clip, "inventory_open");
    EXPECT_FLOAT_EQ(sounds->LastPlay()->params.volume, 0.6f);
    // The argument true means closed, as the last check of this test shows.
    world.gui->OnChanged_InventoryState(true);
    EXPECT_EQ(sounds->LastPlay()->clip, "inventory_close");
    EXPECT_TRUE(world.gui->IsInventoryClosed());
}

} // namespace
