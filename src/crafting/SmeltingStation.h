#pragma once

#include "core/InteractableObject.h"
#include "core/ListenerHandle.h"
#include "core/Value.h"
#include "crafting/SmeltingStationType.h"
#include "engine/core/Object.h"
#include "persistence/ISaveable.h"

#include <memory>
#include <string>
#include <vector>

namespace vh::engine
{
class AudioSource;
class GameObject;
class Light;
class ParticleSystem;
} // namespace vh::engine

namespace vh
{

class ItemDatabase;
class ItemHolder;
class SavableItem;
struct SlotRecordFamily;
namespace ItemProperty
{
class Value;
}

// A campfire or a furnace: one fuel slot, one input slot and m_LootContainerSize output slots. While lit it
// burns its fuel unit by unit in 0.1 s steps and cooks the input, one item at a time, into the item its "Burn
// Result" names; a burnt "Log" leaves one "Coal". Its slots persist under its object name.
class SmeltingStation : public InteractableObject, public ISaveable
{
public:
    static constexpr float UPDATE_INTERVAL = 0.1f;

    Value<bool> IsBurning{false};
    Value<float> Progress{0.f};

    std::shared_ptr<ItemHolder> FuelSlot;
    std::shared_ptr<ItemHolder> InputSlot;
    std::vector<std::shared_ptr<ItemHolder>> LootSlots;

    SmeltingStationType m_Type = SmeltingStationType::Furnace;
    int m_LootContainerSize = 6;
    engine::Ref<engine::ParticleSystem> m_Fire;
    engine::Ref<engine::AudioSource> m_FireSource;
    engine::Ref<engine::Light> m_FireLight;
    float m_FireVolume = 0.6f;
    // A child switched on while the fire burns (what hurts whoever stands in it); optional.
    engine::Ref<engine::GameObject> m_DamageArea;

    // A campfire of the scene that burns for show until it is first used.
    bool DefaultCampfire = false;
    bool StartedCampfire = false;
    bool StorageSave = true;
    // The player has lit it.
    bool turnedOn = false;

    SmeltingStation() = default;
    SmeltingStation(const SmeltingStation&) = delete;
    ~SmeltingStation() override;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnDestroy() override;

    void OnInteract(PlayerEventHandler& player) override;
    // Asks the inventory controller to open this station's panel (what using it does after the first use of a
    // default campfire). False when the panel refused.
    bool Open();
    void OpenOperation() { Open(); }

    // Applies turnedOn: lights the station when it can burn, else puts it out.
    void TurnOnOff();
    void StopBurning();

    void SaveGame() override;
    // Reads the slot records back (what Start does); false when there is no item database.
    bool RestoreGame();
    // Deletes this station's slot records (a station removed for good, as a new game does).
    void DeleteRecords() const;

    // What is being consumed now: the name of the result cooking ("" when nothing cooks) and the property of
    // the fuel or the input whose time runs down.
    const std::string& ItemResult() const { return m_ItemResult; }
    bool IsCooking() const { return !m_ItemResult.empty(); }
    // "Furnace" or "Campfire": the key word and the stem of its records.
    const char* KindName() const;
    // The item the station would cook: the input, when it has a burn time, a result and this station's
    // marker.
    bool CanCook(const SavableItem* item) const;

private:
    struct Families
    {
        const SlotRecordFamily* fuel;
        const SlotRecordFamily* input;
        const SlotRecordFamily* output;
    };
    Families RecordFamilies() const;
    const ItemDatabase* Database() const;

    void OnSlotUpdate();
    void WhatsCooking();
    void ApplyFirePresentation(bool burning);
    void StartBurning();
    engine::Routine C_Burn();
    // One 0.1 s step; false when the burn ended.
    bool BurnStep();
    bool AddToOutputs(const std::string& name);

    std::string m_ItemResult;
    // Held with the item they belong to, so a value never outlives its item.
    std::shared_ptr<SavableItem> m_BurnItem;
    std::shared_ptr<SavableItem> m_FuelItem;
    ItemProperty::Value* m_BurnTimeProperty = nullptr;
    ItemProperty::Value* m_FuelTimeProperty = nullptr;
    engine::RoutineHandle m_BurningHandler;
    bool m_InStep = false;
    bool m_Started = false;
    ListenerHandle m_FuelUpdated;
    ListenerHandle m_InputUpdated;
    ListenerHandle m_BurningChanged;
};

} // namespace vh
