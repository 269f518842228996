#include "core/IDeathBag.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/inventory/InventoryController.h"
#include "persistence/SaveStore.h"
#include "persistence/SlotRecord.h"
#include "persistence/SlotRecordFamily.h"

#include <algorithm>

namespace vh
{
namespace
{
// Bag slots 0..3 take the equipment, 4..9 the hotbar and 10 on the inventory.
constexpr int kHotbarOffset = 4;
constexpr int kInventoryOffset = 10;
constexpr const char* kEquipmentAmountStem = "EquipmentEsyalarAmount_";

// Reads a saved record into `holder` when the store has one; a later record replaces an earlier one.
void ReadInto(const SlotRecordFamily& family, int index, ItemHolder& holder, const ItemDatabase& database)
{
    if (index < 0)
        return;
    SlotRecord::ReadOptions options;
    options.m_SkipZeroDurability = true;
    SlotRecord(family, {}, index).Read(holder, database, options);
}
} // namespace

std::vector<std::shared_ptr<ItemHolder>> InventoryController::DeathRestore(int capacity) const
{
    std::vector<std::shared_ptr<ItemHolder>> holders;
    for (int i = 0; i < capacity; ++i)
        holders.push_back(std::make_shared<ItemHolder>());
    if (!m_Database)
        return holders;
    const SaveStore& store = SaveStore::Get();
    for (int i = 0; i < capacity; ++i)
    {
        ItemHolder& holder = *holders[static_cast<std::size_t>(i)];
        ReadInto(SlotRecordFamilies::Equipment, i, holder, *m_Database);
        // Worn pieces are saved without a count; one written by an older save still counts, within the stack
        // size as every stored count.
        const std::string amountKey = kEquipmentAmountStem + std::to_string(i);
        if (holder.HasItem() && store.TypeOf(amountKey) == platform::ValueType::Int && store.GetInt(amountKey) > 0)
        {
            const ItemData* data = holder.CurrentItem()->ItemData();
            const int most = data ? std::max(1, data->m_StackSize) : 1;
            holder.CurrentItem()->SetCurrentInStack(std::min(store.GetInt(amountKey), most));
        }
        ReadInto(SlotRecordFamilies::Hotbar, i - kHotbarOffset, holder, *m_Database);
        ReadInto(SlotRecordFamilies::Inventory, i - kInventoryOffset, holder, *m_Database);
    }
    return holders;
}

engine::GameObject* InventoryController::DeathSpawn()
{
    if (DeathObject.empty())
    {
        engine::Log::Warning("InventoryController on '" + GetGameObject().Path() +
                             "' has no death bag template (DeathObject); no bag is made");
        return nullptr;
    }
    engine::GameObject* bag = engine::ContentLoader::Instantiate(GetScene(), DeathObject, GetTransform().Position(),
                                                                 engine::Quaternion(1.f, 0.f, 0.f, 0.f));
    if (!bag)
        return nullptr;
    IDeathBag* loot = bag->GetComponentInChildren<IDeathBag>(true);
    if (!loot)
    {
        engine::Log::Warning("The death bag '" + bag->Path() + "' holds no container for the items");
        return bag;
    }
    loot->FillDeathBag(DeathRestore(loot->DeathBagCapacity()));
    SpawnedObject = bag;
    return bag;
}

void InventoryController::On_PlayerDeath()
{
    if (!IsClosed() && !SetState.Try(ET::InventoryState::Closed))
        // Within half a second of the last change: a dead player's screen closes all the same.
        State.Set(ET::InventoryState::Closed);
    DeathSpawn();
    for (const auto* collection : {&m_InventoryCollection, &m_HotbarCollection, &m_EquipmentHolders})
        for (const std::shared_ptr<ItemHolder>& holder : *collection)
            if (holder->HasItem())
                holder->SetItem(nullptr);
}

} // namespace vh
