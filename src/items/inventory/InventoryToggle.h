#pragma once

#include "engine/core/Component.h"

#include <string>

namespace vh
{

// Opens and closes the inventory with the input kit's named button, and passes the scroll input on to the
// player, until the player's own input handling exists. While the inventory is open the pointer is free.
class InventoryToggle : public engine::Component
{
public:
    std::string m_Button = "Inventory";
    std::string m_ScrollAxis = "Mouse ScrollWheel";

    void Configure(const engine::Config& config) override;
    void Update() override;
};

} // namespace vh
