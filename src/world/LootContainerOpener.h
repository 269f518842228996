#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vh
{

class InventoryController;
class ItemContainer;
class LootObject;

// The loot panel's side of looting: opens a container in the panel when the inventory controller's
// OpenLootContainer request comes (its approver, installed when it starts) and takes everything at once
// (LootAll, the panel's take-all button).
class LootContainerOpener : public engine::Component
{
public:
    // The panel's slots; unset: the "Loot" collection.
    engine::Ref<ItemContainer> m_ItemContainer;
    // The container shown last.
    engine::Ref<LootObject> m_CurLootObject;

    // LootAll takes nothing once this many inventory slots are occupied.
    static constexpr int InventoryLimit = 24;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnDestroy() override;

    // Refused unless the inventory is closed and the state Loot is accepted; then the panel shows the
    // container's slots (and follows them when its loot respawns).
    bool Try_OpenLootContainer(LootObject* container);

    // Moves the shown container's items into the "Inventory" collection, slot by slot: a loot item goes whole
    // into the first empty inventory slot, or, when a stackable item comes first, is stacked into the
    // collection with its own property values (what does not fit stays). Every loot slot handled counts as
    // one more occupied slot; at InventoryLimit it stops. Nothing happens when the controller is disabled.
    void LootAll(InventoryController& inventoryController);
    // The take-all button's operation: LootAll with the scene's inventory controller.
    void LootAll();

private:
    ItemContainer* Panel();
    void Show(LootObject& container);

    engine::Ref<InventoryController> m_Inventory;
    engine::Ref<LootObject> m_Followed;
    ListenerHandle m_Replaced;
};

} // namespace vh
