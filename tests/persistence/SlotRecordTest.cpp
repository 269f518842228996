#include "PersistenceTestWorld.h"
#include "items/SavableItem.h"

#include <array>
#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

struct KeyCase
{
    const char* label;
    const SlotRecordFamily* family;
    const char* owner;
    int index;
    std::array<const char*, 5> keys; // name, amount, durability, ammo, container amount
};

class SlotRecordKeys : public testing::TestWithParam<KeyCase>
{
};

TEST_P(SlotRecordKeys, AreTheOwnerTheStemAndTheIndexJoined)
{
    const KeyCase& c = GetParam();
    const SlotRecord record(*c.family, c.owner, c.index);
    EXPECT_EQ(record.NameKey(), c.keys[0]);
    EXPECT_EQ(record.AmountKey(), c.keys[1]);
    EXPECT_EQ(record.DurabilityKey(), c.keys[2]);
    EXPECT_EQ(record.AmmoKey(), c.keys[3]);
    EXPECT_EQ(record.ContainerAmountKey(), c.keys[4]);
}

namespace F = SlotRecordFamilies;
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

class SlotRecordTest : public testing::Test
{
protected:
    SlotRecordTest() : database(MakeSaveDatabase()) {}

    std::shared_ptr<SavableItem> Make(const std::string& name, int count = 1)
    {
        return SavableItem::Create(*database.FindItemByName(name), count);
    }
    static float Float(const std::shared_ptr<SavableItem>& item, const char* property)
    {
        return item->GetPropertyValue(property)->m_Float.Current();
    }
    static void SetFloat(const std::shared_ptr<SavableItem>& item, const char* property, float value)
    {
        ItemProperty::Value* v = item->GetPropertyValue(property);
        v->SetValue(ItemProperty::Type::Float, ItemProperty::Float(value, v->m_Float.Default()));
    }
    static void SetAmmo(const std::shared_ptr<SavableItem>& item, int value)
    {
        ItemProperty::Value* v = item->GetPropertyValue("Ammo");
        v->SetValue(ItemProperty::Type::Int, ItemProperty::Int(value, v->m_Int.Default()));
    }
    // Writes `holder` under `record` and reads it back into a fresh holder, as a restart does.
    std::shared_ptr<SavableItem> RoundTrip(const SlotRecord& record, ItemHolder& holder,
                                           const SlotRecord::ReadOptions& options = {})
    {
        record.Write(holder, store);
        store.Flush();
        const platform::MemoryKeyValueStore reopened = store.Reopened();
        ItemHolder restored;
        record.Read(restored, database, options, reopened);
        return restored.CurrentItem();
    }

    ItemDatabase database;
    platform::MemoryKeyValueStore store;
};

TEST_F(SlotRecordTest, AnItemComesBackWithItsCountAndCurrentValuesAndItsDefinitionsDefaults)
{
    const SlotRecord record(SlotRecordFamilies::Hotbar, "", 2);
    ItemHolder holder;
    holder.SetItem(Make("Pistol"));
    SetAmmo(holder.CurrentItem(), 7);
    SetFloat(holder.CurrentItem(), "Durability", 123.5f);

    auto pistol = RoundTrip(record, holder);
    ASSERT_TRUE(pistol);
    EXPECT_EQ(pistol->Name(), "Pistol");
    EXPECT_EQ(pistol->GetPropertyValue("Ammo")->m_Int.Current(), 7);
    EXPECT_EQ(pistol->GetPropertyValue("Ammo")->m_Int.Default(), 12);
    EXPECT_FLOAT_EQ(Float(pistol, "Durability"), 123.5f);
    EXPECT_FLOAT_EQ(pistol->GetPropertyValue("Durability")->m_Float.Default(), 300.f);
    EXPECT_EQ(store.GetInt("HotbarEsyalarAmount_2"), 1);
    EXPECT_EQ(store.GetString("HotbarEsyalar_2"), "Pistol");

    holder.SetItem(Make("Log", 150));
    auto logs = RoundTrip(record, holder);
    ASSERT_TRUE(logs);
    EXPECT_EQ(logs->CurrentInStack(), 150);
    // The pistol's property keys went with it.
    EXPECT_FALSE(store.HasKey("HotbarEsyalarAmmo_2"));
    EXPECT_FALSE(store.HasKey("HotbarEsyalarDura_2"));
}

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
    holder.SetItem(Make("Refillable Bottle"));
    record.Write(holder, store);
    holder.SetItem(Make("Pistol"));
    record.Write(holder, store);
    store.SetFloat(record.ContainerAmountKey(), 0.3f); // left over from an older item
    holder.SetItem(nullptr);
    record.Write(holder, store);
    for (const std::string* key : {&record.NameKey(), &record.AmountKey(), &record.DurabilityKey(), &record.AmmoKey(),
                                   &record.ContainerAmountKey()})
        EXPECT_FALSE(store.HasKey(*key)) << *key;

    ItemHolder restored;
    EXPECT_FALSE(record.Read(restored, database, {}, store));
    EXPECT_FALSE(restored.HasItem());
}

TEST_F(SlotRecordTest, AnItemWithNoCountLeftIsSavedAsNoItemAndTakenOutOfItsSlot)
{
    const SlotRecord record(SlotRecordFamilies::Inventory, "", 0);
    ItemHolder holder;
    holder.SetItem(Make("Log", 5));
    record.Write(holder, store);
    holder.CurrentItem()->SetCurrentInStack(0);
    record.Write(holder, store);
    EXPECT_FALSE(store.HasKey("EnvanterEsyalar_0"));
    EXPECT_FALSE(store.HasKey("EnvanterEsyalarAmount_0"));
    EXPECT_FALSE(holder.HasItem());
}

TEST_F(SlotRecordTest, ANameTheDatabaseDoesNotKnowLeavesTheSlotAsItIs)
{
    const SlotRecord record(SlotRecordFamilies::Inventory, "", 4);
    store.SetString(record.NameKey(), "Laser Sword");
    store.SetInt(record.AmountKey(), 3);
    ItemHolder holder;
    holder.SetItem(Make("Log", 2));
    EXPECT_FALSE(record.Read(holder, database, {}, store));
    ASSERT_TRUE(holder.HasItem());
    EXPECT_EQ(holder.CurrentItem()->Name(), "Log");
}

TEST_F(SlotRecordTest, TheStoredCountIsClampedToTheStack)
{
    const SlotRecord record(SlotRecordFamilies::Inventory, "", 1);
    struct Case
    {
        int stored;
        int restored;
    };
    for (const Case c : {Case{999, 200}, Case{0, 1}, Case{-4, 1}, Case{37, 37}})
    {
        store.SetString(record.NameKey(), "Log");
        store.SetInt(record.AmountKey(), c.stored);
        ItemHolder holder;
        ASSERT_TRUE(record.Read(holder, database, {}, store));
        EXPECT_EQ(holder.CurrentItem()->CurrentInStack(), c.restored) << "stored " << c.stored;
    }
}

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
    ASSERT_TRUE(record.Read(inventory, database, SlotRecord::ReadOptions{true}, store));
    EXPECT_FLOAT_EQ(Float(inventory.CurrentItem(), "Durability"), 300.f);
    EXPECT_EQ(inventory.CurrentItem()->GetPropertyValue("Ammo")->m_Int.Current(), 5);
}

TEST_F(SlotRecordTest, AWornPieceKeepsOnlyItsNameAndDurabilityAndComesBackAlone)
{
    const SlotRecord record(SlotRecordFamilies::Equipment, "", 1);
    ItemHolder holder;
    holder.SetItem(Make("Helmet"));
    SetFloat(holder.CurrentItem(), "Durability", 41.f);
    auto helmet = RoundTrip(record, holder, SlotRecord::ReadOptions{true});
    ASSERT_TRUE(helmet);
    EXPECT_EQ(helmet->CurrentInStack(), 1);
    EXPECT_FLOAT_EQ(Float(helmet, "Durability"), 41.f);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"EquipmentEsyalarDura_1", "EquipmentEsyalar_1"}));
}

TEST_F(SlotRecordTest, APropertyWithNoStoredValueKeepsTheDefinitionsValue)
{
    // A record written before the item had durability.
    const SlotRecord record(SlotRecordFamilies::StorageBox, "Storage - 1", 0);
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
    PersistenceWorld world;
    ItemHolder holder;
    holder.SetItem(Make("Log", 9));
    const SlotRecord record(SlotRecordFamilies::Hotbar, "", 5);
    record.Write(holder);
    EXPECT_EQ(world.save->GetInt("HotbarEsyalarAmount_5"), 9);
    ItemHolder restored;
    ASSERT_TRUE(record.Read(restored, database));
    EXPECT_EQ(restored.CurrentItem()->CurrentInStack(), 9);
}

} // namespace
} // namespace vh::test
