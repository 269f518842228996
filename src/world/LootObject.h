#pragma once

#include "core/IDeathBag.h"
#include "core/InteractableObject.h"

#include <memory>
#include <vector>

namespace vh
{

class ItemHolder;
class PlayerEventHandler;

// A container whose slots the player takes items from through the loot panel. The death bag (isDeathLoot) is
// filled by the inventory when the player dies (through IDeathBag) and is never saved; a storage starts
// empty.
class LootObject : public InteractableObject, public IDeathBag
{
public:
    // The container's slots in slot order.
    std::vector<std::shared_ptr<ItemHolder>> ItemHolders;
    int m_Capacity = 8;
    // Kinds (the first that applies decides how it is filled).
    bool StorageSave = false;
    bool Storage = false;
    bool isAirdrop = false;
    bool isDeathLoot = false;

    LootObject() = default;
    // A copy takes the configured fields and fills itself anew when it starts.
    LootObject(const LootObject& other);

    void Configure(const engine::Config& config) override;
    void Start() override;

    // The player uses it: opens it in the loot panel if the inventory controller's OpenLootContainer request
    // accepts it (refused silently when the inventory is open or the state change is refused).
    void OnInteract(PlayerEventHandler& player) override;
    // The same, for the parts of a carcass.
    void ManualInteract(PlayerEventHandler& player);

    int DeathBagCapacity() const override { return m_Capacity; }
    void FillDeathBag(std::vector<std::shared_ptr<ItemHolder>> holders) override;

private:
    void Open(PlayerEventHandler& player);
    std::vector<std::shared_ptr<ItemHolder>> EmptyHolders() const;

    bool m_Filled = false;
};

} // namespace vh
