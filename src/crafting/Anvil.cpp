/*
 * Runs a repair through listeners that Start connects. A change in the input slot leads to
 * CheckInput, which points InputItem at the item's recipe and durability, lists the materials and
 * publishes readiness. Starting the Repairing activity launches the routine C_Repair; stopping it
 * ends the routine and clears the progress. Once its steps are done the routine sends
 * RepairFinished, whose listener moves the item and takes the materials, and then restores the
 * durability. Start must run before the slots are used, since it creates both holders.
 */
#include "crafting/Anvil.h"

#include "core/GameController.h"
#include "crafting/ExactFraction.h"
#include "crafting/StepClock.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/inventory/InventoryController.h"
#include "items/ui/GUIController.h"
#include "items/ui/ItemContainer.h"
#include "persistence/SaveStore.h"
#include "persistence/SlotRecord.h"
#include "persistence/SlotRecordFamily.h"

namespace vh
{

namespace
{
constexpr std::string_view kDurability = "Durability";
constexpr const char* kInventoryName = "Inventory";
} // namespace

Anvil::~Anvil() = default;

void Anvil::Configure(const engine::Config& c)
{
    c.Read("m_RequirementRatio", m_RequirementRatio);
    c.Read("StorageSave", StorageSave);
}

// Asks the game controller first, then the inventory controller. On null, SaveGame writes nothing
// and RestoreGame returns false.
const ItemDatabase* Anvil::Database() const
{
    if (GameController* game = GameController::Instance(); game && game->GetItemDatabase())
        return game->GetItemDatabase();
    if (InventoryController* inventory = InventoryController::Instance())
        return inventory->Database();
    return nullptr;
}

void Anvil::Start()
{
    InputHolder = std::make_shared<ItemHolder>();
    ResultHolder = std::make_shared<ItemHolder>();
    m_InputUpdated = InputHolder->Updated.AddListener([this](ItemHolder&) { CheckInput(); });
    if (GUIController* gui = GUIController::Instance())
        if (ItemContainer* inventory = gui->GetContainer(kInventoryName))
        {
            m_Inventory = inventory;
            m_InventoryRefreshed = inventory->Slot_Refreshed.AddListener([this](Slot&) { OnInventoryChanged(); });
        }
    m_StartTryer = Repairing.AddStartTryer([this] { return TryStart_Repairing(); });
    m_StartListener = Repairing.AddStartListener([this] { OnRepairStarted(); });
    m_StopListener = Repairing.AddStopListener([this] { OnRepairStopped(); });
    m_FinishedListener = RepairFinished.AddListener([this] { OnRepairFinished(); });
    m_Started = true;
    // Restoring comes last: the listeners and the inventory reference must be in place when a
    // saved item enters the input slot, or its readiness and material counts would not be worked
    // out.
    if (StorageSave)
        RestoreGame();
}

// The input holder is shared with the panel's container and the inventory belongs to others, so
// both can outlive this anvil. Their listeners capture this and must be removed here.
void Anvil::OnDestroy()
{
    if (InputHolder)
        InputHolder->Updated.RemoveListener(m_InputUpdated);
    if (ItemContainer* inventory = m_Inventory.Get())
        inventory->Slot_Refreshed.RemoveListener(m_InventoryRefreshed);
}

void Anvil::OnInteract(PlayerEventHandler& player)
{
    (void)player;
    Open();
}

bool Anvil::Open()
{
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory)
    {
        engine::Log::Warning(GetGameObject().Path() + ": there is no inventory controller to open the anvil");
        return false;
    }
    return inventory->OpenAnvil.Try(this);
}

void Anvil::CheckInput()
{
    const std::shared_ptr<SavableItem> item = InputHolder->CurrentItem();
    // Another item put in while a repair runs ends that repair.
    if (Repairing.Active() && item != m_RepairItem)
        Repairing.ForceStop();
    // Keeps the item alive while InputItem holds a raw pointer into it. It is replaced after the
    // stop above, so listeners of that stop still see a valid old pointer.
    m_InputItem = item;

    ItemProperty::Value* durability = item ? item->GetPropertyValue(kDurability) : nullptr;
    const ItemData* data = item ? item->ItemData() : nullptr;
    // A durability above its default, or a default of 0, is never worn: no repair can restore it.
    const bool ready = durability && data && data->m_IsCraftable && durability->m_Float.Default() > 0.f &&
                       durability->m_Float.Current() < durability->m_Float.Default();
    if (ready)
    {
        InputItem.recipe = &data->m_Recipe;
        InputItem.DurabilityProperty = durability;
        CalculateRequiredItems();
        // Forced, because the materials can change while the value stays true: one worn item
        // swapped for another must still make the panel redraw its list.
        InputItemReadyForRepair.SetAndForceUpdate(true);
        return;
    }
    InputItem = {};
    RequiredItems.clear();
    InputItemReadyForRepair.SetAndForceUpdate(false);
    if (Repairing.Active())
        Repairing.ForceStop();
}

void Anvil::CalculateRequiredItems()
{
    RequiredItems.clear();
    if (!InputItem.recipe || !InputItem.DurabilityProperty)
        return;
    const ItemProperty::Float& durability = InputItem.DurabilityProperty->m_Float;
    ItemContainer* inventory = m_Inventory.Get();
    for (const vh::RequiredItem& ingredient : InputItem.recipe->m_RequiredItems)
    {
        RequiredItem entry;
        entry.Name = ingredient.m_Name;
        entry.Has = inventory ? inventory->GetItemCount(ingredient.m_Name) : 0;
        entry.Needs = AnvilNeeds(m_RequirementRatio, durability.Current(), durability.Default(), ingredient.m_Amount);
        RequiredItems.push_back(std::move(entry));
    }
}

// Nothing is reserved when a repair starts, so the materials are recounted here until
// OnRepairFinished takes them. With Needs 4 and Has 4, dropping one during a repair gives Has 3,
// HasEnough turns false and the repair stops.
void Anvil::OnInventoryChanged()
{
    if (InputItemReadyForRepair.Get())
    {
        CalculateRequiredItems();
        InputItemReadyForRepair.SetAndForceUpdate(true);
    }
    if (!Repairing.Active())
        return;
    for (const RequiredItem& entry : RequiredItems)
        if (!entry.HasEnough())
        {
            Repairing.ForceStop();
            return;
        }
}

// The tests and their order match TryStart_Repairing, apart from the extra empty-slot message, so
// a condition added to one belongs in the other too. ResultHolder needs no null check after the
// InputHolder test, as Start creates both.
std::string Anvil::WhyNotRepairing() const
{
    if (Repairing.Active())
        return "a repair is already running";
    if (!InputHolder || !InputHolder->HasItem())
        return "the input slot is empty";
    if (!InputItemReadyForRepair.Get())
        return "'" + InputHolder->CurrentItem()->Name() + "' does not need repairing";
    if (ResultHolder->HasItem())
        return "the result slot holds '" + ResultHolder->CurrentItem()->Name() + "'";
    for (const RequiredItem& entry : RequiredItems)
        if (!entry.HasEnough())
            return "not enough " + entry.Name + ": needs " + std::to_string(entry.Needs) + ", has " +
                   std::to_string(entry.Has);
    return "";
}

bool Anvil::TryStart_Repairing()
{
    if (Repairing.Active() || !InputItemReadyForRepair.Get())
        return false;
    // The finished item goes to the result slot: while something lies there, no repair starts.
    if (ResultHolder->HasItem())
        return false;
    for (const RequiredItem& entry : RequiredItems)
        if (!entry.HasEnough())
            return false;
    return true;
}

void Anvil::OnRepairStarted()
{
    m_RepairItem = InputHolder->CurrentItem();
    StopRoutine(m_RepairRoutine);
    m_RepairRoutine = StartRoutine(C_Repair());
}

void Anvil::OnRepairStopped()
{
    // Serves an interrupted repair as well as the stop that follows a finished one. In the second
    // case the handle is already empty, so the routine runs on to its end.
    StopRoutine(m_RepairRoutine);
    m_RepairRoutine = {};
    m_RepairItem.reset();
    m_StepsTaken = 0;
    RepairProgress.Set(0.f);
}

engine::Routine Anvil::C_Repair()
{
    const ItemProperty::Float& durability = InputItem.DurabilityProperty->m_Float;
    m_RequiredSteps = RepairSteps(durability.Current(), durability.Default(), InputItem.recipe->m_Duration);
    m_StepsTaken = 0;
    StepClock clock(UPDATE_INTERVAL);
    while (m_StepsTaken < m_RequiredSteps)
    {
        co_await engine::Until([&clock] { return clock.Due(); });
        // Takes the steps that are due in one go, so a long frame can advance several, but stops
        // at the required count.
        while (clock.Due() && m_StepsTaken < m_RequiredSteps)
        {
            clock.Take();
            ++m_StepsTaken;
            // Both counts are cast, as integer division would give 0 until the last step; 3 of 12
            // steps give 0.25.
            RepairProgress.Set(static_cast<float>(m_StepsTaken) / static_cast<float>(m_RequiredSteps));
        }
    }
    // From here the routine ends by itself: the stop that finishing causes must not cut it short.
    m_RepairRoutine = {};
    RepairProgress.Set(0.f);
    // Read before the message is sent: emptying the input slot runs CheckInput, which clears
    // InputItem and whose stop resets m_RepairItem. The local shared_ptr also keeps the item
    // alive, so restored still points into it.
    const std::shared_ptr<SavableItem> item = m_RepairItem;
    ItemProperty::Value* restored = InputItem.DurabilityProperty;
    const float full = restored ? restored->m_Float.Default() : 0.f;
    RepairFinished.Send();
    if (item && restored)
        restored->SetValue(ItemProperty::Type::Float, ItemProperty::Float(full, full));
}

void Anvil::OnRepairFinished()
{
    const std::shared_ptr<SavableItem> item = InputHolder->CurrentItem();
    // Copied first, since emptying the input slot leads to CheckInput, which clears RequiredItems;
    // without the copy no materials would be taken.
    const std::vector<RequiredItem> needs = RequiredItems;
    InputHolder->SetItem(nullptr);
    ResultHolder->SetItem(item);
    if (ItemContainer* inventory = m_Inventory.Get())
        for (const RequiredItem& entry : needs)
            inventory->RemoveItems(entry.Name, entry.Needs);
}

void Anvil::SaveGame()
{
    if (!StorageSave || !m_Started)
        return;
    const ItemDatabase* database = Database();
    if (!database)
        return;
    // Family and object name together address a record. RestoreGame and DeleteRecords build the
    // same pairs, so a change to either part must be made in all three.
    const std::string& owner = GetGameObject().Name();
    SlotRecord(SlotRecordFamilies::AnvilInput, owner).Write(*InputHolder, *database);
    SlotRecord(SlotRecordFamilies::AnvilResult, owner).Write(*ResultHolder, *database);
}

bool Anvil::RestoreGame()
{
    const ItemDatabase* database = Database();
    if (!database)
        return false;
    const std::string& owner = GetGameObject().Name();
    SlotRecord(SlotRecordFamilies::AnvilInput, owner).Read(*InputHolder, *database);
    SlotRecord(SlotRecordFamilies::AnvilResult, owner).Read(*ResultHolder, *database);
    return true;
}

void Anvil::DeleteRecords() const
{
    const std::string& owner = GetGameObject().Name();
    SlotRecord(SlotRecordFamilies::AnvilInput, owner).Delete(SaveStore::Get());
    SlotRecord(SlotRecordFamilies::AnvilResult, owner).Delete(SaveStore::Get());
}

} // namespace vh
