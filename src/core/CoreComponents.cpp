/*
 * Enters the six core component classes in the engine's component registry, each under a string
 * equal to its class name. RegisterCoreComponents has to run before anything asks the registry for
 * one of these names.
 */
#include "core/CoreComponents.h"

#include "core/AIEventHandler.h"
#include "core/CustomGenericVitals.h"
#include "core/EntityVitals.h"
#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/ComponentRegistry.h"

namespace vh
{
void RegisterCoreComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<GameController>("GameController");
    r.Register<PlayerEventHandler>("PlayerEventHandler");
    r.Register<AIEventHandler>("AIEventHandler");
    r.Register<GenericVitals>("GenericVitals");
    r.Register<CustomGenericVitals>("CustomGenericVitals");
    r.Register<EntityVitals>("EntityVitals");
}
} // namespace vh
