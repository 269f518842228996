#include "world/LootObject.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "items/ItemHolder.h"
#include "items/inventory/InventoryController.h"

#include <algorithm>

namespace vh
{

LootObject::LootObject(const LootObject& other)
    : InteractableObject(other), IDeathBag(other), m_Capacity(other.m_Capacity),
      StorageSave(other.StorageSave), Storage(other.Storage), isAirdrop(other.isAirdrop),
      isDeathLoot(other.isDeathLoot)
{
}

void LootObject::Configure(const engine::Config& c)
{
    c.Read("m_Capacity", m_Capacity);
    if (m_Capacity < 0) c.Fail("m_Capacity", "can't be negative");
    c.Read("StorageSave", StorageSave);
    c.Read("Storage", Storage);
    c.Read("isAirdrop", isAirdrop);
    c.Read("isDeathLoot", isDeathLoot);
}

std::vector<std::shared_ptr<ItemHolder>> LootObject::EmptyHolders() const
{
    std::vector<std::shared_ptr<ItemHolder>> holders;
    holders.reserve(static_cast<std::size_t>(std::max(m_Capacity, 0)));
    for (int i = 0; i < m_Capacity; ++i)
        holders.push_back(std::make_shared<ItemHolder>());
    return holders;
}

void LootObject::Start()
{
    // The death bag has been filled by the inventory when it was made, before it started.
    if (isDeathLoot || m_Filled) return;
    ItemHolders = EmptyHolders();
}

void LootObject::FillDeathBag(std::vector<std::shared_ptr<ItemHolder>> holders)
{
    ItemHolders = std::move(holders);
    m_Filled = true;
}

void LootObject::OnInteract(PlayerEventHandler& player)
{
    Open(player);
}

void LootObject::ManualInteract(PlayerEventHandler& player)
{
    Open(player);
}

void LootObject::Open(PlayerEventHandler& player)
{
    (void)player;
    if (!Enabled()) return;
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory) return;
    if (!inventory->OpenLootContainer.HasTryer())
    {
        engine::Log::Warning("'" + GetGameObject().Path() + "' can't be opened: the scene has no loot panel");
        return;
    }
    inventory->OpenLootContainer.Try(this);
}

} // namespace vh
