#pragma once

namespace vh
{

// InventoryController, StartupItems, Hotbar, ItemPickup, CharacterEquipment, ItemAddHandler, InventoryToggle
// and InventoryWindows, by their own names.
void RegisterInventoryComponents();

} // namespace vh
