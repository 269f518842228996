#include "core/PlayerEventHandler.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/inventory/InventoryController.h"
#include "persistence/SaveStore.h"
#include "persistence/SlotRecord.h"
#include "persistence/SlotRecordFamily.h"

namespace vh
{
namespace
{

constexpr const char* kSavedKey = "Saved";

void WriteAll(const SlotRecordFamily& family, const std::vector<std::shared_ptr<ItemHolder>>& holders,
              const ItemDatabase& database)
{
    for (std::size_t i = 0; i < holders.size(); ++i)
        SlotRecord(family, {}, static_cast<int>(i)).Write(*holders[i], database);
}

void ReadAll(const SlotRecordFamily& family, const std::vector<std::shared_ptr<ItemHolder>>& holders,
             const ItemDatabase& database)
{
    // A stored durability of exactly 0 is what a missing key reads as: such an item keeps its definition's.
    SlotRecord::ReadOptions options;
    options.m_SkipZeroDurability = true;
    for (std::size_t i = 0; i < holders.size(); ++i)
        SlotRecord(family, {}, static_cast<int>(i)).Read(*holders[i], database, options);
}

} // namespace

void InventoryController::SaveGame()
{
    // From death to respawn the holders are empty and the last save's records are what the bag was made of:
    // a restart meanwhile must find them, and the "Saved" that goes with them.
    if (const PlayerEventHandler* player = m_Player.Get(); player && player->Respawning.Get())
        return;
    // Without a database nothing was restored, so the records on disk are left as they are.
    if (m_Database)
    {
        WriteAll(SlotRecordFamilies::Inventory, m_InventoryCollection, *m_Database);
        WriteAll(SlotRecordFamilies::Hotbar, m_HotbarCollection, *m_Database);
        // Worn pieces keep only a name and a durability; they come back with a count of 1.
        WriteAll(SlotRecordFamilies::Equipment, m_EquipmentHolders, *m_Database);
    }
    SaveStore::Get().SetInt(kSavedKey, Saved);
}

void InventoryController::RestoreGame()
{
    if (!m_Database || !SaveStore::Get().HasKey(kSavedKey))
        return;
    // A player already dead when this starts (an older save's health of 0) has had its bag made from these
    // very records.
    if (const PlayerEventHandler* player = m_Player.Get(); player && player->Respawning.Get())
        return;
    ReadAll(SlotRecordFamilies::Inventory, m_InventoryCollection, *m_Database);
    ReadAll(SlotRecordFamilies::Hotbar, m_HotbarCollection, *m_Database);
    ReadAll(SlotRecordFamilies::Equipment, m_EquipmentHolders, *m_Database);
}

} // namespace vh
