#pragma once

#include "persistence/SlotRecordFamily.h"

#include <string>
#include <string_view>

namespace vh::platform
{
class KeyValueStore;
}

namespace vh
{

class ItemDatabase;
class ItemHolder;

// The persisted form of one item slot: up to five keys (name, amount, durability, ammo, container amount) of one
// family, for one owner and slot index. Owners write one record per slot when the game saves and read it back
// when they start. Without a store argument both go to SaveStore.
class SlotRecord
{
public:
    struct ReadOptions
    {
        // The inventory's rule: a stored durability of exactly 0 (what a missing key reads as) is not applied.
        bool m_SkipZeroDurability = false;
    };

    // `owner` is used by owner-named families only, `index` by multi-slot families only.
    explicit SlotRecord(const SlotRecordFamily& family, std::string_view owner = {}, int index = 0);

    // Empty for a key the family does not keep.
    const std::string& NameKey() const { return m_NameKey; }
    const std::string& AmountKey() const { return m_AmountKey; }
    const std::string& DurabilityKey() const { return m_DurabilityKey; }
    const std::string& AmmoKey() const { return m_AmmoKey; }
    const std::string& ContainerAmountKey() const { return m_ContainerAmountKey; }

    // Deletes the record's keys, then writes the item of `holder` if it holds one: name, amount, and the current
    // "Durability", "Ammo" and (for items with "Refill") "Container Amount". A holder whose item is not bound to
    // a definition or has no count left is emptied instead. An empty holder leaves a record it could not have
    // read untouched (a name `database` does not know, or a name key holding no text), so an item renamed in
    // the content is not lost while its slot stays empty.
    void Write(ItemHolder& holder, const ItemDatabase& database) const;
    void Write(ItemHolder& holder, const ItemDatabase& database, platform::KeyValueStore& store) const;

    // Puts a new instance of the stored item into `holder` (count clamped to the stack size, properties from the
    // definition, then the stored current values over them, defaults kept; a property key holding no value
    // of its type leaves the definition's value; a "Requires Ammo Mag" weapon read with rounds holds its
    // magazine). A missing or unknown name (the latter logged) leaves the holder as it is and returns false.
    bool Read(ItemHolder& holder, const ItemDatabase& database) const;
    bool Read(ItemHolder& holder, const ItemDatabase& database, const ReadOptions& options) const;
    bool Read(ItemHolder& holder, const ItemDatabase& database, const ReadOptions& options,
              const platform::KeyValueStore& store) const;

    void Delete(platform::KeyValueStore& store) const;

private:
    bool HoldsUnreadRecord(const platform::KeyValueStore& store, const ItemDatabase& database) const;

    std::string m_NameKey;
    std::string m_AmountKey;
    std::string m_DurabilityKey;
    std::string m_AmmoKey;
    std::string m_ContainerAmountKey;
};

} // namespace vh
