/*
 * Makes the inventory interface's components known to the engine-wide registry, each type under a
 * string equal to its class name; a further component type needs its own call.
 */
#include "items/ui/ItemsUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "items/ui/GUIController.h"
#include "items/ui/ItemContainer.h"
#include "items/ui/ItemDragHandler.h"
#include "items/ui/Slot.h"

namespace vh
{

void RegisterItemsUiComponents()
{
    engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
    r.Register<Slot>("Slot");
    r.Register<ItemContainer>("ItemContainer");
    r.Register<GUIController>("GUIController");
    r.Register<ItemDragHandler>("ItemDragHandler");
}

} // namespace vh
