/*
 * Ties each component class of the build kit to the name it is registered under.
 */
#include "platform/buildkit/BuildKitComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "platform/buildkit/BuildArea.h"
#include "platform/buildkit/BuildManager.h"
#include "platform/buildkit/BuildPart.h"
#include "platform/buildkit/BuildStorage.h"
#include "platform/buildkit/BuildTerrainManager.h"
#include "platform/buildkit/Builder.h"
#include "platform/buildkit/PartSocket.h"

namespace vh::platform
{
void RegisterBuildKitComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    // The names are plain strings, so renaming a class does not change its registered name, and a
    // new component needs a line of its own.
    r.Register<BuildManager>("BuildManager");
    r.Register<BuildPart>("BuildPart");
    r.Register<PartSocket>("PartSocket");
    r.Register<BuildArea>("BuildArea");
    r.Register<Builder>("Builder");
    r.Register<BuildStorage>("BuildStorage");
    r.Register<BuildTerrainManager>("BuildTerrainManager");
}
} // namespace vh::platform
