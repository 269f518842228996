/*
 * Checks the anvil's repair cycle with a player's inventory beside it. Putting a worn craftable
 * item in the input slot fills RequiredItems; Repairing.TryStart then needs enough materials and a
 * free result slot. As the world is stepped the repair advances, and on its last step the item
 * moves to the result slot and the materials leave the inventory. Further tests cover what the
 * panel displays and how slots are saved and restored per anvil.
 */
#include "CraftingWorld.h"
#include "crafting/AnvilGUI.h"
#include "persistence/SaveStore.h"
#include "persistence/SettingsStore.h"

#include <gtest/gtest.h>

using namespace vh;
using namespace vh::test;

namespace
{

// An anvil beside the player's inventory, and a worn item on it.
class AnvilTest : public ::testing::Test
{
protected:
    AnvilTest()
    {
        world.AddPlayer();
        anvil = world.AddAnvil("Anvil - 1");
        world.Step();
    }

    // Puts a newly made item with the given current durability in the input slot. The default is
    // carried over, because wear is judged against it.
    void PutWorn(const std::string& item, float durability)
    {
        auto worn = world.Make(item);
        ItemProperty::Value* d = worn->GetPropertyValue("Durability");
        d->SetValue(ItemProperty::Type::Float, ItemProperty::Float(durability, d->m_Float.Default()));
        // Comes after the durability change, so the item is already worn when the anvil receives
        // it.
        anvil->InputHolder->SetItem(worn);
    }

    // Renders each requirement as "Name needs/has", so "Stone 3/2" means three needed and two
    // held.
    std::vector<std::string> Needs() const
    {
        std::vector<std::string> out;
        for (const Anvil::RequiredItem& r : anvil->RequiredItems)
            out.push_back(r.Name + " " + std::to_string(r.Needs) + "/" + std::to_string(r.Has));
        return out;
    }

    CraftingWorld world;
    Anvil* anvil = nullptr;
};

TEST_F(AnvilTest, AWornItemNeedsItsShareOfTheRecipe)
{
    world.inventoryContainer->TryAddItem("Stone", 2);
    PutWorn("Stone Hatchet", 35.f);
    EXPECT_TRUE(anvil->InputItemReadyForRepair.Get());
    EXPECT_EQ(Needs(), (std::vector<std::string>{"Log 2/0", "Stone 3/2"}));
    // The inventory's counts follow as it changes.
    world.inventoryContainer->TryAddItem("Log", 4);
    EXPECT_EQ(Needs(), (std::vector<std::string>{"Log 2/4", "Stone 3/2"}));
    // Four logs cover the 2 needed, but one short material is enough to refuse the start.
    EXPECT_FALSE(anvil->Repairing.TryStart());
    EXPECT_EQ(anvil->WhyNotRepairing(), "not enough Stone: needs 3, has 2");
}

TEST_F(AnvilTest, OnlyAWornCraftableItemIsReady)
{
    struct Case
    {
        const char* item;
        float durability; // < 0: left as made
        bool ready;
    };
    const Case cases[] = {
        {"Stone Hatchet", -1.f, false},                        // full
        {"Stone Hatchet", 70.f, false},                        // above its default
        {"Stone Hatchet", 59.9f, true}, {"Relic", 5.f, false}, // not craftable
        {"Broken Thing", -1.f, false},                         // a default of 0 is never worn
        {"Log", -1.f, false},                                  // no durability at all
    };
    for (const Case& c : cases)
    {
        if (c.durability < 0.f)
            anvil->InputHolder->SetItem(world.Make(c.item));
        else
            PutWorn(c.item, c.durability);
        EXPECT_EQ(anvil->InputItemReadyForRepair.Get(), c.ready) << c.item << " at " << c.durability;
    }
}

TEST_F(AnvilTest, ARepairTakesItsTimeThenMovesTheItemAndTakesTheMaterials)
{
    world.inventoryContainer->TryAddItem("Metal Fragment", 12);
    PutWorn("Sword", 25.f);
    EXPECT_EQ(Needs(), (std::vector<std::string>{"Metal Fragment 5/12"}));
    ASSERT_TRUE(anvil->Repairing.TryStart());
    // One step per missing point of durability: 100 - 25 = 75.
    EXPECT_EQ(anvil->RequiredSteps(), 75);
    // Seventy-five steps in 7.5 seconds are 0.1 seconds each, so 7.45 seconds complete 74 and the
    // further 0.1 passes the end.
    world.Advance(7.45f);
    EXPECT_TRUE(anvil->Repairing.Active());
    EXPECT_NEAR(anvil->RepairProgress.Get(), 74.f / 75.f, 0.02f);
    // Materials are still untouched just before the end; they are taken on completion, 12 - 5 = 7.
    EXPECT_EQ(world.inventoryContainer->GetItemCount("Metal Fragment"), 12);
    world.Advance(0.1f);
    EXPECT_FALSE(anvil->Repairing.Active());
    EXPECT_FALSE(anvil->InputHolder->HasItem());
    EXPECT_FLOAT_EQ(InventoryWorld::Current(*anvil->ResultHolder, "Durability"), 100.f);
    EXPECT_EQ(world.inventoryContainer->GetItemCount("Metal Fragment"), 7);
    EXPECT_FLOAT_EQ(anvil->RepairProgress.Get(), 0.f);
}

TEST_F(AnvilTest, ARepairStopsWhenItsMaterialsOrItsItemGo)
{
    world.inventoryContainer->TryAddItem("Metal Fragment", 6);
    PutWorn("Sword", 25.f);
    ASSERT_TRUE(anvil->Repairing.TryStart());
    world.Advance(2.f);
    // Leaves 4 of the 5 fragments needed, which ends the repair without touching the item's
    // durability.
    world.inventoryContainer->RemoveItems("Metal Fragment", 2);
    EXPECT_FALSE(anvil->Repairing.Active());
    EXPECT_FLOAT_EQ(anvil->RepairProgress.Get(), 0.f);
    EXPECT_FLOAT_EQ(InventoryWorld::Current(*anvil->InputHolder, "Durability"), 25.f);

    // Another worn item put in while a repair runs ends that repair, even though it is ready too.
    world.inventoryContainer->TryAddItem("Metal Fragment", 10);
    ASSERT_TRUE(anvil->Repairing.TryStart());
    world.Advance(1.f);
    PutWorn("Sword", 50.f);
    EXPECT_FALSE(anvil->Repairing.Active());
    EXPECT_TRUE(anvil->InputItemReadyForRepair.Get());
    // Longer than a full repair from 25 would take, so a repair that was still running would show
    // up here. All 4 + 10 fragments remain.
    world.Advance(8.f);
    EXPECT_FALSE(anvil->ResultHolder->HasItem());
    EXPECT_EQ(world.inventoryContainer->GetItemCount("Metal Fragment"), 14);
}

TEST_F(AnvilTest, ARepairFinishesOnItsStepsAtAnyFrameRate)
{
    // The frame times range from far below one 0.1-second step to more than three steps at once.
    for (float frame : {1.f / 144.f, 1.f / 45.f, 0.2f, 1.f / 3.f})
    {
        world.inventoryContainer->TryAddItem("Metal Fragment", 5);
        // The previous pass left its finished sword here, and a taken result slot would block the
        // next start.
        anvil->ResultHolder->SetItem(nullptr);
        PutWorn("Sword", 25.f);
        ASSERT_TRUE(anvil->Repairing.TryStart());
        double took = 0.0;
        while (anvil->Repairing.Active() && took < 20.0)
        {
            world.GetEngine().Step(frame);
            took += frame;
        }
        // A repair may not end early, and at worst one frame late, as the end is noticed on a
        // frame. The 1e-4 allows for rounding in the summed time.
        EXPECT_GE(took, 7.5 - 1e-4) << frame;
        EXPECT_LT(took, 7.5 + frame + 1e-4) << frame;
        EXPECT_TRUE(anvil->ResultHolder->HasItem()) << frame;
    }
}

// A choice of ours: the finished item needs the result slot, so nothing starts while it is taken.
TEST_F(AnvilTest, NoRepairStartsWhileTheResultSlotHoldsAnItem)
{
    // Ample fragments, so that the taken slot is the reason for the refusal.
    world.inventoryContainer->TryAddItem("Metal Fragment", 20);
    anvil->ResultHolder->SetItem(world.Make("Log", 3));
    PutWorn("Sword", 90.f);
    EXPECT_FALSE(anvil->Repairing.TryStart());
    EXPECT_EQ(anvil->WhyNotRepairing(), "the result slot holds 'Log'");
    anvil->ResultHolder->SetItem(nullptr);
    EXPECT_TRUE(anvil->Repairing.TryStart());
}

TEST_F(AnvilTest, ThePanelListsWhatTheRepairNeedsInItsColours)
{
    engine::GameObject* panel = world.Build(R"({"name": "Anvil Panel", "components": [{"type": "AnvilGUI"}]})");
    world.Step();
    auto* gui = panel->GetComponent<AnvilGUI>();
    EXPECT_EQ(gui->m_EnoughHex, "#FFEB04");
    EXPECT_EQ(gui->m_NotEnoughHex, "#FF0000");
    EXPECT_EQ(gui->RequiredItemsText(nullptr), "Place an item here");
    EXPECT_EQ(gui->RequiredItemsText(anvil), "Place an item here");
    anvil->InputHolder->SetItem(world.Make("Sword"));
    EXPECT_EQ(gui->RequiredItemsText(anvil), "This item doesn't\nrequire repairing");
    world.inventoryContainer->TryAddItem("Log", 5);
    PutWorn("Stone Hatchet", 35.f);
    // Five logs cover the 2 needed and get the enough colour; no stone is held, so Stone gets the
    // other.
    EXPECT_EQ(gui->RequiredItemsText(anvil),
              "Requires: \n<color=#FFEB04>Log x 2</color> \n<color=#FF0000>Stone x 3</color> \n");
    // The language is looked up when the text is asked for, so the existing panel follows the
    // change.
    SettingsStore::Get().SetString("Language", "TURKISH");
    anvil->InputHolder->SetItem(nullptr);
    EXPECT_EQ(gui->RequiredItemsText(anvil), "Buraya eşya koy");
}

TEST_F(AnvilTest, TwoAnvilsKeepTheirOwnSlotsAcrossARestart)
{
    Anvil* second = world.AddAnvil("Anvil - 2");
    world.Step();
    PutWorn("Sword", 40.f);
    second->ResultHolder->SetItem(world.Make("Stone Hatchet"));
    anvil->SaveGame();
    second->SaveGame();
    // Reopened hands out what was committed, so pending writes must be flushed before it is
    // called.
    SaveStore::Get().Flush();
    const platform::MemoryKeyValueStore committed = world.save->Reopened();
    CraftingWorld after(MakeCraftingDatabase(), &committed);
    after.AddPlayer();
    // The same names as before tie each anvil to its saved slots.
    Anvil* first = after.AddAnvil("Anvil - 1");
    Anvil* other = after.AddAnvil("Anvil - 2");
    after.Step();
    EXPECT_FLOAT_EQ(InventoryWorld::Current(*first->InputHolder, "Durability"), 40.f);
    EXPECT_FALSE(first->ResultHolder->HasItem());
    EXPECT_FALSE(other->InputHolder->HasItem());
    EXPECT_EQ(InventoryWorld::Shown(*other->ResultHolder), "Stone Hatchet 1");
}

} // namespace
