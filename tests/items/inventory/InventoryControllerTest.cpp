/*
 * Checks the player's inventory controller from its creation to a restart from a save. The first
 * group covers binding holders to the interface's containers, adding and removing items, the open
 * and closed states, and the wear of equipment when health drops. The second covers the starter
 * kit, which depends on whether the save has the "Saved" key. The last writes slots to the
 * key-value store, starts a second world on the committed data and compares the slots. Anything a
 * new player should find at the start, be it a database, a store or a key, has to be in place
 * before AddPlayer.
 */
#include "InventoryWorld.h"
#include "core/HealthEventData.h"
#include "engine/ui/EventSystem.h"
#include "items/ItemNames.h"
#include "items/inventory/StartupItems.h"
#include "persistence/SaveStore.h"

#include <gtest/gtest.h>

using namespace vh;
using namespace vh::test;
using Row = std::vector<std::string>;

namespace
{

// The player is added without a frame being stepped, so a test sees the inventory just as creation
// leaves it.
class InventoryControllerTest : public ::testing::Test
{
protected:
    InventoryControllerTest() { world.AddPlayer(); }

    InventoryWorld world;
};

TEST_F(InventoryControllerTest, BindsItsHoldersToTheCollectionsWhenCreated)
{
    EXPECT_EQ(world.inventory->InventoryHolders().size(), 24u);
    EXPECT_EQ(world.inventory->HotbarHolders().size(), 6u);
    ASSERT_EQ(world.inventory->GetEquipmentHolders().size(), 3u);
    // Holders are compared by pointer: the container has to show the very same holder objects, in
    // the same order. Equal copies would fail, and a change made through a slot would then not
    // reach the inventory.
    EXPECT_EQ(world.inventoryContainer->ItemHolders(), world.inventory->InventoryHolders());
    EXPECT_EQ(world.hotbarContainer->ItemHolders(), world.inventory->HotbarHolders());
    // Equipment holders follow the order of the equipment list, so index 1 is the torso, while the
    // torso's own container has its holder at index 0.
    EXPECT_EQ(world.torso->ItemHolders().at(0), world.inventory->GetEquipmentHolders()[1]);
    EXPECT_EQ(world.inventoryContainer->Slots().size(), 24u);
    EXPECT_TRUE(world.inventory->IsClosed());
}

TEST(InventoryControllerBinding, AMissingEquipmentCollectionIsLoggedAndItsHolderStaysUnbound)
{
    InventoryWorld world;
    // "Feet" matches no container. Its holder is still created, which gives the count of 2 and
    // leaves "Head" bound at index 0.
    world.AddPlayer(R"(, "m_EquipmentList": ["Head", "Feet"])");
    EXPECT_TRUE(world.ExpectLogged("No GUI collection with the name 'Feet' was found!"));
    ASSERT_EQ(world.inventory->GetEquipmentHolders().size(), 2u);
    EXPECT_EQ(world.head->ItemHolders().at(0), world.inventory->GetEquipmentHolders()[0]);
}

TEST(InventoryControllerBinding, WithoutADatabaseTheInventoryIsDisabledAndAddsNothing)
{
    InventoryWorld world;
    // Both are emptied before AddPlayer, because the controller looks for its database while it is
    // being created.
    world.game->SetItemDatabase(nullptr);
    world.game->m_ItemDatabase.clear();
    world.AddPlayer();
    EXPECT_TRUE(world.ExpectLogged("No ItemDatabase specified, the inventory will be disabled!"));
    EXPECT_FALSE(world.inventory->Enabled());
    // Starts at a value other than 0 to show that a refused call still writes the count.
    int added = 7;
    EXPECT_FALSE(world.inventory->AddItemToCollection("Log", 3, "Inventory", added));
    EXPECT_EQ(added, 0);
}

TEST_F(InventoryControllerTest, AddsToTheNamedCollectionByNameOrId)
{
    struct Case
    {
        const char* label;
        // Picks the overload: true passes `id` and ignores `item`, false passes `item` and ignores
        // `id`.
        bool byId;
        std::string item;
        int id;
        std::string collection;
        bool result;
        int added;
    };
    const Case cases[] = {
        {"by name", false, "Log", 0, "Inventory", true, 15},
        {"by id", true, "", 2, "Hotbar", true, 6}, // id 2 is the pistol; one per slot
        {"unknown item", false, "Gold", 0, "Inventory", false, 0},
        {"unknown id", true, "", 99, "Inventory", false, 0},
    };
    // Each case asks for 15, and the cases share one world. Logs stack to 10, so they fill slot 0
    // and leave 5 in slot 1. Pistols take a slot each, so the six hotbar slots accept 6 of the 15,
    // and the call still returns true: a partial add counts as success.
    for (const Case& c : cases)
    {
        int added = -1;
        const bool result = c.byId ? world.inventory->AddItemToCollection(c.id, 15, c.collection, added)
                                   : world.inventory->AddItemToCollection(c.item, 15, c.collection, added);
        EXPECT_EQ(result, c.result) << c.label;
        EXPECT_EQ(added, c.added) << c.label;
    }
    EXPECT_EQ(InventoryWorld::Shown(world.InventorySlot(0)), "Log 10");
    EXPECT_EQ(InventoryWorld::Shown(world.InventorySlot(1)), "Log 5");
    EXPECT_EQ(InventoryWorld::Shown(world.HotbarSlot(0)), "Pistol 1");
}

TEST_F(InventoryControllerTest, AnUnknownCollectionIsWarnedAboutAndGetsNothing)
{
    int added = -1;
    EXPECT_FALSE(world.inventory->AddItemToCollection("Log", 1, "Backpack", added));
    EXPECT_EQ(added, 0);
    EXPECT_TRUE(world.ExpectLogged("No collection with the name 'Backpack' was found! No item added."));
}

TEST_F(InventoryControllerTest, StateChangesAreAcceptedAtMostOncePerHalfSecond)
{
    std::vector<ET::InventoryState> seen;
    world.inventory->State.AddChangeListener([&](const ET::InventoryState& s) { seen.push_back(s); });
    // Gets the half-second wait out of the way, so that the first request is judged on its own.
    world.Advance(0.6f);

    EXPECT_TRUE(world.inventory->SetState.Try(ET::InventoryState::Normal));
    EXPECT_FALSE(world.gui->IsInventoryClosed()) << "the interface is told";
    world.Advance(0.3f);
    EXPECT_FALSE(world.inventory->SetState.Try(ET::InventoryState::Closed)) << "0.3 s after the last change";
    EXPECT_FALSE(world.inventory->IsClosed());
    world.Advance(0.3f);
    // The refused request 0.3 s earlier did not restart the wait. Had it done so, only 0.3 s would
    // have passed here and this one would be refused too.
    EXPECT_TRUE(world.inventory->SetState.Try(ET::InventoryState::Closed)) << "0.6 s after the last change";
    EXPECT_TRUE(world.gui->IsInventoryClosed());
    // The refused request is absent from the list: listeners hear about accepted changes alone.
    EXPECT_EQ(seen, (std::vector<ET::InventoryState>{ET::InventoryState::Normal, ET::InventoryState::Closed}));
}

TEST_F(InventoryControllerTest, AStateChangeClearsTheSelectedElement)
{
    engine::GameObject* slot = &world.inventoryContainer->Slots()[0]->GetGameObject();
    world.eventSystem->SetSelectedGameObject(slot);
    ASSERT_EQ(world.eventSystem->CurrentSelectedGameObject(), slot);
    world.Advance(0.6f);
    ASSERT_TRUE(world.inventory->SetState.Try(ET::InventoryState::Normal));
    EXPECT_EQ(world.eventSystem->CurrentSelectedGameObject(), nullptr);
}

TEST_F(InventoryControllerTest, ThereIsNoStateFive)
{
    // With the wait already over, the refusal below can come only from the value itself.
    world.Advance(0.6f);
    EXPECT_FALSE(world.inventory->SetState.Try(static_cast<ET::InventoryState>(5)));
    EXPECT_TRUE(world.inventory->IsClosed());
    EXPECT_TRUE(world.ExpectLogged("The inventory has no state 5; it stays as it is."));
    EXPECT_TRUE(world.inventory->SetState.Try(ET::InventoryState::Workbench)) << "a refusal starts no wait";
}

TEST_F(InventoryControllerTest, EveryHitWearsEachWornPieceByOneAndBreaksWhatReachesZero)
{
    world.Equipment(0).SetItem(world.Make("Helmet"));     // durability 10
    world.Equipment(1).SetItem(world.Make("Chestplate")); // durability 1
    // The size of the hit does not matter: 35 damage takes one point from each piece. The helmet
    // goes from 10 to 9, and the chestplate from 1 to 0, which empties its holder.
    world.player->ChangeHealth.Try(HealthEventData(-35.f));
    EXPECT_FLOAT_EQ(InventoryWorld::Current(world.Equipment(0), "Durability"), 9.f);
    EXPECT_FALSE(world.Equipment(1).HasItem()) << "the chestplate broke";
    // Wear lowers the current value and leaves the default alone, so the full durability of 10 can
    // still be read from a worn piece.
    EXPECT_FLOAT_EQ(world.Equipment(0).CurrentItem()->GetPropertyValue("Durability")->m_Float.Default(), 10.f);
}

TEST_F(InventoryControllerTest, HealingAndRefusedDamageWearNothing)
{
    world.Equipment(0).SetItem(world.Make("Helmet"));
    // Three ways to lose no durability: a positive change, a change of zero, and damage that the
    // tryer turns down. The last shows that wear follows an accepted change of health, not the
    // attempt.
    world.player->ChangeHealth.Try(HealthEventData(20.f));
    world.player->ChangeHealth.Try(HealthEventData(0.f));
    world.player->ChangeHealth.SetTryer([](const HealthEventData&) { return false; });
    world.player->ChangeHealth.Try(HealthEventData(-10.f));
    EXPECT_FLOAT_EQ(InventoryWorld::Current(world.Equipment(0), "Durability"), 10.f);
}

TEST_F(InventoryControllerTest, EquipmentChangedIsSentForEveryChangeOfAnEquipmentHolder)
{
    std::vector<std::string> seen;
    // The listener runs after the change, so it reads the new content of the holder, and taking
    // the helmet off shows as an empty text.
    world.inventory->EquipmentChanged.AddListener([&](ItemHolder& h) { seen.push_back(InventoryWorld::Shown(h)); });
    world.Equipment(0).SetItem(world.Make("Helmet"));
    world.player->ChangeHealth.Try(HealthEventData(-1.f));
    world.Equipment(0).SetItem(nullptr);
    world.InventorySlot(0).SetItem(world.Make("Helmet"));
    EXPECT_EQ(seen, (Row{"Helmet 1", "Helmet 1", ""})) << "put on, worn, taken off; the inventory is not equipment";
}

TEST_F(InventoryControllerTest, CountsRemovesAndEmptiesByNameAndInstance)
{
    // The count is 3 + 4 = 7 and leaves out the 9 logs on the hotbar. Removing 5 goes through the
    // slots in order: all 3 from slot 0, then 2 of the 4 in slot 5, which leaves 2.
    world.InventorySlot(0).SetItem(world.Make("Log", 3));
    world.InventorySlot(5).SetItem(world.Make("Log", 4));
    world.HotbarSlot(0).SetItem(world.Make("Log", 9));
    EXPECT_EQ(world.inventory->GetItemCount("Log"), 7) << "the inventory only";
    world.inventory->RemoveItems("Log", 5);
    EXPECT_EQ(InventoryWorld::Shown(world.InventorySlot(0)), "");
    EXPECT_EQ(InventoryWorld::Shown(world.InventorySlot(5)), "Log 2");

    // Kept in a shared pointer so that the raw pointer handed to TryRemoveItem is still valid for
    // the second call, after the slot has let go of the item.
    const std::shared_ptr<SavableItem> pistol = world.Make("Pistol");
    world.HotbarSlot(3).SetItem(world.Make("Pistol"));
    world.HotbarSlot(4).SetItem(pistol);
    EXPECT_TRUE(world.inventory->TryRemoveItem(pistol.get()));
    EXPECT_TRUE(world.HotbarSlot(3).HasItem()) << "another pistol is another instance";
    EXPECT_FALSE(world.HotbarSlot(4).HasItem());
    EXPECT_FALSE(world.inventory->TryRemoveItem(pistol.get()));

    // At this point the hotbar still holds the logs in slot 0 and the other pistol in slot 3, so
    // there is something to empty.
    world.inventory->RemoveItemsFromCollection("Hotbar");
    EXPECT_EQ(InventoryWorld::Shown(world.inventory->HotbarHolders()), Row(6, ""));
    world.inventory->RemoveItemsFromCollection("Saddlebag");
    EXPECT_TRUE(world.ExpectLogged("No container with the name Saddlebag found!"));
}

// ----- the starter kit -----

class StarterKitTest : public ::testing::Test
{
protected:
    static std::shared_ptr<const ItemDatabase> GameDatabase()
    {
        auto database = std::make_shared<ItemDatabase>();
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // function that returns one.
        EXPECT_TRUE(ItemDatabase::LoadDefault(*database));
        return database;
    }
};

TEST_F(StarterKitTest, ANewGameWithAnEmptyListGetsExactlyTheFixedKit)
{
    InventoryWorld world(GameDatabase());
    // The second argument is spliced into the player's component list, hence the leading comma.
    // The kit is handed out within AddPlayer, as the checks follow without a frame being stepped.
    world.AddPlayer("", R"(, {"type": "StartupItems"})");
    EXPECT_EQ(InventoryWorld::Shown(world.inventory->HotbarHolders()),
              (Row{"Metal Hatchet 1", "Metal Pickaxe 1", "Pistol 1", "Iron Spear 1", "Building Plan 1",
                   "Refillable Bottle 1"}));
    // The whole row of 24 is compared, so an extra item in any of the 20 remaining slots would
    // fail the test as well.
    Row inventory(24, "");
    inventory[0] = "Pistol Bullet 30";
    inventory[1] = "Cooked Meat 20";
    inventory[2] = "Water Bottle 10";
    inventory[3] = "Water Bottle 10";
    EXPECT_EQ(InventoryWorld::Shown(world.inventory->InventoryHolders()), inventory);
}

TEST_F(StarterKitTest, TheAuthoredListComesFirst)
{
    InventoryWorld world(GameDatabase());
    world.AddPlayer("", R"(, {"type": "StartupItems", "m_InventoryItems": [{"m_Name": "Log", "m_Count": 250},
                                                                          {"m_Name": "Bandage", "m_Count": 2}]})");
    const Row inventory = InventoryWorld::Shown(world.inventory->InventoryHolders());
    // In the game's database logs stack to 200, so 250 become 200 and 50. The bandages follow, and
    // the fixed kit starts in the fourth slot. Only six slots are compared, which cuts the kit off
    // after its first water bottles.
    EXPECT_EQ((Row(inventory.begin(), inventory.begin() + 6)),
              (Row{"Log 200", "Log 50", "Bandage 2", "Pistol Bullet 30", "Cooked Meat 20", "Water Bottle 10"}));
}

TEST_F(StarterKitTest, AContinuedGameGetsNothingFromTheKit)
{
    InventoryWorld world(GameDatabase());
    // "Saved" marks a continued game and has to be set before AddPlayer, where the kit is handed
    // out. It holds back the authored list too: the 5 logs do not appear.
    world.save->SetInt("Saved", 1);
    world.AddPlayer("", R"(, {"type": "StartupItems", "m_InventoryItems": [{"m_Name": "Log", "m_Count": 5}]})");
    EXPECT_EQ(InventoryWorld::Shown(world.inventory->HotbarHolders()), Row(6, ""));
    EXPECT_EQ(InventoryWorld::Shown(world.inventory->InventoryHolders()), Row(24, ""));
}

TEST(StarterKitContent, AnEntryWithAnUnknownFieldIsBadContent)
{
    InventoryWorld world;
    // The accepted field for the number is m_Count. The unknown m_Amount makes the whole build
    // return null instead of being skipped, so a misspelt field cannot pass unnoticed.
    EXPECT_EQ(world.Build(R"({"name": "Kit", "components": [
        {"type": "StartupItems", "m_InventoryItems": [{"m_Name": "Log", "m_Amount": 5}]}]})"),
              nullptr);
    EXPECT_TRUE(world.LoggedPart("an entry has no field 'm_Amount'"));
}

// ----- save and restore -----

class InventorySaveTest : public ::testing::Test
{
protected:
    // Saves `before`'s holders and starts a second game on what was committed.
    std::unique_ptr<InventoryWorld> Restart(InventoryWorld& before)
    {
        // The order matters: SaveGame writes the keys, Flush commits them, and Reopened yields
        // what was committed. Without the flush the second world would start without the new
        // values.
        before.inventory->SaveGame();
        SaveStore::Get().Flush();
        const platform::MemoryKeyValueStore committed = before.save->Reopened();
        auto after = std::make_unique<InventoryWorld>(MakeInventoryDatabase(), &committed);
        after->AddPlayer();
        return after;
    }

    // Changes the current value and passes the default through unchanged. The holder must contain
    // an item that has this property, since both pointers are used unchecked. For an Int property
    // the float is cut to a whole number, so a fraction such as 0.25 suits Float properties alone.
    static void SetCurrent(ItemHolder& holder, const std::string& property, float value)
    {
        ItemProperty::Value* v = holder.CurrentItem()->GetPropertyValue(property);
        if (v->m_Type == ItemProperty::Type::Int)
            v->SetValue(ItemProperty::Type::Int, ItemProperty::Int(static_cast<int>(value), v->m_Int.Default()));
        else
            v->SetValue(ItemProperty::Type::Float, ItemProperty::Float(value, v->m_Float.Default()));
    }
};

TEST_F(InventorySaveTest, SlotsComeBackWhereTheyWereWithTheirRoundsFillAndWear)
{
    InventoryWorld world;
    world.AddPlayer();
    world.HotbarSlot(2).SetItem(world.Make("Pistol"));
    SetCurrent(world.HotbarSlot(2), "Ammo", 7);
    SetCurrent(world.HotbarSlot(2), "Durability", 42);
    world.InventorySlot(10).SetItem(world.Make("Refillable Bottle"));
    SetCurrent(world.InventorySlot(10), "Container Amount", 0.25f);
    world.InventorySlot(23).SetItem(world.Make("Log", 6));
    world.Equipment(1).SetItem(world.Make("Chestplate"));

    const std::unique_ptr<InventoryWorld> after = Restart(world);
    // The save deletes nothing, and says nothing it does not do.
    EXPECT_FALSE(world.ExpectLogged("Deleted Save"));
    // SaveGame sets this key itself, and the restore depends on it.
    EXPECT_EQ(after->save->GetInt("Saved"), 1);
    EXPECT_EQ(InventoryWorld::Shown(after->HotbarSlot(2)), "Pistol 1");
    EXPECT_FLOAT_EQ(InventoryWorld::Current(after->HotbarSlot(2), "Ammo"), 7.f);
    EXPECT_FLOAT_EQ(InventoryWorld::Current(after->HotbarSlot(2), "Durability"), 42.f);
    EXPECT_FLOAT_EQ(InventoryWorld::Current(after->InventorySlot(10), "Container Amount"), 0.25f);
    EXPECT_EQ(InventoryWorld::Shown(after->InventorySlot(23)), "Log 6");
    EXPECT_EQ(InventoryWorld::Shown(after->Equipment(1)), "Chestplate 1");
    // The bottle in slot 10 and the logs in slot 23 make 2. A higher count would mean that an item
    // was duplicated or restored into the wrong collection.
    int filled = 0;
    for (const auto& holder : after->inventory->InventoryHolders())
        filled += holder->HasItem();
    EXPECT_EQ(filled, 2);
}

TEST_F(InventorySaveTest, ASlotNamingAnItemTheContentNoLongerHasIsKeptUntilTheSlotIsGivenAnItem)
{
    platform::MemoryKeyValueStore earlier("save");
    earlier.SetInt("Saved", 1);
    // A slot is stored as several keys, each a collection prefix, a field suffix and the slot
    // index: the bare prefix holds the item name, Amount the count and Dura the durability.
    // EnvanterEsyalar_3 is thus slot 3 of the inventory.
    earlier.SetString("EnvanterEsyalar_3", "Iron Spear");
    earlier.SetInt("EnvanterEsyalarAmount_3", 1);
    earlier.SetFloat("EnvanterEsyalarDura_3", 120.f);
    earlier.SetString("HotbarEsyalar_0", "Log");
    earlier.SetInt("HotbarEsyalarAmount_0", 4);
    earlier.Flush();

    InventoryWorld world(MakeInventoryDatabase(), &earlier);
    world.AddPlayer();
    EXPECT_TRUE(world.ExpectLogged("Slot record \"EnvanterEsyalar_3\" names the item \"Iron Spear\", which "
                                   "the item database does not know; the slot stays empty and the record is "
                                   "kept until the slot is given an item."));
    EXPECT_FALSE(world.InventorySlot(3).HasItem());
    EXPECT_EQ(InventoryWorld::Shown(world.HotbarSlot(0)), "Log 4");

    // Slot 3 is empty here, yet saving must leave its three keys as they are. This differs from a
    // slot the player emptied, whose keys are removed.
    world.inventory->SaveGame();
    EXPECT_EQ(world.save->GetString("EnvanterEsyalar_3"), "Iron Spear");
    EXPECT_EQ(world.save->GetInt("EnvanterEsyalarAmount_3"), 1);
    EXPECT_FLOAT_EQ(world.save->GetFloat("EnvanterEsyalarDura_3"), 120.f);

    world.InventorySlot(3).SetItem(world.Make("Log", 2));
    world.inventory->SaveGame();
    EXPECT_EQ(world.save->GetString("EnvanterEsyalar_3"), "Log");
    EXPECT_EQ(world.save->GetInt("EnvanterEsyalarAmount_3"), 2);
    // Logs have no durability to store, so the old 120 has to go; left behind, it would stay in
    // the record of a different item.
    EXPECT_FALSE(world.save->HasKey("EnvanterEsyalarDura_3"));
}

TEST_F(InventorySaveTest, AStoredDurabilityOfZeroIsNotAppliedAndTheNextSlotsStillComeBack)
{
    InventoryWorld world;
    world.AddPlayer();
    world.InventorySlot(0).SetItem(world.Make("Pistol"));
    SetCurrent(world.InventorySlot(0), "Durability", 0);
    world.InventorySlot(1).SetItem(world.Make("Log", 3));
    world.Equipment(0).SetItem(world.Make("Helmet"));
    SetCurrent(world.Equipment(0), "Durability", 0);

    const std::unique_ptr<InventoryWorld> after = Restart(world);
    // A stored zero is ignored, so the item keeps the default of its fresh instance: 100 for the
    // pistol and 10 for the helmet. The logs in slot 1 show that the restore carries on past such
    // a record.
    EXPECT_FLOAT_EQ(InventoryWorld::Current(after->InventorySlot(0), "Durability"), 100.f);
    EXPECT_EQ(InventoryWorld::Shown(after->InventorySlot(1)), "Log 3");
    EXPECT_FLOAT_EQ(InventoryWorld::Current(after->Equipment(0), "Durability"), 10.f);
}

TEST_F(InventorySaveTest, AWornPieceComesBackAloneWithItsWear)
{
    InventoryWorld world;
    world.AddPlayer();
    world.Equipment(0).SetItem(world.Make("Helmet"));
    // Two hits take one point each, 10 to 8, whatever their damage, and 8 is the value stored
    // below.
    world.player->ChangeHealth.Try(HealthEventData(-5.f));
    world.player->ChangeHealth.Try(HealthEventData(-5.f));
    world.inventory->SaveGame();
    EXPECT_EQ(world.save->GetString("EquipmentEsyalar_0"), "Helmet");
    EXPECT_FLOAT_EQ(world.save->GetFloat("EquipmentEsyalarDura_0"), 8.f);
    EXPECT_FALSE(world.save->HasKey("EquipmentEsyalarAmount_0")) << "equipment keeps no count";

    const std::unique_ptr<InventoryWorld> after = Restart(world);
    EXPECT_EQ(InventoryWorld::Shown(after->Equipment(0)), "Helmet 1");
    EXPECT_FLOAT_EQ(InventoryWorld::Current(after->Equipment(0), "Durability"), 8.f);
}

TEST_F(InventorySaveTest, ADeathBagKeepsAnOlderSavesCountOfAWornPieceWithinItsStackSize)
{
    InventoryWorld world;
    world.AddPlayer();
    world.Equipment(0).SetItem(world.Make("Helmet"));
    world.inventory->SaveGame();
    // Saving writes no count for equipment, so the key is planted by hand. 1 is an ordinary count,
    // and 2147483647 is the largest 32-bit int; both must come out as 1, the helmet's stack size.
    for (const int count : {1, 2147483647})
    {
        world.save->SetInt("EquipmentEsyalarAmount_0", count);
        const auto bag = world.inventory->DeathRestore(4);
        ASSERT_TRUE(bag[0]->HasItem());
        EXPECT_EQ(bag[0]->CurrentItem()->CurrentInStack(), 1) << count;
    }
}

TEST_F(InventorySaveTest, AnEmptiedSlotLosesItsKeys)
{
    InventoryWorld world;
    world.AddPlayer();
    world.HotbarSlot(1).SetItem(world.Make("Pistol"));
    world.inventory->SaveGame();
    // Makes sure the key existed first; otherwise its absence after the second save would prove
    // nothing.
    ASSERT_TRUE(world.save->HasKey("HotbarEsyalarAmmo_1"));
    world.HotbarSlot(1).SetItem(nullptr);
    world.inventory->SaveGame();
    for (const char* key : {"HotbarEsyalar_1", "HotbarEsyalarAmount_1", "HotbarEsyalarDura_1", "HotbarEsyalarAmmo_1"})
        EXPECT_FALSE(world.save->HasKey(key)) << key;
}

TEST(InventoryRestore, WithoutSavedNothingIsRestored)
{
    platform::MemoryKeyValueStore stored;
    // The slot record is complete and committed, so the missing "Saved" key is the one reason for
    // the slot to stay empty.
    stored.SetString("HotbarEsyalar_0", "Pistol");
    stored.SetInt("HotbarEsyalarAmount_0", 1);
    stored.Flush();
    InventoryWorld world(MakeInventoryDatabase(), &stored);
    world.AddPlayer();
    EXPECT_FALSE(world.HotbarSlot(0).HasItem());
}

TEST(InventoryRestore, AnItemTheDatabaseNoLongerKnowsLeavesItsSlotEmpty)
{
    platform::MemoryKeyValueStore stored;
    stored.SetInt("Saved", 1);
    // The database has no such item. Slot 1 holds a known one, to show that an unknown name costs
    // its own slot and does not end the restore.
    stored.SetString("EnvanterEsyalar_0", "Crossbow");
    stored.SetInt("EnvanterEsyalarAmount_0", 1);
    stored.SetString("EnvanterEsyalar_1", "Log");
    stored.SetInt("EnvanterEsyalarAmount_1", 4);
    stored.Flush();
    InventoryWorld world(MakeInventoryDatabase(), &stored);
    world.AddPlayer();
    EXPECT_FALSE(world.InventorySlot(0).HasItem());
    EXPECT_EQ(InventoryWorld::Shown(world.InventorySlot(1)), "Log 4");
}

} // namespace
