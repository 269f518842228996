/*
 * Exercises lootable containers in a simulated scene: how they fill, open in the loot panel, move
 * their lid, save, expire and refill, and how the panel empties them into the inventory.
 * Containers are built from JSON, the player interacts with them, and the test advances the clock
 * before looking at the slots. An interaction changes the inventory's state and hands the
 * container's slots to the panel through the opener. Because the inventory refuses state changes
 * that follow each other within half a second, tests must let time pass between opening and
 * closing.
 */
#include "world/LootObject.h"

#include "core/AIEventHandler.h"
#include "persistence/SaveStore.h"
#include "platform/minimap/MinimapMarker.h"
#include "world/LootContainerOpener.h"
#include "world/LootObjectJoint.h"
#include "world/LootOnDeath.h"
#include "world/WorldTestWorld.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

// Replaces the current value of a property on this one item and carries its default over
// unchanged, so a worn item can be told from a new one. The item must have the property, since the
// pointer is used unchecked. An Int property drops the fraction of the value; other types are
// written as Float.
void SetCurrent(const std::shared_ptr<SavableItem>& item, const std::string& property, float value)
{
    ItemProperty::Value* v = item->GetPropertyValue(property);
    if (v->m_Type == ItemProperty::Type::Int)
        v->SetValue(ItemProperty::Type::Int, ItemProperty::Int(static_cast<int>(value), v->m_Int.Default()));
    else
        v->SetValue(ItemProperty::Type::Float, ItemProperty::Float(value, v->m_Float.Default()));
}

// The world's scene with the loot panel: a "Loot" collection and its opener.
class LootWorld : public WorldTestWorld
{
public:
    // A test passes committedSave to start a second world on what a first one saved. The text in
    // controllerFields is added to the player's controller and, like a container's fields, starts
    // with a comma.
    explicit LootWorld(const platform::MemoryKeyValueStore* committedSave = nullptr,
                       const std::string& controllerFields = "")
        : WorldTestWorld(MakeWorldDatabase(), committedSave)
    {
        lootContainer = AddContainer("Loot", 700, 300, 4);
        AddPlayer(controllerFields);
        opener = Create("LootPanel")->AddComponent<LootContainerOpener>();
        // Past the inventory's half second between state changes.
        Advance(1.f);
    }

    // A container named `name` with a lid; `fields` are added to the LootObject's (each starting with a
    // comma).
    LootObject* Container(const std::string& name, const std::string& fields)
    {
        engine::GameObject* go = Build(R"({"name": ")" + name + R"(", "components": [{"type": "LootObject",
            "m_Cover": "Lid")" + fields +
                                       R"(}], "children": [{"name": "Lid"}]})");
        // Steps the scene before returning, so callers can look at the slots straight away. The
        // result is null when the object could not be built.
        Step();
        return go ? go->GetComponent<LootObject>() : nullptr;
    }

    // Declaring Shown here hides the inherited overloads of that name, hence the qualified call.
    // Tests that look at a single slot name WorldTestWorld::Shown for the same reason.
    std::vector<std::string> Shown(const LootObject& loot) const { return InventoryWorld::Shown(loot.ItemHolders); }

    ItemContainer* lootContainer = nullptr;
    LootContainerOpener* opener = nullptr;
};

// The middle entry names an item the database does not have. Its slot stays empty and the pistol
// keeps the third position instead of moving up; with four slots that reads Log 7, empty, Pistol
// 1, empty. An entry without a stack size gives one item.
const std::string kCrate = R"(, "m_Capacity": 4, "m_InitialItems": [
    {"m_CustomName": "Log", "m_StackSize": 7}, {"m_CustomName": "No Such Thing"},
    {"m_CustomName": "Pistol"}])";

TEST(LootObjectFill, EachKindStartsAsItShould)
{
    // The flags decide whether the initial items are used. Death loot starts without any slots
    // despite its capacity of 4, both storage kinds start with four empty slots, and plain crates
    // and airdrops take the listed items.
    struct Case
    {
        const char* flags;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{R"(, "isDeathLoot": true)", {}}, Case{R"(, "Storage": true)", {"", "", "", ""}},
                          Case{R"(, "StorageSave": true)", {"", "", "", ""}}, Case{"", {"Log 7", "", "Pistol 1", ""}},
                          Case{R"(, "isAirdrop": true)", {"Log 7", "", "Pistol 1", ""}}})
    {
        // Each case gets a new world, so no container or save carries over.
        LootWorld world;
        LootObject* loot = world.Container("Box", kCrate + c.flags);
        ASSERT_TRUE(loot) << c.flags;
        EXPECT_EQ(world.Shown(*loot), c.expected) << c.flags;
    }
}

TEST(LootObjectOpen, OpensInTheLootPanelOnlyFromAClosedInventory)
{
    LootWorld world;
    LootObject* crate = world.Container("Crate", kCrate);
    crate->OnInteract(*world.player);
    EXPECT_TRUE(world.inventory->State.Is(ET::InventoryState::Loot));
    EXPECT_EQ(world.opener->m_CurLootObject.Get(), crate);
    // The panel works on the crate's own slots, so what is taken out in the panel is gone from the
    // crate.
    EXPECT_EQ(world.lootContainer->ItemHolders(), crate->ItemHolders);

    LootObject* other = world.Container("Other", kCrate);
    // Waits out the half second between state changes, so that the refusal below can come from the
    // open inventory alone.
    world.Advance(1.f);
    other->OnInteract(*world.player);
    EXPECT_EQ(world.opener->m_CurLootObject.Get(), crate) << "the inventory is open";

    world.inventory->SetState.Try(ET::InventoryState::Closed);
    // At 0.2 s after closing, the inventory is closed but still refuses a new state. The opener
    // must not switch to the other container when that happens, which the last check of this test
    // confirms.
    world.Advance(0.2f);
    other->OnInteract(*world.player);
    EXPECT_TRUE(world.inventory->IsClosed()) << "the state change within 0.5 s is refused";
    // The delay is over by now, which leaves the disabled component as the reason for the refusal.
    world.Advance(1.f);
    other->SetEnabled(false);
    other->OnInteract(*world.player);
    EXPECT_TRUE(world.inventory->IsClosed()) << "a disabled container is not opened";
    EXPECT_EQ(world.opener->m_CurLootObject.Get(), crate);
}

TEST(LootObjectLid, OpensToWithinADegreeOfSixtyAndClosesWhenTheInventoryCloses)
{
    LootWorld world;
    LootObject* box = world.Container("Storage - 3", R"(, "StorageSave": true)");
    // Counted before the first opening. The box may add one listener, and the second opening below
    // must not add another, or each close would be handled twice.
    const std::size_t listeners = world.inventory->State.ChangeListenerCount();
    box->OnInteract(*world.player);
    world.Advance(3.f);
    EXPECT_FALSE(box->CoverMoving());
    // The lid stops once it is within a degree of its target, so the test accepts a range instead
    // of exactly 60.
    EXPECT_GT(box->m_CurrentRotation, 59.f);
    EXPECT_LE(box->m_CurrentRotation, 60.f);
    EXPECT_NEAR(box->m_Cover->LocalEulerAngles().x, box->m_CurrentRotation, 1e-3f);

    // The box is not told directly: closing the inventory reaches it through the state listener it
    // added when it was opened.
    world.inventory->SetState.Try(ET::InventoryState::Closed);
    world.Advance(3.f);
    EXPECT_LT(box->m_CurrentRotation, 1.f);
    // Opened again: still one listener, and a close started mid-way wins over the opening.
    box->OnInteract(*world.player);
    EXPECT_EQ(world.inventory->State.ChangeListenerCount(), listeners + 1);
    // After 0.1 s the lid is still on its way up. The closing movement has to replace the running
    // one, otherwise both would keep turning the same lid.
    world.Advance(0.1f);
    box->StartCover(false);
    world.Advance(3.f);
    EXPECT_FALSE(box->CoverMoving());
    EXPECT_LT(box->m_CurrentRotation, 1.f);
}

TEST(LootObjectSave, StorageBoxesKeepTheirOwnWearRoundsAndFillAcrossARestart)
{
    // Declared outside the block so that it outlives the first world and can seed the second.
    platform::MemoryKeyValueStore committed;
    {
        LootWorld world;
        // Save keys are built from the object's name, a fixed word and the slot index, as in
        // "Storage - 1Storage_2". Boxes therefore need distinct names, and a box must keep its
        // name to find its contents again.
        LootObject* first = world.Container("Storage - 1", R"(, "StorageSave": true)");
        LootObject* second = world.Container("Storage - 2", R"(, "StorageSave": true)");
        auto pistol = world.Make("Pistol");
        SetCurrent(pistol, "Durability", 40.f);
        SetCurrent(pistol, "Ammo", 3.f);
        first->ItemHolders[0]->SetItem(pistol);
        first->ItemHolders[2]->SetItem(world.Make("Log", 150));
        // Both boxes hold a pistol in slot 0 with different wear, 40 and 75, so values stored per
        // item name or per slot alone would show up as a mix.
        auto other = world.Make("Pistol");
        SetCurrent(other, "Durability", 75.f);
        second->ItemHolders[0]->SetItem(other);
        auto bottle = world.Make("Refillable Bottle");
        SetCurrent(bottle, "Container Amount", 0.2f);
        second->ItemHolders[1]->SetItem(bottle);
        first->SaveGame();
        second->SaveGame();
        // Emptied after a save: no keys after the next one.
        first->ItemHolders[2]->SetItem(nullptr);
        // A save has to remove the name and the amount of a slot that is now empty. Left behind,
        // they would bring the 150 logs back at the next start.
        first->SaveGame();
        EXPECT_FALSE(world.save->HasKey("Storage - 1Storage_2"));
        EXPECT_FALSE(world.save->HasKey("Storage - 1StorageAmount_2"));
        EXPECT_EQ(world.save->GetString("Storage - 2Storage_1"), "Refillable Bottle");
        // Pending writes are flushed before the store is reopened, as the second world sees only
        // what was committed.
        SaveStore::Get().Flush();
        committed = world.save->Reopened();
    }
    LootWorld world(&committed);
    LootObject* first = world.Container("Storage - 1", R"(, "StorageSave": true)");
    LootObject* second = world.Container("Storage - 2", R"(, "StorageSave": true)");
    // No capacity is given, so the box has the default eight slots. The emptied third slot stays
    // empty after loading.
    EXPECT_EQ(world.Shown(*first), (std::vector<std::string>{"Pistol 1", "", "", "", "", "", "", ""}));
    EXPECT_FLOAT_EQ(WorldTestWorld::Current(*first->ItemHolders[0], "Durability"), 40.f);
    EXPECT_FLOAT_EQ(WorldTestWorld::Current(*first->ItemHolders[0], "Ammo"), 3.f);
    EXPECT_FLOAT_EQ(WorldTestWorld::Current(*second->ItemHolders[0], "Durability"), 75.f);
    // This pistol's rounds were never changed, so it comes back with 5, not with the 3 of the
    // pistol in the other box.
    EXPECT_FLOAT_EQ(WorldTestWorld::Current(*second->ItemHolders[0], "Ammo"), 5.f);
    EXPECT_NEAR(WorldTestWorld::Current(*second->ItemHolders[1], "Container Amount"), 0.2f, 1e-6f);
}

TEST(LootObjectSave, OnlyStorageBoxesWriteAndAnUnknownNameLeavesItsSlotEmpty)
{
    LootWorld world;
    // Written before the box exists, because it reads its slots when it starts. The unknown name
    // in slot 0 must neither stop the loading nor shift the logs out of slot 1.
    world.save->SetString("Storage - 5Storage_0", "Retired Item");
    world.save->SetInt("Storage - 5StorageAmount_0", 3);
    world.save->SetString("Storage - 5Storage_1", "Log");
    world.save->SetInt("Storage - 5StorageAmount_1", 12);
    LootObject* box = world.Container("Storage - 5", R"(, "StorageSave": true, "m_Capacity": 2)");
    EXPECT_EQ(world.Shown(*box), (std::vector<std::string>{"", "Log 12"}));
    LootObject* crate = world.Container("Crate", kCrate);
    // The crate has logs in slot 0, so a save without the StorageSave check would have written
    // this key.
    crate->SaveGame();
    EXPECT_FALSE(world.save->HasKey("CrateStorage_0"));
}

TEST(LootObjectTimers, ASupplyCrateLeavesTheMapWhenOpenedAndTheWorldTwoMinutesAfterItsFirstOpening)
{
    LootWorld world;
    LootObject* crate = world.Container("Supply", kCrate + R"(, "isAirdrop": true)");
    // A Ref turns false once its object is destroyed, whereas the raw crate pointer must not be
    // used after that.
    engine::Ref<engine::GameObject> object(&crate->GetGameObject());
    engine::Ref<platform::MinimapMarker> marker(crate->GetGameObject().AddComponent<platform::MinimapMarker>());
    crate->OnInteract(*world.player);
    EXPECT_TRUE(marker->Removed()) << "off the map once opened";
    world.Advance(60.f);
    world.inventory->SetState.Try(ET::InventoryState::Closed);
    world.Advance(1.f);
    crate->OnInteract(*world.player);
    // The clock starts at the first opening and the second one does not restart it: 60 + 1 + 58.5
    // puts this at 119.5 s, just before the end. One second later the time is up, but the removal
    // waits for the panel to close.
    world.Advance(58.5f);
    EXPECT_TRUE(object);
    world.Advance(1.f);
    EXPECT_TRUE(object) << "its time is up, but the panel shows it";
    world.inventory->SetState.Try(ET::InventoryState::Closed);
    world.Advance(0.1f);
    EXPECT_FALSE(object) << "gone once the panel closes";
}

TEST(LootObjectTimers, ASupplyCrateWhosePanelClosedGoesAtTwoMinutes)
{
    LootWorld world;
    LootObject* crate = world.Container("Supply", kCrate + R"(, "isAirdrop": true)");
    engine::Ref<engine::GameObject> object(&crate->GetGameObject());
    crate->OnInteract(*world.player);
    // Lets the half second pass so that the close is accepted, and leaves 119 of the 120 seconds.
    // The next two advances then reach 119.5 s and 120.5 s, on either side of the limit.
    world.Advance(1.f);
    world.inventory->SetState.Try(ET::InventoryState::Closed);
    EXPECT_NEAR(crate->AirdropSecondsLeft(), 119.f, 0.1f);
    world.Advance(118.5f);
    EXPECT_TRUE(object);
    world.Advance(1.f);
    EXPECT_FALSE(object);
}

TEST(LootObjectTimers, RespawnedLootIsNewAndThePanelShowingItFollows)
{
    LootWorld world;
    LootObject* crate = world.Container("Crate", kCrate);
    crate->OnInteract(*world.player);
    crate->ItemHolders[0]->SetItem(nullptr);
    // Keeps the old slots for comparison. A respawn makes new slots instead of refilling these, so
    // whoever shows them has to be handed the new ones, as the last check asks of the panel.
    const auto old = crate->ItemHolders;
    crate->StartRoutine(crate->RespawnLoot());
    // The routine waits about a second: nothing has changed at 0.9 s, and the new loot is there at
    // 1.1 s.
    world.Advance(0.9f);
    EXPECT_EQ(crate->ItemHolders, old);
    world.Advance(0.2f);
    EXPECT_NE(crate->ItemHolders, old);
    EXPECT_EQ(world.Shown(*crate), (std::vector<std::string>{"Log 7", "", "Pistol 1", ""}));
    EXPECT_EQ(world.lootContainer->ItemHolders(), crate->ItemHolders);
}

// ----- taking everything -----

class LootAllTest : public ::testing::Test
{
protected:
    LootObject* Open(LootWorld& world, std::vector<std::shared_ptr<SavableItem>> items)
    {
        // A Storage container starts empty, so the slots hold exactly the items given, in their
        // order. There are eight slots and the loop does not check, so pass at most eight items.
        LootObject* loot = world.Container("Bag", R"(, "Storage": true, "m_Capacity": 8)");
        for (std::size_t i = 0; i < items.size(); ++i)
            loot->ItemHolders[i]->SetItem(std::move(items[i]));
        loot->OnInteract(*world.player);
        return loot;
    }
};

TEST_F(LootAllTest, AnItemStackedInKeepsItsOwnValues)
{
    LootWorld world;
    // The 10 looted bullets join this stack and make 40. The other three items find nothing to
    // stack on and take slots 1 to 3 in loot order, each with the value set on it here.
    world.InventorySlot(0).SetItem(world.Make("Pistol Bullet", 30));
    auto helmet = world.Make("Helmet");
    SetCurrent(helmet, "Durability", 4.f);
    auto pistol = world.Make("Pistol");
    SetCurrent(pistol, "Ammo", 2.f);
    auto bottle = world.Make("Refillable Bottle");
    SetCurrent(bottle, "Container Amount", 0.1f);
    LootObject* loot = Open(world, {helmet, pistol, bottle, world.Make("Pistol Bullet", 10)});
    world.opener->LootAll(*world.inventory);
    EXPECT_EQ(world.Shown(*loot), (std::vector<std::string>(8, "")));
    EXPECT_EQ(WorldTestWorld::Shown(world.InventorySlot(0)), "Pistol Bullet 40");
    EXPECT_FLOAT_EQ(WorldTestWorld::Current(world.InventorySlot(1), "Durability"), 4.f);
    EXPECT_FLOAT_EQ(WorldTestWorld::Current(world.InventorySlot(2), "Ammo"), 2.f);
    EXPECT_NEAR(WorldTestWorld::Current(world.InventorySlot(3), "Container Amount"), 0.1f, 1e-6f);
}

TEST_F(LootAllTest, AnEmptyFirstSlotTakesTheLootItemItself)
{
    LootWorld world;
    auto helmet = world.Make("Helmet");
    LootObject* loot = Open(world, {helmet});
    world.opener->LootAll();
    // Compares the item itself, not its name: it is moved into the empty slot rather than copied.
    EXPECT_EQ(world.InventorySlot(0).CurrentItem(), helmet);
    EXPECT_FALSE(loot->ItemHolders[0]->HasItem());
}

TEST_F(LootAllTest, TwentyThreeOccupiedSlotsLetOneLootSlotInAndTwentyFourNone)
{
    // The inventory has 24 slots and helmets do not take the looted items in. With 23 occupied,
    // the logs get the last free slot and the rest stays behind.
    for (int occupied : {23, 24})
    {
        LootWorld world;
        for (int i = 0; i < occupied; ++i)
            world.InventorySlot(static_cast<std::size_t>(i)).SetItem(world.Make("Helmet"));
        LootObject* loot = Open(world, {world.Make("Log", 5), world.Make("Stone", 5), world.Make("Cloth", 5)});
        world.opener->LootAll();
        const std::vector<std::string> expected =
            occupied == 23 ? std::vector<std::string>{"", "Stone 5", "Cloth 5", "", "", "", "", ""}
                           : std::vector<std::string>{"Log 5", "Stone 5", "Cloth 5", "", "", "", "", ""};
        EXPECT_EQ(world.Shown(*loot), expected) << occupied;
    }
}

TEST_F(LootAllTest, WhatTheStackingPathCannotPlaceStaysInTheLootSlot)
{
    // Ten slots, one with 196 logs and nine with helmets, leave room for 4 more logs, as a stack
    // ends at 200. Of the 10 looted, 6 must remain in the bag and not be lost.
    LootWorld world(nullptr, R"(, "m_InventorySize": 10)");
    world.InventorySlot(0).SetItem(world.Make("Log", 196));
    for (std::size_t i = 1; i < 10; ++i)
        world.InventorySlot(i).SetItem(world.Make("Helmet"));
    LootObject* loot = Open(world, {world.Make("Log", 10)});
    world.opener->LootAll();
    EXPECT_EQ(WorldTestWorld::Shown(world.InventorySlot(0)), "Log 200");
    EXPECT_EQ(WorldTestWorld::Shown(*loot->ItemHolders[0]), "Log 6");
}

TEST_F(LootAllTest, NothingMovesWithoutAShownContainerOrWithADisabledController)
{
    LootWorld world;
    // Called before any container was opened, so there is nothing to take from and the call must
    // simply return.
    world.opener->LootAll();
    LootObject* loot = Open(world, {world.Make("Log", 5)});
    world.inventory->SetEnabled(false);
    world.opener->LootAll(*world.inventory);
    EXPECT_EQ(WorldTestWorld::Shown(*loot->ItemHolders[0]), "Log 5");
}

// ----- carcasses -----

TEST(LootOnDeathTest, ACarcassOpensOnlyOnceItsCreatureIsDeadAndThroughItsParts)
{
    // LootOnDeath keeps the container and the joints on the creature's parts disabled while it
    // lives and enables them when the death event is sent.
    LootWorld world;
    engine::GameObject* boar = world.Build(R"({"name": "Boar", "components": [
        {"type": "AIEventHandler"}, {"type": "LootOnDeath"},
        {"type": "LootObject", "m_Capacity": 2,
         "m_InitialItems": [{"m_CustomName": "Log", "m_StackSize": 3}]}],
        "children": [{"name": "Leg", "components": [{"type": "LootObjectJoint"}]}]})");
    ASSERT_TRUE(boar);
    world.Step();
    auto* container = boar->GetComponent<LootObject>();
    auto* joint = boar->GetTransform().Find("Leg")->GetGameObject().GetComponent<LootObjectJoint>();
    EXPECT_FALSE(container->Enabled());
    EXPECT_FALSE(joint->Enabled());
    EXPECT_FLOAT_EQ(joint->Health(), 100.f);
    container->OnInteract(*world.player);
    EXPECT_TRUE(world.inventory->IsClosed());

    boar->GetComponent<AIEventHandler>()->Death.Send();
    EXPECT_TRUE(container->Enabled());
    EXPECT_TRUE(joint->Enabled());
    // The leg has no loot of its own and passes the interaction on, so the panel shows the body's
    // container.
    joint->OnInteract(*world.player);
    EXPECT_TRUE(world.inventory->State.Is(ET::InventoryState::Loot));
    EXPECT_EQ(world.opener->m_CurLootObject.Get(), container);
}

} // namespace
} // namespace vh::test
