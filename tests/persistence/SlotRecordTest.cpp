/*
 * Checks how one item slot is turned into keys of a key-value store and back. The first part pins
 * the key names for twelve slot families; the rest writes an ItemHolder through a SlotRecord,
 * reads it into another holder and compares item, count and properties. Most of these tests share
 * a fixture with an item database and a memory store, and look both at the restored item and at
 * the raw keys, because stale keys would come back with a later item. Damaged or odd values are
 * put into the store by hand, once through raw SQL in a real file.
 */
#include "PersistenceTestWorld.h"
#include "items/SavableItem.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/store/StoreTestFiles.h"
#include "support/LogCapture.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace vh::test
{
namespace
{

// One row of the key table: the family, owner and index to build a record from, and the keys it
// must give. The label becomes part of the test's name, so it has to be unique and made of letters
// and digits.
struct KeyCase
{
    const char* label;
    // Held by address, so the family object must outlive the registered cases. It is first looked
    // into when the test body runs, not while the table is built.
    const SlotRecordFamily* family;
    const char* owner;
    int index;
    // The order is fixed by the test body, which compares by position; an entry put in the wrong
    // place would be checked against another key.
    std::array<const char*, 5> keys; // name, amount, durability, ammo, container amount
};

class SlotRecordKeys : public testing::TestWithParam<KeyCase>
{
};

TEST_P(SlotRecordKeys, AreTheOwnerTheStemAndTheIndexJoined)
{
    const KeyCase& c = GetParam();
    // The record is built afresh from the three inputs, so the keys can depend on nothing but
    // family, owner and index.
    const SlotRecord record(*c.family, c.owner, c.index);
    EXPECT_EQ(record.NameKey(), c.keys[0]);
    EXPECT_EQ(record.AmountKey(), c.keys[1]);
    EXPECT_EQ(record.DurabilityKey(), c.keys[2]);
    EXPECT_EQ(record.AmmoKey(), c.keys[3]);
    EXPECT_EQ(record.ContainerAmountKey(), c.keys[4]);
}

namespace F = SlotRecordFamilies;
// Stored values are found by these exact strings, so changing a stem or the joining would leave
// values saved earlier unread. The pattern is not even across families. StorageBox with owner
// "Storage - 12" and index 2 names its item under "Storage - 12Storage_2" but its durability under
// "Storage - 12StorageEsyalarDura_2". Inventory leaves its owner out, and single slots such as
// FurnaceFuel leave the index out: index 5 appears in none of its keys. The furnace and campfire
// outputs use the stem part "Loot".
INSTANTIATE_TEST_SUITE_P(
    EveryFamily, SlotRecordKeys,
    testing::Values(
        KeyCase{"Inventory",
                &F::Inventory,
                "ignored",
                23,
                {"EnvanterEsyalar_23", "EnvanterEsyalarAmount_23", "EnvanterEsyalarDura_23", "EnvanterEsyalarAmmo_23",
                 "EnvanterEsyalarContainerAmount_23"}},
        KeyCase{"Hotbar",
                &F::Hotbar,
                "",
                0,
                {"HotbarEsyalar_0", "HotbarEsyalarAmount_0", "HotbarEsyalarDura_0", "HotbarEsyalarAmmo_0",
                 "HotbarEsyalarContainerAmount_0"}},
        KeyCase{"Equipment", &F::Equipment, "", 2, {"EquipmentEsyalar_2", "", "EquipmentEsyalarDura_2", "", ""}},
        KeyCase{"StorageBox",
                &F::StorageBox,
                "Storage - 12",
                2,
                {"Storage - 12Storage_2", "Storage - 12StorageAmount_2", "Storage - 12StorageEsyalarDura_2",
                 "Storage - 12StorageEsyalarAmmo_2", "Storage - 12StorageEsyalarContainerAmount_2"}},
        KeyCase{"FurnaceFuel",
                &F::FurnaceFuel,
                "Furnace - 7",
                5,
                {"Furnace - 7FurnaceFuelSlot", "Furnace - 7FurnaceFuelAmount", "Furnace - 7FurnaceFuelDura",
                 "Furnace - 7FurnaceFuelAmmo", "Furnace - 7FurnaceFuelContainerAmount"}},
        KeyCase{"FurnaceInput",
                &F::FurnaceInput,
                "F",
                0,
                {"FFurnaceInputSlot", "FFurnaceInputAmount", "FFurnaceInputDura", "FFurnaceInputAmmo",
                 "FFurnaceInputContainerAmount"}},
        KeyCase{"FurnaceOutput",
                &F::FurnaceOutput,
                "F",
                2,
                {"FFurnaceLootSlot_2", "FFurnaceLootAmount_2", "FFurnaceLootDura_2", "FFurnaceLootAmmo_2",
                 "FFurnaceLootContainerAmount_2"}},
        KeyCase{"CampfireFuel",
                &F::CampfireFuel,
                "C",
                0,
                {"CCampfireFuelSlot", "CCampfireFuelAmount", "CCampfireFuelDura", "CCampfireFuelAmmo",
                 "CCampfireFuelContainerAmount"}},
        KeyCase{"CampfireInput",
                &F::CampfireInput,
                "C",
                0,
                {"CCampfireInputSlot", "CCampfireInputAmount", "CCampfireInputDura", "CCampfireInputAmmo",
                 "CCampfireInputContainerAmount"}},
        KeyCase{"CampfireOutput",
                &F::CampfireOutput,
                "C",
                1,
                {"CCampfireLootSlot_1", "CCampfireLootAmount_1", "CCampfireLootDura_1", "CCampfireLootAmmo_1",
                 "CCampfireLootContainerAmount_1"}},
        KeyCase{"AnvilInput",
                &F::AnvilInput,
                "Anvil - 0",
                0,
                {"Anvil - 0AnvilInputSlot", "Anvil - 0AnvilInputAmount", "Anvil - 0AnvilInputDura",
                 "Anvil - 0AnvilInputAmmo", "Anvil - 0AnvilInputContainerAmount"}},
        KeyCase{"AnvilResult",
                &F::AnvilResult,
                "Anvil - 0",
                0,
                {"Anvil - 0AnvilResultSlot", "Anvil - 0AnvilResultAmount", "Anvil - 0AnvilResultDura",
                 "Anvil - 0AnvilResultAmmo", "Anvil - 0AnvilResultContainerAmount"}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.label; });

// gtest builds a new fixture for each test, so each one starts with its own database and an unused
// store, and keys left by one test cannot reach another.
class SlotRecordTest : public testing::Test
{
protected:
    SlotRecordTest() : database(MakeSaveDatabase()) {}

    // The name must be one the save database knows, because the lookup's result is dereferenced
    // directly. The count defaults to 1, which suits items that do not stack.
    std::shared_ptr<SavableItem> Make(const std::string& name, int count = 1)
    {
        return SavableItem::Create(*database.FindItemByName(name), count);
    }
    // Reads the current value, not the default; the two are checked apart in the tests. The item
    // must have the property.
    static float Float(const std::shared_ptr<SavableItem>& item, const char* property)
    {
        return item->GetPropertyValue(property)->m_Float.Current();
    }
    // Puts in a new current value while handing the old default back unchanged. Tests compare the
    // default after a restore, so a helper that altered it would spoil that comparison.
    static void SetFloat(const std::shared_ptr<SavableItem>& item, const char* property, float value)
    {
        ItemProperty::Value* v = item->GetPropertyValue(property);
        v->SetValue(ItemProperty::Type::Float, ItemProperty::Float(value, v->m_Float.Default()));
    }
    // The same as SetFloat for the integer ammo property: the current value changes and the
    // default is carried over.
    static void SetAmmo(const std::shared_ptr<SavableItem>& item, int value)
    {
        ItemProperty::Value* v = item->GetPropertyValue("Ammo");
        v->SetValue(ItemProperty::Type::Int, ItemProperty::Int(value, v->m_Int.Default()));
    }
    // Writes `holder` under `record` and reads it back into a fresh holder, as a restart does.
    std::shared_ptr<SavableItem> RoundTrip(const SlotRecord& record, ItemHolder& holder,
                                           const SlotRecord::ReadOptions& options = {})
    {
        // The order matters: a reopened store shows what was flushed, so without the Flush the
        // read would miss what Write just put in. The fixture's store keeps the keys afterwards,
        // which lets a test inspect them. The returned pointer shares ownership, so the item
        // outlives the local holder; it is null if the read left that holder empty.
        record.Write(holder, database, store);
        store.Flush();
        const platform::MemoryKeyValueStore reopened = store.Reopened();
        ItemHolder restored;
        record.Read(restored, database, options, reopened);
        return restored.CurrentItem();
    }

    ItemDatabase database;
    // Shared by all calls within one test, so a second RoundTrip under the same record writes over
    // the keys of the first. Tests use this to see that leftovers are taken out.
    platform::MemoryKeyValueStore store;
};

TEST_F(SlotRecordTest, AnItemComesBackWithItsCountAndCurrentValuesAndItsDefinitionsDefaults)
{
    // Slot 2 of the hotbar is used for both items below, so the log has to replace the pistol's
    // record and not merely add to it.
    const SlotRecord record(SlotRecordFamilies::Hotbar, "", 2);
    ItemHolder holder;
    holder.SetItem(Make("Pistol"));
    SetAmmo(holder.CurrentItem(), 7);
    SetFloat(holder.CurrentItem(), "Durability", 123.5f);

    auto pistol = RoundTrip(record, holder);
    // Asserted rather than expected, because the lines after it dereference the item.
    ASSERT_TRUE(pistol);
    EXPECT_EQ(pistol->Name(), "Pistol");
    EXPECT_EQ(pistol->GetPropertyValue("Ammo")->m_Int.Current(), 7);
    // Only the current value has a key in the record. The 12 here and the 300 below must therefore
    // come from the item's definition on reading, not from the store.
    EXPECT_EQ(pistol->GetPropertyValue("Ammo")->m_Int.Default(), 12);
    EXPECT_FLOAT_EQ(Float(pistol, "Durability"), 123.5f);
    EXPECT_FLOAT_EQ(pistol->GetPropertyValue("Durability")->m_Float.Default(), 300.f);
    EXPECT_EQ(store.GetInt("HotbarEsyalarAmount_2"), 1);
    EXPECT_EQ(store.GetString("HotbarEsyalar_2"), "Pistol");

    // A stack in the slot that held the pistol. Its count of 150 must replace the stored 1.
    holder.SetItem(Make("Log", 150));
    auto logs = RoundTrip(record, holder);
    ASSERT_TRUE(logs);
    EXPECT_EQ(logs->CurrentInStack(), 150);
    // The pistol's property keys went with it.
    EXPECT_FALSE(store.HasKey("HotbarEsyalarAmmo_2"));
    // Had the durability and ammo keys stayed, the next item in this slot with such properties
    // could have picked up 123.5 and 7 from the old pistol.
    EXPECT_FALSE(store.HasKey("HotbarEsyalarDura_2"));
}

// Two items with the same property are treated differently: the bottle's 0.5 is stored and
// restored, while the canteen's 0.2 is not stored, so it comes back with the definition's 1.
// Having a "Container Amount" property is thus not enough for the fill to be kept.
TEST_F(SlotRecordTest, OnlyARefillContainerKeepsItsFill)
{
    const SlotRecord record(SlotRecordFamilies::Inventory, "", 10);
    ItemHolder holder;

    holder.SetItem(Make("Refillable Bottle"));
    SetFloat(holder.CurrentItem(), "Container Amount", 0.5f);
    auto bottle = RoundTrip(record, holder);
    ASSERT_TRUE(bottle);
    EXPECT_FLOAT_EQ(Float(bottle, "Container Amount"), 0.5f);
    EXPECT_FLOAT_EQ(bottle->GetPropertyValue("Container Amount")->m_Float.Default(), 1.f);

    // Goes into the slot the bottle was saved in, so the missing key below also shows that the
    // bottle's 0.5 was taken out.
    holder.SetItem(Make("Canteen"));
    SetFloat(holder.CurrentItem(), "Container Amount", 0.2f);
    auto canteen = RoundTrip(record, holder);
    ASSERT_TRUE(canteen);
    EXPECT_FALSE(store.HasKey("EnvanterEsyalarContainerAmount_10"));
    EXPECT_FLOAT_EQ(Float(canteen, "Container Amount"), 1.f);
}

TEST_F(SlotRecordTest, AnEmptiedSlotLosesAllFiveKeysAndReadsBackEmpty)
{
    const SlotRecord record(SlotRecordFamilies::StorageBox, "Storage - 3", 0);
    ItemHolder holder;
    // Two different items are written one after the other, since the record of a single item need
    // not fill every key. The clearing write has to deal with whatever either of them left.
    holder.SetItem(Make("Refillable Bottle"));
    record.Write(holder, database, store);
    holder.SetItem(Make("Pistol"));
    record.Write(holder, database, store);
    // Set directly so that this key is surely there before the clearing write. If it were absent
    // already, finding it absent afterwards would prove nothing.
    store.SetFloat(record.ContainerAmountKey(), 0.3f); // left over from an older item
    holder.SetItem(nullptr);
    record.Write(holder, database, store);
    for (const std::string* key : {&record.NameKey(), &record.AmountKey(), &record.DurabilityKey(), &record.AmmoKey(),
                                   &record.ContainerAmountKey()})
        EXPECT_FALSE(store.HasKey(*key)) << *key;

    ItemHolder restored;
    // With no name key there is no item to restore: Read answers false and the new holder stays
    // empty.
    EXPECT_FALSE(record.Read(restored, database, {}, store));
    EXPECT_FALSE(restored.HasItem());
}

// Write can change the holder as well as the store. A stack that has reached 0 is treated as no
// item: its keys go and the holder is emptied, so a caller must not count on the item still being
// there after a Write.
TEST_F(SlotRecordTest, AnItemWithNoCountLeftIsSavedAsNoItemAndTakenOutOfItsSlot)
{
    const SlotRecord record(SlotRecordFamilies::Inventory, "", 0);
    ItemHolder holder;
    // A valid record is saved first, so the keys checked below have really been removed and were
    // not just never written.
    holder.SetItem(Make("Log", 5));
    record.Write(holder, database, store);
    holder.CurrentItem()->SetCurrentInStack(0);
    record.Write(holder, database, store);
    EXPECT_FALSE(store.HasKey("EnvanterEsyalar_0"));
    EXPECT_FALSE(store.HasKey("EnvanterEsyalarAmount_0"));
    EXPECT_FALSE(holder.HasItem());
}

// Follows a record that cannot be turned into an item through four steps: a failed read, a write
// from an empty slot, a write from a filled slot, and a write after that slot was emptied. An
// empty slot normally erases its record, but here that would destroy data the player may get back,
// so the erase waits until an item has replaced the record.
TEST_F(SlotRecordTest, ARecordThatCannotBeReadIsLoggedAndKeptUntilItsSlotIsGivenAnItem)
{
    struct Case
    {
        const char* what;
        // Puts the faulty name into the store; the amount and durability added later are valid in
        // both cases, so the name alone makes the read fail.
        std::function<void(platform::KeyValueStore&, const std::string& key)> name;
        const char* logged; // empty: nothing
    };
    // The two cases fail at different points. The first name is a proper string without a
    // definition. The second key holds an int, so reading it as a string gives the default
    // although the key exists; it must not be mistaken for a slot with no record.
    const Case cases[] = {
        {"an item the database does not know",
         [](platform::KeyValueStore& s, const std::string& key) { s.SetString(key, "Laser Sword"); },
         "Slot record \"Storage - 4Storage_1\" names the item \"Laser Sword\", which the item database does "
         "not know; the slot stays empty and the record is kept until the slot is given an item."},
        {"a name key holding a number", [](platform::KeyValueStore& s, const std::string& key) { s.SetInt(key, 7); },
         "Key \"Storage - 4Storage_1\" in store \"memory\" is int; read as string it gives the default."},
    };
    for (const Case& c : cases)
    {
        // A store of its own for each case, so the keys compared below come from this case alone.
        platform::MemoryKeyValueStore records;
        const SlotRecord record(SlotRecordFamilies::StorageBox, "Storage - 4", 1);
        c.name(records, record.NameKey());
        records.SetInt(record.AmountKey(), 3);
        records.SetFloat(record.DurabilityKey(), 12.f);
        // Taken before the read, so the later comparison covers both the read and the empty slot's
        // write.
        const std::vector<std::string> keys = records.Keys();

        LogCapture log;
        ItemHolder holder;
        // The holder starts with an item on purpose. With an empty one, a failed read that cleared
        // the holder would look the same as one that left it alone.
        holder.SetItem(Make("Log", 2));
        EXPECT_FALSE(record.Read(holder, database, {}, records)) << c.what;
        EXPECT_LOGGED(log, c.logged);
        ASSERT_TRUE(holder.HasItem()) << c.what << ": the slot is left as it is";
        EXPECT_EQ(holder.CurrentItem()->Name(), "Log") << c.what;

        // A separate holder is needed here because the first one still has its logs, and this step
        // is about writing a slot without an item.
        ItemHolder empty;
        record.Write(empty, database, records);
        EXPECT_EQ(records.Keys(), keys) << c.what << ": an empty slot keeps the record";
        EXPECT_EQ(records.GetInt(record.AmountKey()), 3) << c.what;

        // Now the slot has an item, so the unreadable record gives way entirely: the count goes
        // from 3 to 2 and the old durability of 12 is removed, not inherited by the logs.
        record.Write(holder, database, records);
        EXPECT_EQ(records.GetString(record.NameKey()), "Log") << c.what;
        EXPECT_EQ(records.GetInt(record.AmountKey()), 2) << c.what;
        EXPECT_FALSE(records.HasKey(record.DurabilityKey())) << c.what;
        // The same kind of write that kept the record above now erases it, since the record is a
        // readable one by this time.
        holder.SetItem(nullptr);
        record.Write(holder, database, records);
        EXPECT_TRUE(records.Keys().empty()) << c.what << ": a record the game wrote goes with its item";
    }
}

// A value of the wrong type is not converted and does not make the whole read fail. The float 3
// under the ammo key does not become the int 3; that property is left as the definition has it,
// and the item is still restored.
TEST_F(SlotRecordTest, APropertyKeyHoldingNoValueOfItsTypeLeavesTheDefinitionsValue)
{
    const SlotRecord record(SlotRecordFamilies::StorageBox, "Storage - 1", 0);
    store.SetString(record.NameKey(), "Pistol");
    store.SetInt(record.AmountKey(), 1);
    store.SetString(record.DurabilityKey(), "worn");
    store.SetFloat(record.AmmoKey(), 3.f);
    LogCapture log;
    ItemHolder holder;
    ASSERT_TRUE(record.Read(holder, database, {}, store));
    EXPECT_FLOAT_EQ(Float(holder.CurrentItem(), "Durability"), 300.f);
    // The definition's current ammo is 0, which is not the same as its default of 12 seen in the
    // first round trip. A property left alone keeps this current value.
    EXPECT_EQ(holder.CurrentItem()->GetPropertyValue("Ammo")->m_Int.Current(), 0);
    EXPECT_LOGGED(log, "Key \"Storage - 1StorageEsyalarDura_0\" in store \"memory\" is string; read as float "
                       "it gives the default.");
    EXPECT_LOGGED(log, "Key \"Storage - 1StorageEsyalarAmmo_0\" in store \"memory\" is float; read as int it "
                       "gives the default.");
}

// The store refuses infinity and keeps what the key held, which here would be the earlier 120.
// Write must therefore also take the key out; otherwise a reload would show 120, a value the item
// no longer had. With the key gone, the pistol reads back with the definition's 300.
TEST_F(SlotRecordTest, ADurabilityThatIsNotFiniteIsNeverWritten)
{
    const SlotRecord record(SlotRecordFamilies::Hotbar, "", 0);
    ItemHolder holder;
    holder.SetItem(Make("Pistol"));
    SetFloat(holder.CurrentItem(), "Durability", 120.f);
    record.Write(holder, database, store);
    SetFloat(holder.CurrentItem(), "Durability", std::numeric_limits<float>::infinity());
    // Set up before the round trip because the message comes during its write.
    LogCapture log;
    auto pistol = RoundTrip(record, holder);
    EXPECT_FALSE(store.HasKey(record.DurabilityKey())) << "the older value must not stand in for it";
    EXPECT_LOGGED(log, "Key \"HotbarEsyalarDura_0\" in store \"memory\": a float that is not finite (inf) "
                       "cannot be stored; the key keeps what it held.");
    ASSERT_TRUE(pistol);
    EXPECT_FLOAT_EQ(Float(pistol, "Durability"), 300.f);
}

// Values the game cannot take as a float, as another program or a damaged disk may leave them in the file.
TEST(SlotRecordFile, AStoredDurabilityThatIsNotAFiniteFloatReadsAsTheDefinitionsAndIsWrittenBackSo)
{
    // One database serves all cases, as it is only looked up in; the file and its folder are made
    // anew for each.
    const ItemDatabase database = MakeSaveDatabase();
    struct Case
    {
        // The literal exactly as it goes into the SQL text; held is how the log message describes
        // the same value.
        const char* stored;
        const char* held;
    };
    // The first two overflow even a double and are held as infinities. 1e308 is a finite double
    // but far above the largest float, about 3.4e38, so it needs a range check of its own and not
    // just a test for infinity.
    for (const Case c :
         {Case{"9e999", "a float that is not finite (inf)"}, Case{"-9e999", "a float that is not finite (-inf)"},
          Case{"1e308", "a float outside the float range (1e+308)"}})
    {
        const char* stored = c.stored;
        TempDirectory dir;
        const std::string path = dir.File("save.db");
        const SlotRecord record(SlotRecordFamilies::Inventory, "", 2);
        {
            // Lives in its own block so the store is closed before RunSql changes the file and
            // before a second store opens it. The durability key is left unset here, so the INSERT
            // below adds a new row.
            platform::SqliteKeyValueStore file(path);
            file.SetString(record.NameKey(), "Pistol");
            file.SetInt(record.AmountKey(), 1);
            file.SetInt(record.AmmoKey(), 4);
            ASSERT_TRUE(file.Flush());
        }
        // Raw SQL is needed because SetFloat takes a float, which could not carry 1e308 into the
        // file.
        RunSql(path, "INSERT INTO entries VALUES('" + record.DurabilityKey() + "', " + stored + ");");

        // Must exist before the store is opened: the warning is expected as soon as the file has
        // been loaded, before any key is read.
        LogCapture log;
        platform::SqliteKeyValueStore file(path);
        EXPECT_TRUE(
            log.Contains(engine::LogLevel::Warning,
                         "Key \"EnvanterEsyalarDura_2\" in store \"" + path + "\" holds " + c.held +
                             "; it reads as the default and stays in the file as it is until the key is written."))
            << stored;
        // The bad durability has to give 300 with and without the inventory rule, and the ammo of
        // 4 must still be applied, so one unusable value does not stop the rest of the record.
        for (const bool inventoryRule : {false, true})
        {
            ItemHolder holder;
            const SlotRecord::ReadOptions options{inventoryRule};
            ASSERT_TRUE(record.Read(holder, database, options, file)) << stored;
            const std::shared_ptr<SavableItem>& pistol = holder.CurrentItem();
            EXPECT_FLOAT_EQ(pistol->GetPropertyValue("Durability")->m_Float.Current(), 300.f) << stored;
            EXPECT_EQ(pistol->GetPropertyValue("Ammo")->m_Int.Current(), 4) << stored;
        }
        // Reading gives the item 300, and writing that item back replaces the unusable value.
        // Until this write the file keeps it as it was.
        ItemHolder holder;
        record.Read(holder, database, {}, file);
        record.Write(holder, database, file);
        ASSERT_TRUE(file.Flush());
        // Opens the path again with a second store, so the 300 is what the file holds and not
        // something remembered by the first one.
        EXPECT_EQ(platform::SqliteKeyValueStore(path).GetFloat(record.DurabilityKey()), 300.f) << stored;
    }
}

// A stored count is brought into the range from 1 to the item's stack limit, which is 200 for
// logs.
TEST_F(SlotRecordTest, TheStoredCountIsClampedToTheStack)
{
    const SlotRecord record(SlotRecordFamilies::Inventory, "", 1);
    struct Case
    {
        int stored;
        int restored;
    };
    // 999 is cut to 200; 0 and -4 are raised to 1, because a record that names an item stands for
    // at least one of it; 37 lies in range and is unchanged. Each pass overwrites the same two
    // keys, so no case sees the count of the one before.
    for (const Case c : {Case{999, 200}, Case{0, 1}, Case{-4, 1}, Case{37, 37}})
    {
        store.SetString(record.NameKey(), "Log");
        store.SetInt(record.AmountKey(), c.stored);
        ItemHolder holder;
        ASSERT_TRUE(record.Read(holder, database, {}, store));
        EXPECT_EQ(holder.CurrentItem()->CurrentInStack(), c.restored) << "stored " << c.stored;
    }
}

// The same stored record is read twice with different options. Without the rule, a stored
// durability of 0 is applied as it is; with it, the 0 is passed over and the pistol keeps the
// definition's 300.
TEST_F(SlotRecordTest, TheInventoryRuleLeavesAZeroDurabilityUnappliedAndGoesOn)
{
    const SlotRecord record(SlotRecordFamilies::Inventory, "", 6);
    store.SetString(record.NameKey(), "Pistol");
    store.SetInt(record.AmountKey(), 1);
    store.SetFloat(record.DurabilityKey(), 0.f);
    store.SetInt(record.AmmoKey(), 5);

    ItemHolder plain;
    ASSERT_TRUE(record.Read(plain, database, {}, store));
    EXPECT_FLOAT_EQ(Float(plain.CurrentItem(), "Durability"), 0.f);

    ItemHolder inventory;
    // The ammo check after this read matters as much as the durability: skipping the 0 must not
    // end the read early and lose the 5.
    ASSERT_TRUE(record.Read(inventory, database, SlotRecord::ReadOptions{true}, store));
    EXPECT_FLOAT_EQ(Float(inventory.CurrentItem(), "Durability"), 300.f);
    EXPECT_EQ(inventory.CurrentItem()->GetPropertyValue("Ammo")->m_Int.Current(), 5);
}

// Equipment records have no count, so the restored piece has to come back as a single item without
// any stored amount to say so.
TEST_F(SlotRecordTest, AWornPieceKeepsOnlyItsNameAndDurabilityAndComesBackAlone)
{
    const SlotRecord record(SlotRecordFamilies::Equipment, "", 1);
    ItemHolder holder;
    holder.SetItem(Make("Helmet"));
    SetFloat(holder.CurrentItem(), "Durability", 41.f);
    // Read with the inventory rule on, which passes over a zero durability; 41 is not zero, so it
    // has to be applied.
    auto helmet = RoundTrip(record, holder, SlotRecord::ReadOptions{true});
    ASSERT_TRUE(helmet);
    EXPECT_EQ(helmet->CurrentInStack(), 1);
    EXPECT_FLOAT_EQ(Float(helmet, "Durability"), 41.f);
    // Compares the whole key list, so an extra amount or ammo key would fail here. The list is in
    // byte order: 'D' comes before '_', which puts the durability key ahead of the name key.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"EquipmentEsyalarDura_1", "EquipmentEsyalar_1"}));
}

TEST_F(SlotRecordTest, APropertyWithNoStoredValueKeepsTheDefinitionsValue)
{
    // A record written before the item had durability.
    const SlotRecord record(SlotRecordFamilies::StorageBox, "Storage - 1", 0);
    // Here the durability key is missing altogether, unlike the test with a value of the wrong
    // type. The ammo of 3 is present to show that the properties that do have a key are still
    // applied.
    store.SetString(record.NameKey(), "Pistol");
    store.SetInt(record.AmountKey(), 1);
    store.SetInt(record.AmmoKey(), 3);
    ItemHolder holder;
    ASSERT_TRUE(record.Read(holder, database, {}, store));
    EXPECT_FLOAT_EQ(Float(holder.CurrentItem(), "Durability"), 300.f);
    EXPECT_EQ(holder.CurrentItem()->GetPropertyValue("Ammo")->m_Int.Current(), 3);
}

TEST_F(SlotRecordTest, WithoutAStoreArgumentRecordsGoToTheSaveStore)
{
    // Has to stand before the first call without a store, because such calls go to the installed
    // save store and that is the one world.save looks into. The fixture's own store takes no part
    // in this test.
    PersistenceWorld world;
    ItemHolder holder;
    holder.SetItem(Make("Log", 9));
    const SlotRecord record(SlotRecordFamilies::Hotbar, "", 5);
    record.Write(holder, database);
    EXPECT_EQ(world.save->GetInt("HotbarEsyalarAmount_5"), 9);
    ItemHolder restored;
    // Read also finds the save store by itself, so writing and reading without a store argument
    // meet in the same place.
    ASSERT_TRUE(record.Read(restored, database));
    EXPECT_EQ(restored.CurrentItem()->CurrentInStack(), 9);
}

} // namespace
} // namespace vh::test
