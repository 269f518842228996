#pragma once

#include "core/Attempt.h"
#include "core/ListenerHandle.h"
#include "core/Message.h"
#include "core/Value.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "items/inventory/InventoryState.h"
#include "persistence/ISaveable.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{
class Collider;
class GameObject;
} // namespace vh::engine

namespace vh
{

class Anvil;
class ItemContainer;
class ItemData;
class ItemDatabase;
class ItemDragHandler;
class ItemHolder;
class LootObject;
class PlayerEventHandler;
class SavableItem;
class Slot;
class SmeltingStation;
class Workbench;
struct CraftData;
struct HealthEventData;

// The player's side of the item system (the scene's singleton): owns the inventory, hotbar and equipment
// holders and binds them to the on-screen collections when it is created, keeps the inventory screen's
// state, adds items to collections by name or id, throws items into the world, wears armour down when the
// player is hurt, and saves and restores its holders (restore when it starts, only in a continued game).
class InventoryController : public engine::Component, public ISaveable
{
public:
    // Content file of the item database; empty: the game controller's.
    std::string m_ItemDatabase;
    int m_InventorySize = 24;
    int m_HotbarSize = 6;
    // Written under "Saved" at every inventory save (configured as "Saved").
    int Saved = 1;
    // One equipment holder per collection name, in this order (saved under that index).
    std::vector<std::string> m_EquipmentList;
    engine::Vector3 m_DropOffset{0.f, 0.f, 0.8f}; // from the camera, in its space
    float m_DropAngularFactor = 150.f;
    float m_DropSpeed = 8.f; // units per second along the camera's forward direction
    // The camera items are thrown from; none: the game controller's world camera, else the "MainCamera".
    engine::Ref<engine::GameObject> worldCamera;
    // The death bag's template, and the last bag made.
    std::string DeathObject;
    engine::Ref<engine::GameObject> SpawnedObject;
    // The equip sound: a clip of this list, at a volume and pitch drawn from these ranges.
    std::vector<std::string> m_EquipClips{"equip"};
    engine::Vector2 m_EquipVolume{0.8f, 1.f};
    engine::Vector2 m_EquipPitch{0.95f, 1.05f};

    // Seconds of game time that must pass between two accepted state changes.
    static constexpr float kStateChangeInterval = 0.5f;
    // Dropped items never spin faster than this (radians per second): the design's spin is far above what a
    // physics step can integrate.
    static constexpr float kMaxDropSpin = 7.f;

    static constexpr const char* NoDatabaseError = "No ItemDatabase specified, the inventory will be disabled!";
    // {0} is the collection's name.
    static constexpr const char* NoCollectionWarning = "No collection with the name '{0}' was found! No item added.";
    static constexpr const char* NoGuiCollectionWarning = "No GUI collection with the name '{0}' was found!";

    Value<ET::InventoryState> State{ET::InventoryState::Closed};
    // Requests; SetState is approved by TryChange_State, the others by the screens that open them.
    Attempt<ET::InventoryState> SetState;
    Attempt<SmeltingStation*> OpenFurnace;
    Attempt<SmeltingStation*> OpenCampfire;
    Attempt<LootObject*> OpenLootContainer;
    Attempt<Anvil*> OpenAnvil;
    Attempt<Workbench*> OpenWorkbench;
    Attempt<const CraftData&> CraftItem;
    // Sent with the holder whenever an equipment holder changes.
    Message<ItemHolder&> EquipmentChanged;

    InventoryController();
    InventoryController(const InventoryController&) = delete;
    ~InventoryController() override;

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The current scene's instance, or null.
    static InventoryController* Instance();

    // Adds to the first collection of that name; false (added 0) when the controller is disabled, the
    // database holds no such item, or there is no such collection (logged).
    bool AddItemToCollection(std::string_view itemName, int amount, std::string_view collection, int& added);
    bool AddItemToCollection(std::string_view itemName, int amount, std::string_view collection);
    bool AddItemToCollection(int itemId, int amount, std::string_view collection, int& added);
    bool AddItemToCollection(int itemId, int amount, std::string_view collection);

    // The approver of SetState: accepted only when more than kStateChangeInterval seconds of game time have
    // passed since the last accepted change; clears the interface's selected element.
    bool TryChange_State(ET::InventoryState state);
    bool IsClosed() const { return State.Is(ET::InventoryState::Closed); }

    const ItemDatabase* Database() const { return m_Database.get(); }
    const std::vector<std::shared_ptr<ItemHolder>>& GetEquipmentHolders() const { return m_EquipmentHolders; }
    const std::vector<std::shared_ptr<ItemHolder>>& InventoryHolders() const { return m_InventoryCollection; }
    const std::vector<std::shared_ptr<ItemHolder>>& HotbarHolders() const { return m_HotbarCollection; }
    // The first on-screen collection of that name, or null (not logged).
    ItemContainer* GetCollection(std::string_view name) const;

    // Throws the item into the world in front of the camera, carried by its pickup; the slot passed (if
    // any) lets go of it. Refused (false) for no item, an item without a world object and building pieces.
    bool Try_DropItem(const std::shared_ptr<SavableItem>& item, Slot* parentSlot);

    // The "Inventory" collection's count and removal by name.
    int GetItemCount(std::string_view name) const;
    void RemoveItems(std::string_view name, int amount);
    // Empties the slot of the first collection that holds this very instance.
    bool TryRemoveItem(const SavableItem* item);
    void RemoveItemsFromCollection(std::string_view name);
    // Throws every item of the collection into the world; building pieces are discarded, refused throws stay.
    void DropItemsFromCollection(std::string_view name);

    // The player died: the inventory screen closes, a death bag holding what the last save recorded is made
    // where the player fell, and every inventory, hotbar and equipment slot is emptied.
    void On_PlayerDeath();
    // `capacity` new holders filled from the saved records: equipment record i into holder i, hotbar record
    // i − 4 and inventory record i − 10 over it (a later record replaces an earlier one).
    std::vector<std::shared_ptr<ItemHolder>> DeathRestore(int capacity) const;
    // Makes a death bag from DeathObject at the controller's position, filled by DeathRestore; the bag, or
    // null. It copies the last save whatever the player carries: the console's, never a player control's.
    engine::GameObject* DeathSpawn();

    // The inventory save: every inventory, hotbar and equipment slot record, then "Saved".
    void SaveGame() override;
    SaveRole GetSaveRole() const override { return SaveRole::Inventory; }
    // Reads the slot records back into the holders (what Start does in a continued game).
    void RestoreGame();

private:
    // The checks every add shares; `find` looks the item up once they pass.
    bool AddFoundItem(const std::function<const ItemData*()>& find, int amount, std::string_view collection,
                      int& added);
    void BindCollections();
    void FindPlayer();
    void On_HealthChanged(const HealthEventData& data);
    void On_EquipmentHolderUpdated(ItemHolder& holder);
    void OnChanged_State(ET::InventoryState state);
    void PlayEquipSound() const;
    engine::GameObject* DropCamera() const;
    engine::Collider* PlayerCollider() const;

    std::shared_ptr<const ItemDatabase> m_Database;
    engine::Ref<PlayerEventHandler> m_Player;
    engine::Ref<ItemDragHandler> m_DragHandler;
    std::vector<engine::Ref<ItemContainer>> m_AllCollections;
    float m_LastTimeToggledInventory = 0.f;
    std::vector<std::shared_ptr<ItemHolder>> m_InventoryCollection;
    std::vector<std::shared_ptr<ItemHolder>> m_HotbarCollection;
    std::vector<std::shared_ptr<ItemHolder>> m_EquipmentHolders;
    std::vector<ListenerHandle> m_EquipmentUpdated;
    // What each equipment holder held at its last update; compared only, never used.
    std::vector<const SavableItem*> m_WornItems;
    ListenerHandle m_HealthChanged;
    ListenerHandle m_Died;
    ListenerHandle m_Dropped;
    bool m_Bound = false;
};

} // namespace vh
