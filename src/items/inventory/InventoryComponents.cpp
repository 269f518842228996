/*
 * Enters the inventory's component classes in the engine's shared registry, each under a text key
 * equal to its class name.
 */
#include "items/inventory/InventoryComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "items/inventory/CharacterEquipment.h"
#include "items/inventory/Hotbar.h"
#include "items/inventory/InventoryController.h"
#include "items/inventory/InventoryWindows.h"
#include "items/inventory/ItemAddHandler.h"
#include "items/inventory/ItemPickup.h"
#include "items/inventory/StartupItems.h"

namespace vh
{

// A further component needs both its header above and a line here. The key is a separate string,
// so renaming a class does not rename its key.
void RegisterInventoryComponents()
{
    engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
    r.Register<InventoryController>("InventoryController");
    r.Register<StartupItems>("StartupItems");
    r.Register<Hotbar>("Hotbar");
    r.Register<ItemPickup>("ItemPickup");
    r.Register<CharacterEquipment>("CharacterEquipment");
    r.Register<ItemAddHandler>("ItemAddHandler");
    r.Register<InventoryWindows>("InventoryWindows");
}

} // namespace vh
