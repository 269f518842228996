/*
 * Makes the two ammunition components known to the engine's component registry, each under the
 * text name that is passed with it.
 */
#include "items/ammo/AmmoComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "items/ammo/AmmoDragHandler.h"
#include "items/ammo/ItemUnload.h"

namespace vh
{

void RegisterAmmoComponents()
{
    engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
    r.Register<AmmoDragHandler>("AmmoDragHandler");
    r.Register<ItemUnload>("ItemUnload");
}

} // namespace vh
