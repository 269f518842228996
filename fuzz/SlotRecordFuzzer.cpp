// Slot records and owner names read back from whatever the save store holds: values of the wrong type, "NaN"
// as text, huge and negative counts, infinities, unknown item names, owners whose names only look numbered.
// The first byte picks one of three readers:
//   records   - one slot of any family, owner and index (negative too) read from stored values, then written
//   and
//               read again: what was read must survive a save unchanged, bit for bit;
//   owners    - boxes and stations with the input's names saved by the save cycle: no two owners may end up
//               with the same keys, every owner gets its items back from the committed store;
//   inventory - the real inventory of the island's player restored from stored values, saved, and restored in
//               a fresh scene: the second restore must find exactly what the first one did;
//   death     - the death bag's contents gathered from the saved slots (DeathRestore): every stack within its
//               item's stack size.

#include "FuzzGame.h"
#include "FuzzInput.h"
#include "FuzzSupport.h"
#include "StoreOddValue.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/inventory/InventoryController.h"
#include "persistence/GameStores.h"
#include "persistence/ISaveable.h"
#include "persistence/OwnerNames.h"
#include "persistence/Save.h"
#include "persistence/SaveStore.h"
#include "persistence/SlotRecord.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "support/TestWorld.h"

#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace vh;
using platform::MemoryKeyValueStore;

constexpr const char* kHarness = "slot_records";

const std::array<const SlotRecordFamily*, 12> kFamilies = {
    &SlotRecordFamilies::Inventory,      &SlotRecordFamilies::Hotbar,       &SlotRecordFamilies::Equipment,
    &SlotRecordFamilies::StorageBox,     &SlotRecordFamilies::FurnaceFuel,  &SlotRecordFamilies::FurnaceInput,
    &SlotRecordFamilies::FurnaceOutput,  &SlotRecordFamilies::CampfireFuel, &SlotRecordFamilies::CampfireInput,
    &SlotRecordFamilies::CampfireOutput, &SlotRecordFamilies::AnvilInput,   &SlotRecordFamilies::AnvilResult,
};

const std::array<std::string, 14> kOwnerNames = {
    "Storage - 42",       "Storage - 0",
    "Storage - 9998",     "Storage - 9999",
    "Storage - 0042",     "Storage - -1",
    "Storage - 4x",       "Metal Storage - 7",
    "Storage Box(Clone)", "Metal Storage Box(Clone)",
    "Furnace - 7",        "Campfire(Clone)",
    "Anvil - 12",         std::string("Storage - 1\0", 12),
};

std::unique_ptr<ItemDatabase> g_Database;
std::vector<std::string> g_ItemNames;

void Expect(bool ok, const std::string& what)
{
    if (!ok)
        fuzz::Fail(kHarness, what);
}

std::string OwnerName(fuzz::FuzzInput& in)
{
    const std::uint8_t pick = in.Byte();
    return pick < 224 ? kOwnerNames[pick % kOwnerNames.size()] : in.ShortString();
}

int Index(fuzz::FuzzInput& in)
{
    const std::uint8_t pick = in.Byte();
    if (pick < 200)
        return pick % 24;
    static constexpr std::array<int, 4> odd = {-1, INT_MIN, INT_MAX, 1000000};
    return pick < 240 ? odd[pick % odd.size()] : in.Int();
}

int OddInt(fuzz::FuzzInput& in)
{
    static constexpr std::array<int, 8> odd = {0, 1, -1, INT_MIN, INT_MAX, 200, 201, 1 << 30};
    const std::uint8_t pick = in.Byte();
    return pick < 128 ? odd[pick % odd.size()] : in.Int();
}

float OddFloat(fuzz::FuzzInput& in)
{
    static const std::array<float, 8> odd = {0.f,
                                             -0.f,
                                             1.f,
                                             std::numeric_limits<float>::infinity(),
                                             -std::numeric_limits<float>::infinity(),
                                             std::numeric_limits<float>::denorm_min(),
                                             std::numeric_limits<float>::max(),
                                             -1e9f};
    const std::uint8_t pick = in.Byte();
    return pick < 128 ? odd[pick % odd.size()] : in.Float();
}

std::string OddText(fuzz::FuzzInput& in)
{
    static const std::array<std::string, 6> odd = {"NaN", "nan", "inf", "-1", "", "1e999"};
    const std::uint8_t pick = in.Byte();
    if (pick < 160 && !g_ItemNames.empty())
        return g_ItemNames[pick % g_ItemNames.size()];
    return pick < 224 ? odd[pick % odd.size()] : in.ShortString();
}

// One stored value under one of the record's keys (or under a key of its own), of any type.
void StoreValue(fuzz::FuzzInput& in, const SlotRecord& record, platform::KeyValueStore& store)
{
    const std::array<const std::string*, 5> keys = {&record.NameKey(), &record.AmountKey(), &record.DurabilityKey(),
                                                    &record.AmmoKey(), &record.ContainerAmountKey()};
    const std::uint8_t pick = in.Byte();
    const std::string key = pick < 250 ? *keys[pick % keys.size()] : in.ShortString();
    if (key.empty())
        return;
    fuzz::StoreOddValue(store, key, in, OddInt, OddFloat, OddText);
}

// What a save keeps of a holder's item, floats by their bits.
std::string Describe(const ItemHolder& holder)
{
    const std::shared_ptr<SavableItem>& item = holder.CurrentItem();
    if (!item)
        return "empty";
    std::string text = item->Name() + " x" + std::to_string(item->CurrentInStack());
    for (const ItemProperty::Value& value : item->CurrentPropertyValues())
        text += " " + value.m_Name + "=" + std::to_string(std::bit_cast<std::uint32_t>(value.m_Float.Current())) + "/" +
                std::to_string(value.m_Int.Current());
    return text;
}

void CheckRecords(fuzz::FuzzInput& in)
{
    MemoryKeyValueStore store("save");
    const SlotRecordFamily& family = *kFamilies[in.Byte() % kFamilies.size()];
    const std::string owner = OwnerName(in);
    const SlotRecord record(family, owner, Index(in));
    for (int i = in.Byte() % 12; i >= 0; --i)
        StoreValue(in, record, store);
    SlotRecord::ReadOptions options;
    options.m_SkipZeroDurability = in.Byte() & 1;

    ItemHolder first;
    const bool read = record.Read(first, *g_Database, options, store);
    Expect(read == first.HasItem(), "Read's answer and the holder disagree");
    if (read)
    {
        const int count = first.CurrentItem()->CurrentInStack();
        Expect(count >= 1 && count <= std::max(1, first.CurrentItem()->ItemData()->m_StackSize),
               "a read stack of " + std::to_string(count) + " is outside the stack size");
    }

    // An empty holder deletes only a record it could have read: one naming an item the database knows.
    const bool readableName = store.TypeOf(record.NameKey()) == platform::ValueType::String &&
                              g_Database->FindItemByName(store.GetString(record.NameKey())) != nullptr;
    // Written over the same odd values, the record must read back as what was read.
    record.Write(first, *g_Database, store);
    ItemHolder second;
    record.Read(second, *g_Database, options, store);
    Expect(Describe(first) == Describe(second),
           "a save changed the slot: " + Describe(first) + " came back as " + Describe(second));
    if (!first.HasItem() && readableName)
        for (const std::string* key : {&record.NameKey(), &record.AmountKey(), &record.DurabilityKey(),
                                       &record.AmmoKey(), &record.ContainerAmountKey()})
            Expect(key->empty() || !store.HasKey(*key), "an empty slot left the key " + *key);
}

// The slots of one kind of owner: first its single slots (fuel, input, result), then any number of numbered
// ones.
struct StationFamily
{
    const char* tag;
    const char* prefix;
    std::array<const SlotRecordFamily*, 2> single;
    const SlotRecordFamily* numbered;

    std::size_t SingleCount() const { return (single[0] ? 1 : 0) + (single[1] ? 1 : 0); }
    SlotRecord Record(const std::string& owner, std::size_t slot) const
    {
        if (slot < SingleCount())
            return SlotRecord(*single[slot], owner);
        return SlotRecord(*numbered, owner, static_cast<int>(slot - SingleCount()));
    }
    std::size_t MaxSlots() const { return numbered ? 6 : SingleCount(); }
};
const std::array<StationFamily, 5> kOwners = {{
    {"StorageBox", "Storage - ", {nullptr, nullptr}, &SlotRecordFamilies::StorageBox},
    {"StorageBox", "Metal Storage - ", {nullptr, nullptr}, &SlotRecordFamilies::StorageBox},
    {"Furnace",
     "Furnace - ",
     {&SlotRecordFamilies::FurnaceFuel, &SlotRecordFamilies::FurnaceInput},
     &SlotRecordFamilies::FurnaceOutput},
    {"Campfire",
     "Campfire - ",
     {&SlotRecordFamilies::CampfireFuel, &SlotRecordFamilies::CampfireInput},
     &SlotRecordFamilies::CampfireOutput},
    {"Anvil", "Anvil - ", {&SlotRecordFamilies::AnvilInput, &SlotRecordFamilies::AnvilResult}, nullptr},
}};

// A box or station as the save cycle meets it: slots saved under its object name.
class FixtureOwner : public engine::Component, public ISaveable
{
public:
    const StationFamily* m_Kind = nullptr;
    std::vector<std::unique_ptr<ItemHolder>> m_Slots;

    void SaveGame() override
    {
        for (std::size_t i = 0; i < m_Slots.size(); ++i)
            m_Kind->Record(GetGameObject().Name(), i).Write(*m_Slots[i], *g_Database);
    }
};

void CheckOwners(fuzz::FuzzInput& in)
{
    test::TestWorld world(in.U16());
    auto stores = GameStores::UseMemory();
    auto& save = static_cast<MemoryKeyValueStore&>(stores.save);
    struct Owner
    {
        engine::GameObject* object;
        const StationFamily* kind;
        FixtureOwner* slots;
    };
    std::vector<Owner> owners;
    for (int n = in.Byte() % 10 + 1; n > 0 && !in.Empty(); --n)
    {
        const StationFamily& kind = kOwners[in.Byte() % kOwners.size()];
        engine::GameObject* object = world.Create(OwnerName(in));
        object->SetTag(kind.tag);
        auto* slots = object->AddComponent<FixtureOwner>();
        slots->m_Kind = &kind;
        for (std::size_t i = in.Byte() % kind.MaxSlots() + 1; i > 0; --i)
        {
            auto holder = std::make_unique<ItemHolder>();
            if (const ItemData* data = g_Database->FindItemByName(OddText(in)))
                holder->SetItem(SavableItem::Create(*data, OddInt(in)));
            slots->m_Slots.push_back(std::move(holder));
        }
        owners.push_back({object, &kind, slots});
    }
    // Old records lying about under any owner's keys.
    for (int n = in.Byte() % 8; n > 0 && !owners.empty(); --n)
    {
        const Owner& owner = owners[in.Byte() % owners.size()];
        StoreValue(in, owner.kind->Record(owner.object->Name(), in.Byte() % owner.kind->MaxSlots()), save);
    }
    Save* cycle = world.Create("Save")->AddComponent<Save>();
    world.Step();
    cycle->SaveGame();

    // Owners of one tag share their families' keys, so a numbered name may be carried only once per tag.
    std::map<std::string, std::string> numbered;
    const MemoryKeyValueStore committed = save.Reopened();
    for (const Owner& owner : owners)
    {
        const std::string& name = owner.object->Name();
        bool isNumbered = false;
        for (const StationFamily& kind : kOwners)
        {
            int number = 0;
            if (kind.tag != std::string_view(owner.kind->tag) || !OwnerNames::ParseNumbered(name, kind.prefix, number))
                continue;
            Expect(name == kind.prefix + std::to_string(number),
                   "\"" + name + "\" parses as number " + std::to_string(number));
            isNumbered = true;
        }
        if (!isNumbered)
            continue;
        Expect(numbered.emplace(std::string(owner.kind->tag) + "/" + name, owner.object->Path()).second,
               "two owners tagged " + std::string(owner.kind->tag) + " are named \"" + name + "\"");
        // A numbered owner's keys are its own: its items come back from the committed store.
        for (std::size_t i = 0; i < owner.slots->m_Slots.size(); ++i)
        {
            ItemHolder back;
            owner.kind->Record(name, i).Read(back, *g_Database, SlotRecord::ReadOptions(), committed);
            Expect(Describe(back) == Describe(*owner.slots->m_Slots[i]),
                   "owner \"" + name + "\" slot " + std::to_string(i) + " came back as " + Describe(back) +
                       " instead of " + Describe(*owner.slots->m_Slots[i]));
        }
    }
    GameStores::Close();
}

std::string InventoryContents(engine::Scene& scene)
{
    InventoryController* inventory = scene.Singleton<InventoryController>();
    if (!inventory)
        return "no inventory";
    std::string text;
    for (const auto* holders :
         {&inventory->InventoryHolders(), &inventory->HotbarHolders(), &inventory->GetEquipmentHolders()})
    {
        for (const auto& holder : *holders)
            text += Describe(*holder) + "; ";
        text += "| ";
    }
    return text;
}

// The inventory's slots as stored, and the counts an older save wrote for worn pieces.
void StoreInventoryValues(fuzz::FuzzInput& in, MemoryKeyValueStore& save)
{
    for (int n = in.Byte() % 24 + 1; n > 0 && !in.Empty(); --n)
    {
        const SlotRecordFamily& family = *kFamilies[in.Byte() % 3]; // the inventory's own: inventory, hotbar, equipment
        const int index = Index(in);
        if (in.Byte() % 4 == 0)
            save.SetInt("EquipmentEsyalarAmount_" + std::to_string(index), OddInt(in));
        else
            StoreValue(in, SlotRecord(family, {}, index), save);
    }
}

void CheckDeathRestore(fuzz::FuzzInput& in)
{
    auto stores = GameStores::UseMemory();
    StoreInventoryValues(in, static_cast<MemoryKeyValueStore&>(stores.save));
    test::TestWorld world;
    fuzz::AddHeadlessSystems(world.GetEngine(), false);
    Expect(fuzz::BuildIslandPlayer(world.GetScene()), "the island's player cannot be built");
    InventoryController* inventory = world.GetScene().Singleton<InventoryController>();
    Expect(inventory != nullptr, "the island's player has no inventory");
    world.Step();
    const int capacity = in.Byte() % 48;
    const std::vector<std::shared_ptr<ItemHolder>> bag = inventory->DeathRestore(capacity);
    Expect(static_cast<int>(bag.size()) == capacity, "the death bag has " + std::to_string(bag.size()) + " slots");
    for (const std::shared_ptr<ItemHolder>& holder : bag)
        if (holder->HasItem())
        {
            const int count = holder->CurrentItem()->CurrentInStack();
            Expect(count >= 1 && count <= std::max(1, holder->CurrentItem()->ItemData()->m_StackSize),
                   "a death bag holds " + Describe(*holder) + ", outside its stack size");
        }
    GameStores::Close();
}

void CheckInventory(fuzz::FuzzInput& in)
{
    auto stores = GameStores::UseMemory();
    auto& save = static_cast<MemoryKeyValueStore&>(stores.save);
    save.SetInt("Saved", 1);
    for (int n = in.Byte() % 24 + 1; n > 0 && !in.Empty(); --n)
    {
        const SlotRecordFamily& family = *kFamilies[in.Byte() % 3]; // the inventory's own: inventory, hotbar, equipment
        StoreValue(in, SlotRecord(family, {}, Index(in)), save);
    }
    if (in.Byte() & 1)
        save.SetString("Saved", "1");

    std::string restored;
    {
        test::TestWorld world;
        fuzz::AddHeadlessSystems(world.GetEngine(), false);
        Expect(fuzz::BuildIslandPlayer(world.GetScene()), "the island's player cannot be built");
        world.Step(2);
        restored = InventoryContents(world.GetScene());
        Save* cycle = world.GetScene().FindObjectOfType<Save>();
        Expect(cycle && cycle->SaveGame(), "the restored game could not be saved");
    }
    const MemoryKeyValueStore committedSettings = static_cast<MemoryKeyValueStore&>(stores.settings).Reopened();
    const MemoryKeyValueStore committedSave = save.Reopened();
    GameStores::Use(std::make_unique<MemoryKeyValueStore>(committedSettings.Reopened()),
                    std::make_unique<MemoryKeyValueStore>(committedSave.Reopened()));
    {
        test::TestWorld world;
        fuzz::AddHeadlessSystems(world.GetEngine(), false);
        Expect(fuzz::BuildIslandPlayer(world.GetScene()), "the island's player cannot be built again");
        world.Step(2);
        const std::string again = InventoryContents(world.GetScene());
        Expect(again == restored, "the inventory changed over a save: " + restored + " came back as " + again);
    }
    GameStores::Close();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    fuzz::ScratchContent();
    fuzz::RegisterGameComponents();
    g_Database = std::make_unique<ItemDatabase>();
    Expect(ItemDatabase::LoadDefault(*g_Database), "the item database cannot be read");
    g_ItemNames = g_Database->GetAllItemNames();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput in(data, size);
    // The inventory and the death bag build scenes, a hundred times the cost of the others: one input in nine
    // each.
    const std::uint8_t reader = in.Byte() % 9;
    if (reader < 5)
        CheckRecords(in);
    else if (reader < 7)
        CheckOwners(in);
    else if (reader == 7)
        CheckInventory(in);
    else
        CheckDeathRestore(in);
    fuzz::ExpectOneLinePerEntry(kHarness);
    return 0;
}
