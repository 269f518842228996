#pragma once

#include "core/Activity.h"
#include "core/InteractableObject.h"
#include "core/ListenerHandle.h"
#include "core/Message.h"
#include "core/Value.h"
#include "engine/core/Object.h"
#include "persistence/ISaveable.h"

#include <memory>
#include <string>
#include <vector>

namespace vh
{

class ItemContainer;
class ItemDatabase;
class ItemHolder;
class SavableItem;
class Slot;
struct Recipe;
namespace ItemProperty
{
class Value;
}

// Restores a worn tool or weapon to full durability: the materials a repair needs follow from the item's
// recipe and how worn it is, the repair takes (1 − durability ratio) × the recipe's duration in 0.1 s steps,
// then takes the materials from the inventory and moves the item, restored, to the result slot. Its two slots
// persist under its object name.
class Anvil : public InteractableObject, public ISaveable
{
public:
    static constexpr float UPDATE_INTERVAL = 0.1f;

    struct RequiredItem
    {
        std::string Name;
        int Needs = 0;
        int Has = 0;
        bool HasEnough() const { return Has >= Needs; }
    };
    struct InputItemData
    {
        const Recipe* recipe = nullptr;
        ItemProperty::Value* DurabilityProperty = nullptr;
    };

    Activity Repairing;
    Value<float> RepairProgress{0.f};
    Value<bool> InputItemReadyForRepair{false};
    Message<> RepairFinished;

    std::shared_ptr<ItemHolder> InputHolder;
    std::shared_ptr<ItemHolder> ResultHolder;
    InputItemData InputItem;
    std::vector<RequiredItem> RequiredItems;

    float m_RequirementRatio = 0.6f;
    // The player's "Inventory" container, found by name when the anvil starts.
    engine::Ref<ItemContainer> m_Inventory;
    bool StorageSave = true;

    Anvil() = default;
    Anvil(const Anvil&) = delete;
    ~Anvil() override;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnDestroy() override;

    void OnInteract(PlayerEventHandler& player) override;
    // Asks the inventory controller to open this anvil's panel; false when it refused.
    bool Open();
    void OpenOperation() { Open(); }

    void SaveGame() override;
    bool RestoreGame();
    void DeleteRecords() const;

    // Recomputes RequiredItems for the input as it is now.
    void CalculateRequiredItems();
    // Why a repair would not start now ("" when it would).
    std::string WhyNotRepairing() const;
    // Steps of 0.1 s the current repair takes in all, and has taken.
    int RequiredSteps() const { return m_RequiredSteps; }
    int StepsTaken() const { return m_StepsTaken; }

private:
    const ItemDatabase* Database() const;
    void CheckInput();
    void OnInventoryChanged();
    bool TryStart_Repairing();
    void OnRepairStarted();
    void OnRepairStopped();
    void OnRepairFinished();
    engine::Routine C_Repair();

    engine::RoutineHandle m_RepairRoutine;
    // The item whose readiness was last checked, and the one being repaired (held so their values live on).
    std::shared_ptr<SavableItem> m_InputItem;
    std::shared_ptr<SavableItem> m_RepairItem;
    int m_RequiredSteps = 0;
    int m_StepsTaken = 0;
    bool m_Started = false;
    ListenerHandle m_InputUpdated;
    ListenerHandle m_InventoryRefreshed;
    ListenerHandle m_StartTryer;
    ListenerHandle m_StartListener;
    ListenerHandle m_StopListener;
    ListenerHandle m_FinishedListener;
};

} // namespace vh
