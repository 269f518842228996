#include "persistence/SlotRecord.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "persistence/GameStores.h"
#include "persistence/SaveStore.h"
#include "platform/store/KeyValueStore.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace vh
{
namespace
{
constexpr std::string_view kDurability = "Durability";
constexpr std::string_view kAmmo = "Ammo";
constexpr std::string_view kRefill = "Refill";
constexpr std::string_view kContainerAmount = "Container Amount";
constexpr std::string_view kRequiresAmmoMag = "Requires Ammo Mag";
constexpr std::string_view kHasAmmoMag = "Has Ammo Mag";

std::string MakeKey(std::string_view owner, std::string_view stem, const SlotRecordFamily& family, int index)
{
    if (stem.empty())
        return {};
    std::string key;
    if (family.m_OwnerNamed)
        key.append(owner);
    key.append(stem);
    if (family.m_Indexed)
        key.append(engine::NumberText::Whole(index));
    return key;
}

void DeleteIfKept(platform::KeyValueStore& store, const std::string& key)
{
    if (!key.empty() && store.TypeOf(key) != platform::ValueType::None)
        store.DeleteKey(key);
}

void KeepString(platform::KeyValueStore& store, const std::string& key, const std::string& value)
{
    if (store.TypeOf(key) != platform::ValueType::String || store.GetString(key) != value)
        store.SetString(key, value);
}

void KeepInt(platform::KeyValueStore& store, const std::string& key, int value)
{
    if (key.empty())
        return;
    if (store.TypeOf(key) != platform::ValueType::Int || store.GetInt(key) != value)
        store.SetInt(key, value);
}

void KeepFloat(platform::KeyValueStore& store, const std::string& key, float value)
{
    if (key.empty())
        return;
    if (!std::isfinite(value))
    {
        // The store refuses it (and says so); the key must not keep an older value meanwhile.
        store.DeleteKey(key);
        store.SetFloat(key, value);
        return;
    }
    if (store.TypeOf(key) != platform::ValueType::Float ||
        std::bit_cast<std::uint32_t>(store.GetFloat(key)) != std::bit_cast<std::uint32_t>(value))
        store.SetFloat(key, value);
}

// The stored value of a property key, taken only from a key that holds a value of the type asked for: any
// other value reads as the default (and the store says so), which would wipe out the item's own value.
bool ReadFloat(const platform::KeyValueStore& store, const std::string& key, float& value)
{
    if (key.empty() || !store.HasKey(key))
        return false;
    value = store.GetFloat(key);
    return store.TypeOf(key) == platform::ValueType::Float;
}

bool ReadInt(const platform::KeyValueStore& store, const std::string& key, int& value)
{
    if (key.empty() || !store.HasKey(key))
        return false;
    value = store.GetInt(key);
    return store.TypeOf(key) == platform::ValueType::Int;
}
} // namespace

SlotRecord::SlotRecord(const SlotRecordFamily& family, std::string_view owner, int index)
    : m_NameKey(MakeKey(owner, family.m_NameStem, family, index)),
      m_AmountKey(MakeKey(owner, family.m_AmountStem, family, index)),
      m_DurabilityKey(MakeKey(owner, family.m_DurabilityStem, family, index)),
      m_AmmoKey(MakeKey(owner, family.m_AmmoStem, family, index)),
      m_ContainerAmountKey(MakeKey(owner, family.m_ContainerAmountStem, family, index))
{
}

void SlotRecord::Delete(platform::KeyValueStore& store) const
{
    DeleteIfKept(store, m_NameKey);
    DeleteIfKept(store, m_AmountKey);
    DeleteIfKept(store, m_DurabilityKey);
    DeleteIfKept(store, m_AmmoKey);
    DeleteIfKept(store, m_ContainerAmountKey);
}

bool SlotRecord::HoldsUnreadRecord(const platform::KeyValueStore& store, const ItemDatabase& database) const
{
    if (!store.HasKey(m_NameKey))
        return false;
    if (store.TypeOf(m_NameKey) != platform::ValueType::String)
        return true;
    const std::string name = store.GetString(m_NameKey);
    return !name.empty() && !database.FindItemByName(name);
}

void SlotRecord::Write(ItemHolder& holder, const ItemDatabase& database) const
{
    Write(holder, database, GameStores::SaveBacking());
}

void SlotRecord::Write(ItemHolder& holder, const ItemDatabase& database, platform::KeyValueStore& store) const
{
    std::shared_ptr<SavableItem> item = holder.CurrentItem();
    // Saving a count of 0 would come back as 1, and an unbound item as nothing: both are no item.
    if (item && (!item->Initialized() || item->CurrentInStack() < 1))
    {
        holder.SetItem(nullptr);
        item.reset();
    }
    if (!item)
    {
        // A record that could not be restored (an item renamed or gone from the content, a value the store
        // cannot read) left the slot empty; deleting it would lose the item for good.
        if (!HoldsUnreadRecord(store, database))
            Delete(store);
        return;
    }
    const ItemProperty::Value* durability = item->GetPropertyValue(kDurability);
    const ItemProperty::Value* ammo = item->GetPropertyValue(kAmmo);
    const ItemProperty::Value* amount = item->HasProperty(kRefill) ? item->GetPropertyValue(kContainerAmount) : nullptr;

    // The same end state as deleting the five keys and writing the item's, without touching keys that already
    // hold the right value: most slots do not change between two saves.
    KeepString(store, m_NameKey, item->ItemData()->m_Name);
    if (!m_AmountKey.empty())
        KeepInt(store, m_AmountKey, item->CurrentInStack());
    if (durability)
        KeepFloat(store, m_DurabilityKey, durability->m_Float.Current());
    else
        DeleteIfKept(store, m_DurabilityKey);
    if (ammo)
        KeepInt(store, m_AmmoKey, ammo->m_Int.Current());
    else
        DeleteIfKept(store, m_AmmoKey);
    if (amount)
        KeepFloat(store, m_ContainerAmountKey, amount->m_Float.Current());
    else
        DeleteIfKept(store, m_ContainerAmountKey);
}

bool SlotRecord::Read(ItemHolder& holder, const ItemDatabase& database) const
{
    return Read(holder, database, ReadOptions(), SaveStore::Get());
}

bool SlotRecord::Read(ItemHolder& holder, const ItemDatabase& database, const ReadOptions& options) const
{
    return Read(holder, database, options, SaveStore::Get());
}

bool SlotRecord::Read(ItemHolder& holder, const ItemDatabase& database, const ReadOptions& options,
                      const platform::KeyValueStore& store) const
{
    const std::string name = store.GetString(m_NameKey);
    if (name.empty())
        return false;
    const ItemData* data = database.FindItemByName(name);
    if (!data)
    {
        engine::Log::Warning("Slot record \"" + m_NameKey + "\" names the item \"" + name +
                             "\", which the item database does not know; the slot stays empty and the "
                             "record is kept until the slot is given an item.");
        return false;
    }
    int count = 1;
    if (!m_AmountKey.empty())
        count = store.GetInt(m_AmountKey);
    std::shared_ptr<SavableItem> item = SavableItem::Create(*data, count);

    // A key that is absent was never written for this item (it gained the property since), and one that holds
    // no value of its type cannot be used: the definition's value stands rather than a zero.
    float stored = 0.f;
    if (ReadFloat(store, m_DurabilityKey, stored))
        if (ItemProperty::Value* durability = item->GetPropertyValue(kDurability))
            if (!(options.m_SkipZeroDurability && stored == 0.f))
                durability->SetValue(ItemProperty::Type::Float,
                                     ItemProperty::Float(stored, durability->m_Float.Default()));
    int rounds = 0;
    if (ReadInt(store, m_AmmoKey, rounds))
        if (ItemProperty::Value* ammo = item->GetPropertyValue(kAmmo))
            ammo->SetValue(ItemProperty::Type::Int, ItemProperty::Int(rounds, ammo->m_Int.Default()));
    // The magazine has no key of its own: a magazine-fed weapon holding rounds holds them in one.
    if (item->HasProperty(kRequiresAmmoMag))
        if (ItemProperty::Value* inserted = item->GetPropertyValue(kHasAmmoMag); inserted && rounds > 0)
            inserted->SetValue(ItemProperty::Type::Bool, true);
    if (item->HasProperty(kRefill) && ReadFloat(store, m_ContainerAmountKey, stored))
        if (ItemProperty::Value* amount = item->GetPropertyValue(kContainerAmount))
            amount->SetValue(ItemProperty::Type::Float, ItemProperty::Float(stored, amount->m_Float.Default()));

    holder.SetItem(std::move(item));
    return true;
}

} // namespace vh
