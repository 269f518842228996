/*
 * Registers the two mini-map components with the engine's component registry, each under the name
 * of its class.
 */
#include "platform/minimap/MinimapComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "platform/minimap/Minimap.h"
#include "platform/minimap/MinimapMarker.h"

namespace vh::platform
{
void RegisterMinimapComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<Minimap>("Minimap");
    r.Register<MinimapMarker>("MinimapMarker");
}
} // namespace vh::platform
