#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vh
{

class InventoryController;
class ItemContainer;
class LootObject;

// The loot panel's side of looting: opens a container in the panel when the inventory controller's
// OpenLootContainer request comes (its approver, installed when it starts).
class LootContainerOpener : public engine::Component
{
public:
    // The panel's slots; unset: the "Loot" collection.
    engine::Ref<ItemContainer> m_ItemContainer;
    // The container shown last.
    engine::Ref<LootObject> m_CurLootObject;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnDestroy() override;

    // Refused unless the inventory is closed and the state Loot is accepted; then the panel shows the
    // container's slots.
    bool Try_OpenLootContainer(LootObject* container);

private:
    ItemContainer* Panel();
    void Show(LootObject& container);

    engine::Ref<InventoryController> m_Inventory;
};

} // namespace vh
