/*
 * Registers the three persistence components with the engine's component registry, each under a
 * string equal to its class name.
 */
#include "persistence/PersistenceComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "persistence/DeleteAll.h"
#include "persistence/Reset.h"
#include "persistence/Save.h"

namespace vh
{
void RegisterPersistenceComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<Save>("Save");
    r.Register<DeleteAll>("DeleteAll");
    r.Register<Reset>("Reset");
}
} // namespace vh
