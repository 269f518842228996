#pragma once

#include "core/ListenerHandle.h"
#include "core/Value.h"
#include "crafting/SmeltingStationType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vh::engine
{
class Image;
class Text;
} // namespace vh::engine

namespace vh
{

class ItemContainer;
class SmeltingStation;

// The panel of one kind of station: binds the shown station's fuel, input and output slots, follows its fire
// and progress, and lights or puts out the fire with its button. Sits on an object that stays active, as it
// answers the inventory controller's OpenFurnace (or OpenCampfire) while its window is hidden.
class SmeltingStationGUI : public engine::Component
{
public:
    Value<bool> IsBurning{false};
    SmeltingStationType m_Type = SmeltingStationType::Furnace;
    engine::Ref<ItemContainer> m_LootContainer;
    engine::Ref<ItemContainer> m_Input;
    engine::Ref<ItemContainer> m_Fuel;
    engine::Ref<engine::Image> m_ProgressBar;
    engine::Ref<SmeltingStation> m_CurrentStation;
    engine::Ref<engine::Text> lblButton;

    SmeltingStationGUI() = default;
    SmeltingStationGUI(const SmeltingStationGUI&) = delete;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnDestroy() override;

    bool Try_OpenSmeltingStation(SmeltingStation* station);
    void ButtonTurnOn();
    // "SÖNDÜR"/"EXTINGUISH" while the shown station is lit by the player, else "YAK"/"IGNITE".
    static const char* ButtonLabel(bool turnedOn);

private:
    void Follow(SmeltingStation& station);
    void Unfollow();
    void RefreshLabel();

    ListenerHandle m_StateChanged;
    ListenerHandle m_Burning;
    ListenerHandle m_Progress;
    ListenerHandle m_FuelUpdated;
};

} // namespace vh
