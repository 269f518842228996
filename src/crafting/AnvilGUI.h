#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace vh::engine
{
class Button;
class Image;
class Text;
} // namespace vh::engine

namespace vh
{

class Anvil;
class ItemContainer;
class Slot;

// The anvil panel: binds the shown anvil's input and result slots, follows its progress, lists what the
// repair needs ("Requires:" lines coloured by whether the inventory holds enough) and starts the repair with
// its button. Sits on an object that stays active, as it answers OpenAnvil while its window is hidden.
class AnvilGUI : public engine::Component
{
public:
    static constexpr const char* PlaceItemText = "Place an item here";
    static constexpr const char* PlaceItemTextTurkish = "Buraya eşya koy";
    static constexpr const char* NoRepairText = "This item doesn't\nrequire repairing";

    engine::Ref<engine::Text> m_RequiredItemsText;
    engine::Color m_HasEnoughColor{1.f, 0.922f, 0.016f, 1.f};
    engine::Color m_NotEnoughColor{1.f, 0.f, 0.f, 1.f};
    engine::Ref<engine::Image> m_ProgressBar;
    engine::Ref<engine::Button> m_RepairButton;
    engine::Ref<ItemContainer> m_InventoryContainer;
    engine::Ref<ItemContainer> m_InputContainer;
    engine::Ref<ItemContainer> m_ResultContainer;
    std::string m_EnoughHex;
    std::string m_NotEnoughHex;
    engine::Ref<Anvil> m_CurrentAnvil;

    AnvilGUI() = default;
    AnvilGUI(const AnvilGUI&) = delete;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnDestroy() override;

    bool Try_OpenAnvil(Anvil* anvil);
    void On_ButtonClicked();
    // The text the panel shows for this anvil now (none: no anvil is shown).
    std::string RequiredItemsText(const Anvil* anvil) const;
    void RefreshText();

private:
    void Follow(Anvil& anvil);
    void Unfollow();

    ListenerHandle m_StateChanged;
    ListenerHandle m_InventoryRefreshed;
    ListenerHandle m_Progress;
    ListenerHandle m_Ready;
    engine::UiEvent<>::Id m_Clicked{};
};

} // namespace vh
