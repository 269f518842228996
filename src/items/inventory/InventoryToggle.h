#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace vh::engine
{
class Button;
}

namespace vh
{

// Opens and closes the inventory with the input kit's named button and the on-screen backpack and close
// buttons, and passes the scroll input on to the player, until the player's own input handling exists. While
// the inventory is open the pointer is free.
class InventoryToggle : public engine::Component
{
public:
    std::string m_Button = "Inventory";
    std::string m_ScrollAxis = "Mouse ScrollWheel";
    engine::Ref<engine::Button> m_ToggleButton;
    engine::Ref<engine::Button> m_CloseButton;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Opens the closed inventory, closes the open one. False when the change was refused.
    bool Toggle();
    bool Close();

private:
    engine::UiEvent<>::Id m_ToggleClicked{};
    engine::UiEvent<>::Id m_CloseClicked{};
};

} // namespace vh
