/*
 * Binds one panel to whichever station the player opens. Start installs a tryer for furnaces or
 * for campfires, so a station's Open ends up in Try_OpenSmeltingStation, which switches the
 * inventory state and calls Follow to attach listeners and containers. Closing the inventory calls
 * Unfollow, which must remove those listeners because they capture the panel. ButtonTurnOn flips
 * the station's turnedOn flag and lets the station act on it.
 */
#include "crafting/SmeltingStationGUI.h"

#include "crafting/SmeltingStation.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/ItemHolder.h"
#include "items/inventory/InventoryController.h"
#include "items/ui/ItemContainer.h"
#include "persistence/SettingsStore.h"

namespace vh
{

void SmeltingStationGUI::Configure(const engine::Config& c)
{
    int type = static_cast<int>(m_Type);
    if (c.Read("m_Type", type))
    {
        if (type != 0 && type != 1)
            c.Fail("m_Type", "expected 0 (Furnace) or 1 (Campfire)");
        m_Type = static_cast<SmeltingStationType>(type);
    }
    c.ReadRef("m_LootContainer", m_LootContainer);
    c.ReadRef("m_Input", m_Input);
    c.ReadRef("m_Fuel", m_Fuel);
    c.ReadRef("m_ProgressBar", m_ProgressBar);
    c.ReadRef("lblButton", lblButton);
}

void SmeltingStationGUI::Start()
{
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory)
    {
        engine::Log::Warning(GetGameObject().Path() + ": there is no inventory controller; the station panel is off");
        return;
    }
    // Holds a Ref, so a request made after the panel is destroyed is refused instead of reaching a
    // dead object.
    auto tryer = [self = engine::Ref<SmeltingStationGUI>(this)](SmeltingStation* station) {
        SmeltingStationGUI* gui = self.Get();
        return gui && gui->Try_OpenSmeltingStation(station);
    };
    if (m_Type == SmeltingStationType::Furnace)
        inventory->OpenFurnace.SetTryer(tryer);
    else
        inventory->OpenCampfire.SetTryer(tryer);
    m_StateChanged = inventory->State.AddChangeListener([this](ET::InventoryState state) {
        if (state == ET::InventoryState::Closed)
            Unfollow();
    });
}

void SmeltingStationGUI::OnDestroy()
{
    Unfollow();
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->State.RemoveChangeListener(m_StateChanged);
}

const char* SmeltingStationGUI::ButtonLabel(bool turnedOn)
{
    if (SettingsStore::IsTurkish())
        return turnedOn ? "SÖNDÜR" : "YAK";
    return turnedOn ? "EXTINGUISH" : "IGNITE";
}

bool SmeltingStationGUI::Try_OpenSmeltingStation(SmeltingStation* station)
{
    InventoryController* inventory = InventoryController::Instance();
    if (!station || !inventory || !inventory->IsClosed())
        return false;
    const ET::InventoryState state =
        m_Type == SmeltingStationType::Furnace ? ET::InventoryState::Furnace : ET::InventoryState::Campfire;
    // The inventory state changes before the station is followed, so a refused change leaves no
    // listeners behind.
    if (!inventory->SetState.Try(state))
        return false;
    Follow(*station);
    return true;
}

void SmeltingStationGUI::Follow(SmeltingStation& station)
{
    // Detaches the previous station first, since the handles needed for that are overwritten
    // below.
    Unfollow();
    m_CurrentStation = &station;
    m_Burning = station.IsBurning.AddChangeListener([this](bool burning) { IsBurning.Set(burning); });
    m_Progress = station.Progress.AddChangeListener([this](float progress) {
        if (engine::Image* bar = m_ProgressBar.Get())
            bar->SetFillAmount(progress);
    });
    // Running out of fuel clears the station's turnedOn flag, so a fuel change reads the label
    // again.
    m_FuelUpdated = station.FuelSlot->Updated.AddListener([this](ItemHolder&) { RefreshLabel(); });
    // The listeners report only later changes, so the current progress, and the burning state
    // further down, are copied over by hand.
    if (engine::Image* bar = m_ProgressBar.Get())
        bar->SetFillAmount(station.Progress.Get());
    if (ItemContainer* input = m_Input.Get())
        input->Setup(station.InputSlot);
    if (ItemContainer* fuel = m_Fuel.Get())
        fuel->Setup(station.FuelSlot);
    if (ItemContainer* loot = m_LootContainer.Get())
        loot->Setup(station.LootSlots);
    IsBurning.Set(station.IsBurning.Get());
    RefreshLabel();
}

void SmeltingStationGUI::Unfollow()
{
    // Null when no station is followed or the followed one has been destroyed; the panel's own
    // state is still reset below.
    SmeltingStation* station = m_CurrentStation.Get();
    if (station)
    {
        station->IsBurning.RemoveChangeListener(m_Burning);
        station->Progress.RemoveChangeListener(m_Progress);
        if (station->FuelSlot)
            station->FuelSlot->Updated.RemoveListener(m_FuelUpdated);
    }
    m_CurrentStation = engine::Ref<SmeltingStation>();
    // The flame icon rests while the inventory is closed.
    IsBurning.Set(false);
}

void SmeltingStationGUI::RefreshLabel()
{
    if (engine::Text* label = lblButton.Get())
    {
        const SmeltingStation* station = m_CurrentStation.Get();
        label->SetText(ButtonLabel(station && station->turnedOn));
    }
}

void SmeltingStationGUI::ButtonTurnOn()
{
    SmeltingStation* station = m_CurrentStation.Get();
    if (!station || !station->FuelSlot || !station->FuelSlot->HasItem())
        return;
    // The flag is flipped first because TurnOnOff reads it to decide between lighting the station
    // and putting it out.
    station->turnedOn = !station->turnedOn;
    RefreshLabel();
    station->TurnOnOff();
    // The station may have gone out at once (fuel that does not burn): the label follows what it is now.
    RefreshLabel();
    IsBurning.Set(station->turnedOn);
}

} // namespace vh
