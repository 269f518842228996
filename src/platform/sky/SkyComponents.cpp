/*
 * Ties the content name "Sky" to the Sky component in the shared registry.
 */
#include "platform/sky/SkyComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "platform/sky/Sky.h"

namespace vh::platform
{
void RegisterSkyComponents() { engine::ComponentRegistry::Instance().Register<Sky>("Sky"); }
} // namespace vh::platform
