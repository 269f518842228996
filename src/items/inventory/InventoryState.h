#pragma once

#include <cstdint>

namespace vh::ET
{

// The inventory screen's state. The numbers are the game's own (there is no 5); content and callers rely on
// them.
enum class InventoryState : std::int32_t
{
    Closed = 0,
    Normal = 1, // the inventory open alone
    Loot = 2,
    Furnace = 3,
    Anvil = 4,
    Campfire = 6,
    Workbench = 7,
};

// True for the seven states above.
constexpr bool IsKnownState(std::int32_t value) { return (value >= 0 && value <= 4) || value == 6 || value == 7; }

} // namespace vh::ET
