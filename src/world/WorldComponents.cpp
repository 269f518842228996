#include "world/WorldComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "world/IslandGenerator.h"

namespace vh
{
void RegisterWorldComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<IslandGenerator>("IslandGenerator");
}
} // namespace vh
