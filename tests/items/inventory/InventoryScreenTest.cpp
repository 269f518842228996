/*
 * Tests what the player sees of the inventory: worn models, open windows, the debug item adder and
 * the give command. Each test has an InventoryWorld and calls AddPlayer first, so that the holders
 * exist, then changes holders, state or text input and reads back active child objects, slot
 * contents or printed lines. Expected slot numbers and amounts follow from the stack size of 10
 * that MakeInventoryDatabase gives Log and Stone Dust.
 */
#include "InventoryWorld.h"
#include "console/Console.h"
#include "core/HealthEventData.h"
#include "items/inventory/CharacterEquipment.h"
#include "items/inventory/InventoryConsoleCommands.h"
#include "items/inventory/InventoryWindows.h"
#include "items/inventory/ItemAddHandler.h"

#include <gtest/gtest.h>

using namespace vh;
using namespace vh::test;
using Row = std::vector<std::string>;

namespace
{

// ----- the character's visible equipment -----

class CharacterEquipmentTest : public ::testing::Test
{
protected:
    // The player is added before the character is built, so the equipment holders already exist by
    // then. The three models start inactive and only the underwear is shown.
    CharacterEquipmentTest()
    {
        world.AddPlayer();
        character = world.Build(R"({"name": "Character", "components": [
            {"type": "CharacterEquipment", "m_Underwear": "Underwear", "m_EquipmentPieces": [
                {"m_ItemName": "Helmet", "m_Object": "HelmetModel"},
                {"m_ItemName": "Chestplate", "m_Object": "ChestModel"},
                {"m_ItemName": "Leggings", "m_Object": "LegsModel"}]}],
            "children": [{"name": "Underwear"}, {"name": "HelmetModel", "active": false},
                         {"name": "ChestModel", "active": false}, {"name": "LegsModel", "active": false}]})");
    }
    // The models shown, in the order of the children.
    Row Shown() const
    {
        Row out;
        for (engine::Transform* child : character->GetTransform().Children())
            if (child->GetGameObject().ActiveSelf())
                out.push_back(child->GetGameObject().Name());
        return out;
    }

    InventoryWorld world;
    engine::GameObject* character = nullptr;
};

TEST_F(CharacterEquipmentTest, WornPiecesShowAndHideTheUnderwearWhileOneOfThemDisablesIt)
{
    ASSERT_TRUE(character);
    // Equipment indices follow the controller's m_EquipmentList: 0 is Head, 1 Torso, 2 Legs. The
    // Helmet has no "Disable Underwear" marker, unlike the Chestplate and the Leggings.
    world.Equipment(0).SetItem(world.Make("Helmet"));
    EXPECT_EQ(Shown(), (Row{"Underwear", "HelmetModel"})) << "a helmet leaves the underwear on";
    world.Equipment(1).SetItem(world.Make("Chestplate"));
    EXPECT_EQ(Shown(), (Row{"HelmetModel", "ChestModel"}));
    world.Equipment(2).SetItem(world.Make("Leggings"));
    EXPECT_EQ(Shown(), (Row{"HelmetModel", "ChestModel", "LegsModel"}));
    // Both the chestplate and the leggings carry the marker here, so taking off one must not bring
    // the underwear back; it returns once neither is worn.
    world.Equipment(1).SetItem(nullptr);
    EXPECT_EQ(Shown(), (Row{"HelmetModel", "LegsModel"})) << "the leggings still disable the underwear";
    world.Equipment(2).SetItem(nullptr);
    EXPECT_EQ(Shown(), (Row{"Underwear", "HelmetModel"}));
}

TEST_F(CharacterEquipmentTest, APieceThatBreaksIsTakenOff)
{
    world.Equipment(1).SetItem(world.Make("Chestplate")); // durability 1
    // Losing 3 health uses up the chestplate's durability of 1. The piece goes together with its
    // marker, so the underwear shows again.
    world.player->ChangeHealth.Try(HealthEventData(-3.f));
    EXPECT_EQ(Shown(), (Row{"Underwear"}));
}

// ----- windows, the inventory key, the debug adder and the console -----

TEST(InventoryWindows, EachWindowIsOpenExactlyInItsStates)
{
    InventoryWorld world;
    world.AddPlayer();
    // The m_States numbers are ET::InventoryState values. Loot opens both windows and 2 is the one
    // number in both lists, so Loot is 2; Anvil and Closed lie outside 1 to 3.
    engine::GameObject* screen = world.Build(R"({"name": "Windows", "components": [
        {"type": "InventoryWindows", "m_Windows": [
            {"m_Window": "InventoryWindow", "m_States": [1, 2, 3]},
            {"m_Window": "LootWindow", "m_States": [2]}]}],
        "children": [{"name": "InventoryWindow"}, {"name": "LootWindow"}]})");
    ASSERT_TRUE(screen);
    // Both children are built active; after this first frame they must be closed.
    world.Step();
    auto open = [&] {
        Row out;
        for (const char* name : {"InventoryWindow", "LootWindow"})
            if (screen->GetTransform().Find(name)->GetGameObject().ActiveSelf())
                out.push_back(name);
        return out;
    };
    EXPECT_EQ(open(), Row{}) << "closed at the start";
    struct Case
    {
        ET::InventoryState state;
        Row open;
    };
    for (const Case& c : {Case{ET::InventoryState::Normal, {"InventoryWindow"}},
                          Case{ET::InventoryState::Loot, {"InventoryWindow", "LootWindow"}},
                          Case{ET::InventoryState::Anvil, {}}, Case{ET::InventoryState::Closed, {}}})
    {
        // Time moves on before each change, as in PickupWorld::Open. The Try has to succeed, or
        // the windows would be compared while still in the previous case's state.
        world.Advance(0.6f);
        ASSERT_TRUE(world.inventory->SetState.Try(c.state));
        EXPECT_EQ(open(), c.open) << static_cast<int>(c.state);
    }
}

TEST(ItemAddHandler, AddsTheChosenItemWithTheTypedAmountById)
{
    InventoryWorld world;
    world.AddPlayer();
    auto* adder = world.Create("Adder")->AddComponent<ItemAddHandler>();
    world.Step();
    EXPECT_EQ(adder->ItemNames(), world.database->GetAllItemNames());
    // The selection starts at 0, so one step back lands on the last of the eight names.
    adder->SelectPrevious();
    EXPECT_EQ(adder->SelectedIndex(), static_cast<int>(adder->ItemNames().size()) - 1) << "wraps to the last";
    // From the last name the first call wraps to 0 (Log) and the second reaches 1 (Stone Dust).
    // This relies on the names keeping the database's order.
    adder->SelectNext();
    adder->SelectNext();
    adder->SetAmountText("13");
    EXPECT_TRUE(adder->AddItem());
    EXPECT_EQ(InventoryWorld::Shown(world.InventorySlot(0)), "Stone Dust 10");
    EXPECT_EQ(InventoryWorld::Shown(world.InventorySlot(1)), "Stone Dust 3");

    // Empty, zero, negative, trailing letters and no digits: each is refused, and slot 2 staying
    // empty shows that nothing was added.
    for (const char* typed : {"", "0", "-2", "3x", "many"})
    {
        adder->SetAmountText(typed);
        EXPECT_FALSE(adder->AddItem()) << "'" << typed << "'";
    }
    EXPECT_TRUE(world.ExpectLogged("'3x' is not an amount of items (a whole number from 1); nothing was added."));
    EXPECT_EQ(InventoryWorld::Shown(world.InventorySlot(2)), "");
}

TEST(GiveCommand, AddsToTheInventoryByNameAndSaysWhatWentWrong)
{
    InventoryWorld world;
    world.AddPlayer();
    Console console(world.GetEngine());
    RegisterInventoryCommands(console);
    // Collects the printed lines as own strings, since a string_view need not stay valid after the
    // callback.
    auto run = [&](const std::string& line) {
        Row out;
        console.Run(line, [&](std::string_view l) { out.emplace_back(l); });
        return out;
    };
    // 15 logs fill slot 0 with 10 and leave 5 in slot 1. Later steps build on this.
    EXPECT_EQ(run("give Log 15"), (Row{"ok"}));
    EXPECT_EQ(InventoryWorld::Shown(world.InventorySlot(1)), "Log 5");
    EXPECT_EQ(run("give \"Stone Dust\" 1"), (Row{"ok"}));
    EXPECT_EQ(run("give Gold 1"), (Row{"error: no item named 'Gold'"}));
    EXPECT_EQ(run("give Log 0"), (Row{"error: COUNT must be at least 1"}));
    EXPECT_EQ(run("give Log x"), (Row{"error: COUNT must be a whole number, not 'x'"}));

    // Slots 0 to 2 hold Log 10, Log 5 and Stone Dust 1; the rest get a pistol, so the only room
    // for logs is 5 in slot 1.
    for (const auto& holder : world.inventory->InventoryHolders())
        if (!holder->HasItem())
            holder->SetItem(world.Make("Pistol"));
    // A partial add still ends in "ok" after the note, while an add that places nothing is an
    // error. The empty hotbar does not count as room.
    EXPECT_EQ(run("give Log 20"), (Row{"only 5 of 20 fit", "ok"}));
    EXPECT_EQ(run("give Pistol 1"), (Row{"error: there is no room for 'Pistol' in the inventory"}));
}

} // namespace
