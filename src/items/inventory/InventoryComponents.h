#pragma once

namespace vh
{

// InventoryController, StartupItems, Hotbar, ItemPickup, CharacterEquipment, ItemAddHandler and
// InventoryWindows, by their own names.
void RegisterInventoryComponents();

} // namespace vh
