#include "world/WorldComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "world/IslandGenerator.h"
#include "world/IslandMapPalette.h"
#include "world/WaterScene.h"

namespace vh
{
void RegisterWorldComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<IslandGenerator>("IslandGenerator");
    r.Register<IslandMapPalette>("IslandMapPalette");
    r.Register<WaterScene>("WaterScene");
}
} // namespace vh
