#pragma once

#include "core/IDeathBag.h"
#include "core/InteractableObject.h"
#include "core/ListenerHandle.h"
#include "core/Message.h"
#include "engine/core/Object.h"
#include "items/ItemToGenerate.h"
#include "persistence/ISaveable.h"

#include <memory>
#include <vector>

namespace vh::engine
{
class Transform;
}

namespace vh
{

class InventoryController;
class ItemDatabase;
class ItemHolder;
class PlayerEventHandler;

// A container whose slots the player takes items from through the loot panel: a crate filled by its loot
// entries, a supply crate (removed 120 s after it is first opened), a storage box whose slots are saved
// (StorageSave; its lid opens while it is used), a plain storage that starts empty and keeps nothing, a
// carcass, or the death bag. Crate contents are not saved: the next start rolls them anew.
class LootObject : public InteractableObject, public ISaveable, public IDeathBag
{
public:
    // The container's slots in slot order; replaced whole by LootRespawn.
    std::vector<std::shared_ptr<ItemHolder>> ItemHolders;
    int m_Capacity = 8;
    // Entry i makes the item of slot i (content: ItemToGenerate's own field names).
    std::vector<ItemToGenerate> m_InitialItems;
    // The lid, turned about its local x axis.
    engine::Ref<engine::Transform> m_Cover;
    float m_OpenSpeed = 6.f;
    float m_ClosedRotation = 0.f; // degrees
    float m_OpenRotation = 60.f;  // degrees
    float m_CurrentRotation = 0.f;
    // Kinds (the first that applies decides how it is filled): the death bag, a saved storage box, a plain
    // storage, else a crate; a supply crate is removed after its first opening.
    bool StorageSave = false;
    bool Storage = false;
    bool isAirdrop = false;
    bool isDeathLoot = false;

    // Sent after LootRespawn replaced ItemHolders, so whoever shows the old holders can rebind.
    Message<LootObject&> ItemHoldersReplaced;

    static constexpr float AirdropRemoveDelay = 120.f; // seconds of game time after an opening
    static constexpr float RespawnDelay = 1.f;         // seconds RespawnLoot waits
    static constexpr float LidTolerance = 1.f;         // degrees from the target at which the lid stops

    LootObject() = default;
    // A copy takes the configured fields and fills itself anew when it starts.
    LootObject(const LootObject& other);

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnDestroy() override;

    // The player uses it: opens it in the loot panel if the inventory controller's OpenLootContainer request
    // accepts it (refused silently when the inventory is open or the state change is refused).
    void OnInteract(PlayerEventHandler& player) override;
    // The same, for the parts of a carcass.
    void ManualInteract(PlayerEventHandler& player);

    // A storage box writes the slot records of all its slots under its object's name; others write nothing.
    void SaveGame() override;
    // A storage box reads its slots back (what Start does).
    void RestoreSlots();
    // Any container's slots as records under `owner` (a supply crate saved by the airdrop manager); a container
    // restored from them before it starts keeps them instead of rolling its loot.
    void WriteSlots(const std::string& owner);
    void RestoreSlots(const std::string& owner);
    static void DeleteSlots(const std::string& owner, int capacity = 64);
    // A supply crate restored as opened: off the map, and gone when the seconds left are up.
    void ResumeAirdropRemoval(float secondsLeft);

    // Waits RespawnDelay, then LootRespawn.
    engine::Routine RespawnLoot();
    // New holders filled from m_InitialItems as a crate is, whatever the kind.
    void LootRespawn();
    // The supply crate's removal from the mini-map at once and from the world 120 s after the opening that
    // started it.
    engine::Routine AirdropFunc();
    // A supply crate opened at least once, and the seconds its removal still waits.
    bool AirdropOpened() const { return m_AirdropOpenedAt >= 0.f; }
    float AirdropSecondsLeft() const;
    bool ShownInLootPanel() const;
    // The lid turns towards open or closed; a new lid routine stops the one before it.
    void StartCover(bool open);

    // "death loot", "storage box", "storage", "crate", plus ", supply crate" when isAirdrop.
    std::string KindName() const;
    bool CoverMoving() const;

    // The death bag: the inventory hands it the holders it filled, before the bag starts.
    int DeathBagCapacity() const override { return m_Capacity; }
    void FillDeathBag(std::vector<std::shared_ptr<ItemHolder>> holders) override;

private:
    float m_AirdropOpenedAt = -1.f;

    engine::Routine C_OpenCover(bool open);
    void Open(PlayerEventHandler& player);
    std::vector<std::shared_ptr<ItemHolder>> EmptyHolders() const;
    std::vector<std::shared_ptr<ItemHolder>> GeneratedHolders();
    void ListenToInventory(InventoryController& inventory);
    const ItemDatabase* Database() const;

    engine::RoutineHandle m_CoverRoutine;
    engine::Ref<InventoryController> m_ListenedInventory;
    ListenerHandle m_StateListener;
    bool m_Filled = false;
};

} // namespace vh
