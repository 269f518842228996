/*
 * Drags items between two rows of slots with a simulated pointer and checks where each stack ends
 * up. A drag takes the item, or the smaller half of it, out of the source holder. The release then
 * loads it as ammunition, moves, merges or exchanges it, offers it to the world, or puts it back.
 * The fixture shares one world, two containers and their holders, and ends with Ready, because
 * nothing can be dragged while the inventory is closed. Logs stack to 10, which the merge numbers
 * rely on.
 */
#include "InventoryUiWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

using namespace vh;
using namespace vh::test;
using engine::Vector2;
using Row = std::vector<std::string>;

namespace
{

// An inventory row of 4 slots at the top and a hotbar row of 3 below it.
class DragTest : public ::testing::Test
{
protected:
    // The holders have member initialisers, so they exist before this body binds them. Ready comes
    // last and opens the inventory, without which every drag would be ignored.
    DragTest()
    {
        inventory = world.AddContainer("Inventory", 0, 0);
        hotbar = world.AddContainer("Hotbar", 0, 200);
        inventory->Setup(inventoryHolders);
        hotbar->Setup(hotbarHolders);
        world.Ready();
    }
    // Writes to the holder directly, so the test picks the slot and not the container's placement
    // order.
    void Put(Holders& holders, std::size_t i, const std::string& name, int count = 1)
    {
        holders[i]->SetItem(world.Make(name, count));
    }
    Vector2 Inv(std::size_t i) const { return InventoryUiWorld::Centre(*inventory, i); }
    Vector2 Bar(std::size_t i) const { return InventoryUiWorld::Centre(*hotbar, i); }
    // The lengths 4 and 3 match the holders bound to each row; an empty slot reads as an empty
    // string.
    Row InventoryRow() const { return InventoryUiWorld::Shown(*inventory, 4); }
    Row HotbarRow() const { return InventoryUiWorld::Shown(*hotbar, 3); }

    InventoryUiWorld world;
    Holders inventoryHolders = MakeHolders(4);
    Holders hotbarHolders = MakeHolders(3);
    ItemContainer* inventory = nullptr;
    ItemContainer* hotbar = nullptr;
};

TEST_F(DragTest, WholeStackMovesToAnEmptySlot)
{
    Put(inventoryHolders, 0, "Log", 7);
    // Kept to compare identity: a drag hands over the same object, while TryAddItem places a copy.
    const std::shared_ptr<SavableItem> logs = inventoryHolders[0]->CurrentItem();
    world.Drag(Inv(0), Bar(2));
    EXPECT_EQ(InventoryRow(), (Row{"", "", "", ""}));
    EXPECT_EQ(HotbarRow(), (Row{"", "", "Log 7"}));
    EXPECT_EQ(hotbarHolders[2]->CurrentItem(), logs) << "the very instance moves";
}

TEST_F(DragTest, SplitKeepsTheLargerHalfAndDragsTheSmaller)
{
    Put(inventoryHolders, 0, "Log", 7);
    // The last argument asks for a split. Of 7 logs, 4 stay in the source and 3 travel.
    world.Drag(Inv(0), Inv(1), true);
    EXPECT_EQ(InventoryRow(), (Row{"Log 4", "Log 3", "", ""}));
}

// A stack of one has no smaller half to drag, so the split request falls back to moving the whole
// item.
TEST_F(DragTest, SplittingASingleItemDragsIt)
{
    Put(inventoryHolders, 0, "Helmet");
    world.Drag(Inv(0), Inv(3), true);
    EXPECT_EQ(InventoryRow(), (Row{"", "", "", "Helmet 1"}));
}

TEST_F(DragTest, MergeFillsTheTargetAndReturnsTheRestToTheSource)
{
    Put(inventoryHolders, 0, "Log", 8);
    Put(inventoryHolders, 1, "Log", 5);
    // The target has room for 2 of the 8 logs. It rises from 5 to 10 by taking 5, and the other 3
    // return to the source slot.
    world.Drag(Inv(0), Inv(1));
    EXPECT_EQ(InventoryRow(), (Row{"Log 3", "Log 10", "", ""}));
}

TEST_F(DragTest, MergeOfASplitHalfSendsTheRestIntoTheContainer)
{
    Put(inventoryHolders, 0, "Log", 9); // splits into 5 kept and 4 dragged
    Put(hotbarHolders, 0, "Log", 8);
    // The target takes 2 of the 4 dragged logs, from 8 to 10. The other 2 go back through the
    // inventory, where slot 0 comes first and has room, so 5 + 2 = 7.
    world.Drag(Inv(0), Bar(0), true);
    EXPECT_EQ(HotbarRow(), (Row{"Log 10", "", ""}));
    EXPECT_EQ(InventoryRow(), (Row{"Log 7", "", "", ""})) << "2 of the 4 came home onto the kept half";
}

TEST_F(DragTest, DifferentItemsExchangePlaces)
{
    Put(inventoryHolders, 0, "Log", 5);
    Put(hotbarHolders, 1, "Stone", 3);
    world.Drag(Inv(0), Bar(1));
    EXPECT_EQ(InventoryRow(), (Row{"Stone 3", "", "", ""}));
    EXPECT_EQ(HotbarRow(), (Row{"", "Log 5", ""}));
}

TEST_F(DragTest, FullStacksOfOneItemExchangeToo)
{
    Put(inventoryHolders, 0, "Log", 10);
    Put(inventoryHolders, 1, "Log", 2);
    // The target is full, so there is nothing to merge and the two stacks swap as different items
    // would.
    world.Drag(Inv(1), Inv(0));
    EXPECT_EQ(InventoryRow(), (Row{"Log 2", "Log 10", "", ""}));
}

TEST_F(DragTest, ASplitHalfDroppedOnAnotherItemGoesHome)
{
    Put(inventoryHolders, 0, "Log", 6);
    Put(inventoryHolders, 2, "Stone", 1);
    // An exchange needs an empty source slot, but 3 logs were kept there. The dragged 3 rejoin
    // them and make 6 again.
    world.Drag(Inv(0), Inv(2), true);
    EXPECT_EQ(InventoryRow(), (Row{"Log 6", "", "Stone 1", ""}));
}

TEST_F(DragTest, ASlotThatRefusesTheItemPutsItBack)
{
    // Set on this one slot, so the other hotbar slots still accept logs.
    hotbar->Slots()[2]->m_RequiredCategories = {"Armor"};
    Put(inventoryHolders, 3, "Log", 4);
    world.Drag(Inv(3), Bar(2));
    EXPECT_EQ(InventoryRow(), (Row{"", "", "", "Log 4"}));
    EXPECT_EQ(HotbarRow(), (Row{"", "", ""}));
}

// An exchange has to suit both slots. The hotbar slot would take the helmet, but the source
// accepts only armor and refuses the logs, so neither item moves.
TEST_F(DragTest, NoExchangeWhenTheSourceRefusesTheTargetsItem)
{
    inventory->Slots()[0]->m_RequiredCategories = {"Armor"};
    Put(inventoryHolders, 0, "Helmet");
    Put(hotbarHolders, 0, "Log", 2);
    world.Drag(Inv(0), Bar(0));
    EXPECT_EQ(InventoryRow(), (Row{"Helmet 1", "", "", ""}));
    EXPECT_EQ(HotbarRow(), (Row{"Log 2", "", ""}));
}

TEST_F(DragTest, DropOverNoSlotOffersTheItemToTheWorld)
{
    Put(hotbarHolders, 1, "Pistol");
    const std::shared_ptr<SavableItem> pistol = hotbarHolders[1]->CurrentItem();
    std::vector<std::string> offered;
    std::shared_ptr<SavableItem> thrownItem;
    // The listener answers through its last parameter. Setting it to true means the world took the
    // item, and the source slot stays empty; container and source tell where the item came from.
    world.drag->PlayerDroppedItem.AddListener(
        [&](ItemContainer& container, Slot& source, const std::shared_ptr<SavableItem>& item, bool& thrown) {
            offered.push_back(container.ContainerName());
            EXPECT_EQ(&source, hotbar->Slots()[1]);
            thrownItem = item;
            thrown = true;
        });
    world.Drag(Bar(1), {900, 600});
    EXPECT_EQ(offered, (std::vector<std::string>{"Hotbar"}));
    EXPECT_EQ(thrownItem, pistol);
    EXPECT_EQ(HotbarRow(), (Row{"", "", ""}));
}

TEST_F(DragTest, AnItemTheWorldRefusesReturnsToItsSlot)
{
    Put(hotbarHolders, 2, "Stone", 2);
    int offers = 0;
    // This listener leaves the flag alone, which counts as a refusal, so the flag has to start as
    // false.
    world.drag->PlayerDroppedItem.AddListener(
        [&](ItemContainer&, Slot&, const std::shared_ptr<SavableItem>&, bool&) { ++offers; });
    world.Drag(Bar(2), {900, 600});
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(HotbarRow(), (Row{"", "", "Stone 2"}));
}

TEST_F(DragTest, DropOnAnUnlinkedSlotIsLoggedAndPutBack)
{
    Put(inventoryHolders, 0, "Log", 3);
    // The slot still receives the drop but has no holder to store it in, so the handler must
    // return the item to its source.
    hotbar->Slots()[0]->LinkWithHolder(nullptr);
    world.Drag(Inv(0), Bar(0));
    EXPECT_TRUE(world.Log().Contains(engine::LogLevel::Error,
                                     "You tried to drop an item over a Slot which is not linked with any holder."));
    EXPECT_EQ(InventoryRow(), (Row{"Log 3", "", "", ""}));
}

TEST_F(DragTest, NothingMovesWhileTheInventoryIsClosed)
{
    Put(hotbarHolders, 0, "Log", 3);
    // The hotbar has no window of its own, so it is the inventory state that blocks this drag.
    world.gui->OnChanged_InventoryState(true);
    world.Drag(Bar(0), Bar(2));
    EXPECT_EQ(HotbarRow(), (Row{"Log 3", "", ""}));
    EXPECT_FALSE(world.drag->IsDragging());
}

TEST_F(DragTest, AmmunitionLoadingTakesTheDropFirst)
{
    Put(inventoryHolders, 0, "Stone", 3);
    Put(inventoryHolders, 1, "Pistol");
    int loads = 0;
    // The loader is asked before any merge or exchange and gets the source slot, the item under
    // the pointer and the dragged stack. If it returns true, the dragged stack is not put back.
    world.drag->SetAmmoLoader([&](Slot& initial, SavableItem& under, const std::shared_ptr<SavableItem>& dragged) {
        ++loads;
        EXPECT_EQ(&initial, inventory->Slots()[0]);
        EXPECT_EQ(under.Name(), "Pistol");
        EXPECT_EQ(dragged->CurrentInStack(), 3);
        return true; // used up
    });
    world.Drag(Inv(0), Inv(1));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(InventoryRow(), (Row{"", "Pistol 1", "", ""}));

    // Replaces the first loader. Returning false hands the drop on to the usual rules, so stone
    // and pistol swap.
    world.drag->SetAmmoLoader([](Slot&, SavableItem&, const std::shared_ptr<SavableItem>&) { return false; });
    Put(inventoryHolders, 0, "Stone", 3);
    world.Drag(Inv(0), Inv(1));
    EXPECT_EQ(InventoryRow(), (Row{"Pistol 1", "Stone 3", "", ""})) << "refused: the normal exchange";
}

TEST_F(DragTest, ThePictureFollowsTheFingerAndIsGoneAfterwards)
{
    Put(inventoryHolders, 0, "Log", 2);
    const Vector2 start = Inv(0);
    world.eventSystem->SimulatePointerDown(start);
    // This first move starts the drag, and the picture's offset is taken here, not at the press.
    world.eventSystem->SimulatePointerMove(start + Vector2(40, 0));
    world.eventSystem->SimulatePointerMove(start + Vector2(150, 90));
    ASSERT_TRUE(world.drag->IsDragging());
    engine::GameObject* picture = world.drag->DragPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->GetTransform().LocalScale().x, 0.85f);
    EXPECT_FLOAT_EQ(picture->GetComponent<engine::CanvasGroup>()->m_Alpha, 0.75f);
    // The picture kept the icon's offset from where the finger first was (the drag began 40 units in).
    const engine::UiRect rect = picture->GetComponent<engine::RectTransform>()->ScreenRect();
    // The 0.5 is the icon's own shift inside the slot. The pointer went from 40 to 150 after the
    // drag began, which gives 110.
    EXPECT_NEAR(rect.Center().x, start.x + 0.5f + 110.f, 1e-3f);
    EXPECT_NEAR(rect.Center().y, start.y + 90.f, 1e-3f);
    // If the picture caught the raycast, a drop would hit it and not the slot beneath.
    EXPECT_EQ(world.eventSystem->Raycast(rect.Center()), nullptr) << "the picture never hides the slots";
    world.eventSystem->SimulatePointerUp(Inv(3));
    EXPECT_FALSE(world.drag->IsDragging());
    EXPECT_EQ(world.drag->DragPicture(), nullptr);
    EXPECT_FALSE(picture->ActiveInHierarchy()) << "hidden at once";
    // The picture is hidden at the release but destroyed by the next step. The reference turns
    // false then, while the plain pointer may no longer be used.
    const engine::Ref<engine::GameObject> gone(picture);
    world.Step();
    EXPECT_FALSE(gone);
    EXPECT_EQ(InventoryRow(), (Row{"", "", "", "Log 2"}));
}

TEST_F(DragTest, DraggingWithTheMouseAndShiftThroughTheInputKit)
{
    Put(inventoryHolders, 0, "Log", 7);
    engine::InputSystem& input = world.Input();
    input.SetPointer(Inv(0));
    input.SetKey(engine::KeyCode::LeftShift, true);
    input.SetKey(engine::KeyCode::Mouse0, true);
    // Press, move and release each need a step of their own, so that the interface sees them as
    // separate changes.
    world.Step();
    input.SetPointer(Inv(2));
    world.Step();
    input.SetKey(engine::KeyCode::Mouse0, false);
    // Shift goes up together with the button and the stack is still split, so the split is decided
    // before the release.
    input.SetKey(engine::KeyCode::LeftShift, false);
    world.Step();
    EXPECT_EQ(InventoryRow(), (Row{"Log 4", "", "Log 3", ""}));
}

TEST_F(DragTest, DisablingTheHandlerMidDragPutsTheItemBack)
{
    Put(inventoryHolders, 1, "Helmet");
    world.eventSystem->SimulatePointerDown(Inv(1));
    world.eventSystem->SimulatePointerMove(Inv(1) + Vector2(100, 100));
    ASSERT_TRUE(world.drag->IsDragging());
    // During a drag the item is in no holder, so a handler that stopped without putting it back
    // would lose it.
    EXPECT_EQ(InventoryRow(), (Row{"", "", "", ""}));
    world.drag->SetEnabled(false);
    EXPECT_EQ(InventoryRow(), (Row{"", "Helmet 1", "", ""}));
}

} // namespace

namespace
{

TEST(DragWiring, ALayoutBuiltWhileTheGameRunsJoinsTheInterface)
{
    InventoryUiWorld world;
    world.Ready();
    // Added after Ready, unlike in the fixture, so the container has to join the controller and
    // the drag handling by itself.
    ItemContainer* box = world.AddContainer("Loot", 0, 0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(world.gui->GetContainer("Loot"), box);
    Holders holders = MakeHolders(2);
    box->Setup(holders);
    holders[0]->SetItem(world.Make("Stone", 5));
    world.Drag(InventoryUiWorld::Centre(*box, 0), InventoryUiWorld::Centre(*box, 1));
    EXPECT_EQ(InventoryUiWorld::Shown(*box, 2), (Row{"", "Stone 5"}));
}

} // namespace
