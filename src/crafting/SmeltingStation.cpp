/*
 * Runs a station that burns fuel and cooks an input into its output slots. TurnOnOff applies the
 * turnedOn flag; OnSlotUpdate, which also hears changes of the fuel and input slots, starts the
 * burn when that flag is set and the fuel can burn. StartBurning launches C_Burn, which calls
 * BurnStep at fixed intervals until StopBurning clears the state. IsBurning drives the fire,
 * sound, light and damage area through a change listener. Start must have created the slots before
 * the station is lit, saved or restored.
 */
#include "crafting/SmeltingStation.h"

#include "core/GameController.h"
#include "crafting/ExactFraction.h"
#include "crafting/StepClock.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "items/CollectionUtils.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/ItemNames.h"
#include "items/SavableItem.h"
#include "items/inventory/InventoryController.h"
#include "persistence/SaveStore.h"
#include "persistence/SlotRecord.h"
#include "persistence/SlotRecordFamily.h"

namespace vh
{

namespace
{
constexpr std::string_view kFuelTime = "Fuel Time";
constexpr std::string_view kBurnTime = "Burn Time";
constexpr std::string_view kBurnResult = "Burn Result";
constexpr float kFireFade = 3.f;

// Lowers a time property by one whole 0.1 s step and tells its item; returns the steps left.
int TakeStep(ItemProperty::Value& time)
{
    // Counts in whole steps and divides afterwards, so rounding errors from repeatedly subtracting
    // 0.1 cannot build up: 2.5 s is 25 steps, becomes 24 and is stored as 2.4. The default is
    // passed through unchanged because ResetToDefault and the progress need it.
    const int left = TimeSteps(time.m_Float.Current()) - 1;
    time.SetValue(ItemProperty::Type::Float,
                  ItemProperty::Float(static_cast<float>(left) / 10.f, time.m_Float.Default()));
    return left;
}

void ResetToDefault(ItemProperty::Value& time)
{
    time.SetValue(ItemProperty::Type::Float, ItemProperty::Float(time.m_Float.Default(), time.m_Float.Default()));
}
} // namespace

SmeltingStation::~SmeltingStation() = default;

void SmeltingStation::Configure(const engine::Config& c)
{
    int type = static_cast<int>(m_Type);
    if (c.Read("m_Type", type))
    {
        if (type != 0 && type != 1)
            c.Fail("m_Type", "expected 0 (Furnace) or 1 (Campfire)");
        m_Type = static_cast<SmeltingStationType>(type);
    }
    if (c.Read("m_LootContainerSize", m_LootContainerSize) && (m_LootContainerSize < 0 || m_LootContainerSize > 64))
        c.Fail("m_LootContainerSize", "expected 0..64");
    c.ReadRef("m_Fire", m_Fire);
    c.ReadRef("m_FireSource", m_FireSource);
    c.ReadRef("m_FireLight", m_FireLight);
    c.Read("m_FireVolume", m_FireVolume);
    c.ReadRef("m_DamageArea", m_DamageArea);
    c.Read("DefaultCampfire", DefaultCampfire);
    c.Read("StorageSave", StorageSave);
}

const char* SmeltingStation::KindName() const
{
    return m_Type == SmeltingStationType::Campfire ? "Campfire" : "Furnace";
}

// The family and the object's name together identify a record, so two stations of the same type
// need different object names to keep separate contents.
SmeltingStation::Families SmeltingStation::RecordFamilies() const
{
    if (m_Type == SmeltingStationType::Campfire)
        return {&SlotRecordFamilies::CampfireFuel, &SlotRecordFamilies::CampfireInput,
                &SlotRecordFamilies::CampfireOutput};
    return {&SlotRecordFamilies::FurnaceFuel, &SlotRecordFamilies::FurnaceInput, &SlotRecordFamilies::FurnaceOutput};
}

const ItemDatabase* SmeltingStation::Database() const
{
    if (GameController* game = GameController::Instance(); game && game->GetItemDatabase())
        return game->GetItemDatabase();
    if (InventoryController* inventory = InventoryController::Instance())
        return inventory->Database();
    return nullptr;
}

void SmeltingStation::Start()
{
    FuelSlot = std::make_shared<ItemHolder>();
    InputSlot = std::make_shared<ItemHolder>();
    LootSlots.clear();
    for (int i = 0; i < m_LootContainerSize; ++i)
        LootSlots.push_back(std::make_shared<ItemHolder>());
    m_FuelUpdated = FuelSlot->Updated.AddListener([this](ItemHolder&) { OnSlotUpdate(); });
    m_InputUpdated = InputSlot->Updated.AddListener([this](ItemHolder&) { OnSlotUpdate(); });
    m_BurningChanged = IsBurning.AddChangeListener([this](bool burning) { ApplyFirePresentation(burning); });
    // The value is already false, so the update is forced to bring the fire, sound, light and
    // damage area into line with it.
    IsBurning.SetAndForceUpdate(false);
    if (DefaultCampfire)
    {
        if (engine::ParticleSystem* fire = m_Fire.Get())
            fire->Play();
        if (engine::AudioSource* sound = m_FireSource.Get())
            sound->FadeTo(m_FireVolume, kFireFade);
        if (engine::GameObject* area = m_DamageArea.Get())
            area->SetActive(true);
    }
    // SaveGame does nothing until this is set, because the slots it writes do not exist before
    // Start.
    m_Started = true;
    // A default campfire keeps what the player left in it, like any other.
    if (StorageSave)
        RestoreGame();
}

void SmeltingStation::OnDestroy()
{
    // The holders are shared and may outlive the station, while their listeners capture this, so
    // the listeners have to be removed here. The slots are null if Start has not run.
    if (FuelSlot)
        FuelSlot->Updated.RemoveListener(m_FuelUpdated);
    if (InputSlot)
        InputSlot->Updated.RemoveListener(m_InputUpdated);
}

void SmeltingStation::OnInteract(PlayerEventHandler& player)
{
    (void)player;
    Open();
}

bool SmeltingStation::Open()
{
    // First use ends the show fire. Setting StartedCampfire keeps this block from running again
    // and lets ApplyFirePresentation switch the fire off from now on, which it does not do for an
    // unused default campfire.
    if (DefaultCampfire && !StartedCampfire)
    {
        StartedCampfire = true;
        if (engine::ParticleSystem* fire = m_Fire.Get())
            fire->Stop();
        if (engine::AudioSource* sound = m_FireSource.Get())
            sound->FadeTo(0.f, kFireFade, true);
        if (engine::GameObject* area = m_DamageArea.Get())
            area->SetActive(false);
        Progress.Set(0.f);
    }
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory)
    {
        engine::Log::Warning(GetGameObject().Path() + ": there is no inventory controller to open the station");
        return false;
    }
    return m_Type == SmeltingStationType::Furnace ? inventory->OpenFurnace.Try(this)
                                                  : inventory->OpenCampfire.Try(this);
}

bool SmeltingStation::CanCook(const SavableItem* item) const
{
    if (!item)
        return false;
    const std::string_view marker = m_Type == SmeltingStationType::Campfire ? "NeedCampfire" : "NeedFurnace";
    return item->HasProperty(kBurnTime) && item->HasProperty(kBurnResult) && item->HasProperty(marker);
}

// An input that can be cooked takes precedence and supplies the timer and the result name.
// Otherwise the fuel is the item being timed and m_ItemResult is left empty, which makes IsCooking
// false.
void SmeltingStation::WhatsCooking()
{
    const std::shared_ptr<SavableItem>& input = InputSlot ? InputSlot->CurrentItem() : nullptr;
    if (CanCook(input.get()))
    {
        m_BurnItem = input;
        m_BurnTimeProperty = input->GetPropertyValue(kBurnTime);
        m_ItemResult = input->GetPropertyValue(kBurnResult)->m_String;
        return;
    }
    m_BurnItem = FuelSlot ? FuelSlot->CurrentItem() : nullptr;
    m_BurnTimeProperty = m_BurnItem ? m_BurnItem->GetPropertyValue(kFuelTime) : nullptr;
    m_ItemResult.clear();
}

// Nothing is restarted while the station already burns, since BurnStep picks up changed slots by
// itself. Losing burnable fuel puts a burning station out.
void SmeltingStation::OnSlotUpdate()
{
    const std::shared_ptr<SavableItem>& fuel = FuelSlot->CurrentItem();
    if (fuel && fuel->HasProperty(kFuelTime))
    {
        // Dropping fuel in, or the station starting with its saved fuel, lights nothing: only the player
        // does.
        if (!IsBurning.Get() && turnedOn)
            StartBurning();
        return;
    }
    if (IsBurning.Get())
        StopBurning();
}

void SmeltingStation::StartBurning()
{
    m_FuelItem = FuelSlot->CurrentItem();
    m_FuelTimeProperty = m_FuelItem->GetPropertyValue(kFuelTime);
    WhatsCooking();
    IsBurning.Set(true);
    // Ends an earlier burn routine first, so two of them cannot consume the same fuel.
    StopRoutine(m_BurningHandler);
    m_BurningHandler = StartRoutine(C_Burn());
}

void SmeltingStation::TurnOnOff()
{
    if (turnedOn)
        OnSlotUpdate();
    else
        StopBurning();
    ApplyFirePresentation(IsBurning.Get());
}

void SmeltingStation::StopBurning()
{
    // The raw pointers lead into the items released below, so they are cleared first. Code in
    // BurnStep has to return straight after this call, because both pointers are null from here
    // on.
    m_BurnTimeProperty = nullptr;
    m_FuelTimeProperty = nullptr;
    m_BurnItem.reset();
    m_FuelItem.reset();
    m_ItemResult.clear();
    IsBurning.Set(false);
    // A step that puts the fire out ends its own routine by returning.
    if (!m_InStep)
        StopRoutine(m_BurningHandler);
    turnedOn = false;
}

void SmeltingStation::ApplyFirePresentation(bool burning)
{
    // Being unlit does not touch the particles, sound or damage area of a default campfire that is
    // still unused; the light and the progress are reset even then.
    if (engine::ParticleSystem* fire = m_Fire.Get())
    {
        if (burning)
            fire->Play();
        else if (!(DefaultCampfire && !StartedCampfire))
            fire->Stop();
    }
    if (engine::AudioSource* sound = m_FireSource.Get())
    {
        if (burning)
            sound->FadeTo(m_FireVolume, kFireFade);
        else if (!(DefaultCampfire && !StartedCampfire))
            sound->FadeTo(0.f, kFireFade, true);
    }
    if (engine::GameObject* area = m_DamageArea.Get())
        if (burning || !(DefaultCampfire && !StartedCampfire))
            area->SetActive(burning);
    if (engine::Light* light = m_FireLight.Get())
        light->SetEnabled(burning);
    if (!burning)
        Progress.Set(0.f);
}

engine::Routine SmeltingStation::C_Burn()
{
    StepClock clock(UPDATE_INTERVAL);
    while (true)
    {
        co_await engine::Until([&clock] { return clock.Due(); });
        // Several steps may be due in one frame, so they are taken one after another before
        // waiting again.
        while (clock.Due())
        {
            clock.Take();
            m_InStep = true;
            const bool goOn = BurnStep();
            m_InStep = false;
            // A listener called during the step can put the fire out while StopBurning leaves the
            // routine alone, so IsBurning is checked besides the result.
            if (!goOn || !IsBurning.Get())
                co_return;
        }
    }
}

bool SmeltingStation::AddToOutputs(const std::string& name)
{
    const ItemDatabase* database = Database();
    const ItemData* data = database ? database->FindItemByName(name) : nullptr;
    return data && CollectionUtils::AddItem(*data, 1, LootSlots) > 0;
}

bool SmeltingStation::BurnStep()
{
    // Copied rather than bound by reference, so the item stays alive through the step even if a
    // listener empties the slot.
    const std::shared_ptr<SavableItem> fuel = FuelSlot->CurrentItem();
    if (!fuel || !turnedOn)
    {
        StopBurning();
        return false;
    }
    // The fuel stack may have been swapped for another by hand: burn what lies there now.
    if (fuel != m_FuelItem)
    {
        m_FuelItem = fuel;
        m_FuelTimeProperty = fuel->GetPropertyValue(kFuelTime);
    }
    if (!m_FuelTimeProperty)
    {
        StopBurning();
        return false;
    }

    // Chosen anew each step, so an input added, swapped or removed by hand takes effect on the
    // next step.
    WhatsCooking();
    if (m_BurnTimeProperty)
    {
        const int left = TakeStep(*m_BurnTimeProperty);
        const float def = m_BurnTimeProperty->m_Float.Default();
        // With a default of 5 s and 20 steps left the bar shows 1 - 2.0 / 5 = 0.6. A default of
        // zero or less cannot be divided by sensibly and shows a full bar instead.
        Progress.Set(def > 0.f ? 1.f - (static_cast<float>(left) / 10.f) / def : 1.f);
        if (left <= 0 && IsCooking())
        {
            const ItemDatabase* database = Database();
            if (database && database->FindItemByName(m_ItemResult) && !AddToOutputs(m_ItemResult))
            {
                // Nowhere to put the result: the fire goes out before the input is used.
                StopBurning();
                return false;
            }
            const std::shared_ptr<SavableItem> input = InputSlot->CurrentItem();
            if (input)
            {
                // The last input empties the slot and puts the fire out, which spares the
                // remaining fuel; the player has to light the station again for the next input.
                if (input->CurrentInStack() <= 1)
                {
                    InputSlot->SetItem(nullptr);
                    StopBurning();
                    return false;
                }
                // The items of a stack share one timer, so it is refilled for the next one: a
                // stack of 3 becomes 2 with its full burn time.
                ResetToDefault(*m_BurnTimeProperty);
                input->SetCurrentInStack(input->CurrentInStack() - 1);
            }
        }
        // An input this station cannot cook is left alone: only the fuel burns.
    }

    if (TakeStep(*m_FuelTimeProperty) > 0)
        return true;

    // Runs when a unit's time is spent, whether or not anything was cooking: a stack of 4 logs
    // leaves up to 4 coals.
    if (fuel->Name() == ItemNames::Log)
        AddToOutputs(std::string(ItemNames::Coal)); // no room: the coal is lost
    if (fuel->CurrentInStack() > 1)
    {
        ResetToDefault(*m_FuelTimeProperty);
        fuel->SetCurrentInStack(fuel->CurrentInStack() - 1);
        return true;
    }
    FuelSlot->SetItem(nullptr);
    StopBurning();
    return false;
}

void SmeltingStation::SaveGame()
{
    if (!StorageSave || !m_Started)
        return;
    const ItemDatabase* database = Database();
    if (!database)
        return;
    const Families f = RecordFamilies();
    const std::string& owner = GetGameObject().Name();
    SlotRecord(*f.fuel, owner).Write(*FuelSlot, *database);
    SlotRecord(*f.input, owner).Write(*InputSlot, *database);
    for (std::size_t i = 0; i < LootSlots.size(); ++i)
        SlotRecord(*f.output, owner, static_cast<int>(i)).Write(*LootSlots[i], *database);
}

bool SmeltingStation::RestoreGame()
{
    const ItemDatabase* database = Database();
    if (!database)
        return false;
    const Families f = RecordFamilies();
    const std::string& owner = GetGameObject().Name();
    SlotRecord(*f.fuel, owner).Read(*FuelSlot, *database);
    SlotRecord(*f.input, owner).Read(*InputSlot, *database);
    for (std::size_t i = 0; i < LootSlots.size(); ++i)
        SlotRecord(*f.output, owner, static_cast<int>(i)).Read(*LootSlots[i], *database);
    return true;
}

void SmeltingStation::DeleteRecords() const
{
    const Families f = RecordFamilies();
    const std::string& owner = GetGameObject().Name();
    platform::KeyValueStore& store = SaveStore::Get();
    SlotRecord(*f.fuel, owner).Delete(store);
    SlotRecord(*f.input, owner).Delete(store);
    // Counts by the configured size rather than by LootSlots, so it also works on a station whose
    // Start has not run.
    for (int i = 0; i < m_LootContainerSize; ++i)
        SlotRecord(*f.output, owner, i).Delete(store);
}

} // namespace vh
