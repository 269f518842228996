/*
 * Checks the console commands that list item slots and drag items between them. The fixture lays
 * out two containers in a headless inventory UI, each over its own holders; tests put items
 * straight into the holders, run a drag and read the result back with print collection. Drags that
 * succeed are played as scripts, because they take frames to carry out, while refused ones answer
 * at once and are checked with Run.
 */
#include "ConsoleWorld.h"
#include "console/GameConsoleCommands.h"
#include "items/ui/InventoryUiWorld.h"

#include <gtest/gtest.h>

namespace vh
{
namespace
{

using Lines = std::vector<std::string>;
using test::Holders;
using test::MakeHolders;

// An inventory row of 4 slots at the top and a hotbar row of 3 below it, the inventory open.
class SlotCommandsTest : public ::testing::Test
{
protected:
    // The containers are bound to their holders before Ready, so the world is made ready with all
    // its slots in place.
    SlotCommandsTest()
    {
        GameConsoleCommands::RegisterAll(world.GetConsole());
        inventory = world.AddContainer("Inventory", 0, 0);
        hotbar = world.AddContainer("Hotbar", 0, 200);
        inventory->Setup(inventoryHolders);
        hotbar->Setup(hotbarHolders);
        world.Ready();
    }

    // Fills the slot through its holder without any dragging, so a test's starting state does not
    // depend on the commands it checks.
    void Put(Holders& holders, std::size_t i, const std::string& name, int count = 1)
    {
        holders[i]->SetItem(world.Make(name, count));
    }
    Lines Collection(const std::string& name) { return world.Run("print collection " + name); }

    test::ConsoleWorldOf<test::InventoryUiWorld> world;
    Holders inventoryHolders = MakeHolders(4);
    Holders hotbarHolders = MakeHolders(3);
    ItemContainer* inventory = nullptr;
    ItemContainer* hotbar = nullptr;
};

TEST_F(SlotCommandsTest, PrintCollectionListsEverySlot)
{
    Put(inventoryHolders, 0, "Log", 7);
    Put(inventoryHolders, 2, "Pistol");
    // Durability, ammo and magazine are printed only for an item that has them, so the log shows
    // just its name and count.
    EXPECT_EQ(
        Collection("Inventory"),
        (Lines{"0 \"Log\" 7", "1 empty", "2 \"Pistol\" 1 durability 50.000 ammo 5 magazine true", "3 empty", "ok"}));
    EXPECT_EQ(Collection("Loot"), (Lines{"error: no collection named 'Loot'"}));
}

TEST_F(SlotCommandsTest, DragMovesAndSplitsThroughTheFinger)
{
    Put(inventoryHolders, 0, "Log", 7);
    // Splitting 7 moves 3 and leaves 4. The second line then carries the 3 on to the hotbar, which
    // works only if the first drag has fully ended.
    world.Play("drag Inventory 0 Inventory 1 split\ndrag Inventory 1 Hotbar 2\n");
    EXPECT_EQ(world.Lines(),
              (Lines{"> drag Inventory 0 Inventory 1 split", "ok", "> drag Inventory 1 Hotbar 2", "ok"}));
    EXPECT_EQ(Collection("Inventory"), (Lines{"0 \"Log\" 4", "1 empty", "2 empty", "3 empty", "ok"}));
    EXPECT_EQ(Collection("Hotbar"), (Lines{"0 empty", "1 empty", "2 \"Log\" 3", "ok"}));
    EXPECT_FALSE(world.Input().GetKey(engine::KeyCode::LeftShift)) << "the split key is let go";
}

TEST_F(SlotCommandsTest, DragoutLetsGoOverNoSlot)
{
    Put(hotbarHolders, 1, "Pistol");
    // The item is kept before the drag, since the slot is empty afterwards and could not be
    // compared any more.
    const std::shared_ptr<SavableItem> pistol = hotbarHolders[1]->CurrentItem();
    std::shared_ptr<SavableItem> offered;
    // The listener takes the place of the code that throws an item into the world. Setting thrown
    // to true reports the item as taken, and the slot is then expected to be empty. It writes to a
    // local by reference, which holds because the drop happens inside Play below.
    world.drag->PlayerDroppedItem.AddListener(
        [&](ItemContainer&, Slot&, const std::shared_ptr<SavableItem>& item, bool& thrown) {
            offered = item;
            thrown = true;
        });
    world.Play("dragout Hotbar 1\n");
    EXPECT_EQ(world.Lines(), (Lines{"> dragout Hotbar 1", "ok"}));
    EXPECT_EQ(offered, pistol);
    EXPECT_EQ(Collection("Hotbar"), (Lines{"0 empty", "1 empty", "2 empty", "ok"}));
}

TEST_F(SlotCommandsTest, RefusedDragsSayWhy)
{
    Put(inventoryHolders, 0, "Log", 7);
    struct Case
    {
        const char* line;
        const char* error;
    };
    // Indexes count from 0, so the 4 inventory slots end at 3 and index 4 is the first one
    // refused. Both ends of a drag are checked, as is the optional last word.
    const Case cases[] = {
        {"drag Inventory 1 Hotbar 0", "error: slot 1 of Inventory is empty"},
        {"drag Inventory 4 Hotbar 0", "error: Inventory has no slot 4 (0 to 3)"},
        {"drag Inventory -1 Hotbar 0", "error: Inventory has no slot -1 (0 to 3)"},
        {"drag Inventory x Hotbar 0", "error: INDEX must be a whole number, not 'x'"},
        {"drag Chest 0 Hotbar 0", "error: no collection named 'Chest'"},
        {"drag Inventory 0 Hotbar 9", "error: Hotbar has no slot 9 (0 to 2)"},
        {"drag Inventory 0 Inventory 0", "error: a slot cannot be dragged onto itself"},
        {"drag Inventory 0 Hotbar 0 halves", "error: expected split, not 'halves'"},
        {"dragout Inventory 3", "error: slot 3 of Inventory is empty"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world.Run(c.line), (Lines{c.error})) << c.line;

    // Passing true here closes the inventory, as the answer below shows. The drag would be valid
    // otherwise, since slot 0 holds an item and the hotbar is empty.
    world.gui->OnChanged_InventoryState(true);
    EXPECT_EQ(world.Run("drag Inventory 0 Hotbar 0"),
              (Lines{"error: the inventory is closed; items are dragged only while it is open"}));
    EXPECT_EQ(Collection("Inventory")[0], "0 \"Log\" 7") << "nothing moved";
}

TEST_F(SlotCommandsTest, ASlotCoveredByAnotherWindowIsNotDragged)
{
    Put(inventoryHolders, 0, "Log", 7);
    // The box lies over the inventory row at the top, so a finger put on slot 0 would touch the
    // popup instead. The command names the covering object rather than dragging.
    world.Box("Popup", 0, 0, 300, 100);
    EXPECT_EQ(world.Run("drag Inventory 0 Hotbar 0"),
              (Lines{"error: slot 0 of Inventory is covered by '/Canvas/Popup'"}));
}

} // namespace
} // namespace vh
