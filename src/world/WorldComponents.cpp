#include "world/WorldComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/OperationRegistry.h"
#include "world/IslandGenerator.h"
#include "world/LootContainerOpener.h"
#include "world/LootObject.h"
#include "world/PlaceOnGround.h"
#include "world/SkyController.h"

namespace vh
{
void RegisterWorldComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<IslandGenerator>("IslandGenerator");
    r.Register<SkyController>("SkyController");
    r.Register<LootObject>("LootObject");
    r.Register<LootContainerOpener>("LootContainerOpener");
    r.Register<PlaceOnGround>("PlaceOnGround");

    auto& ops = engine::OperationRegistry::Instance();
    ops.Add<SkyController>("SkyController", "Sıfırla", &SkyController::Sıfırla);
    ops.Add<SkyController>("SkyController", "SetDeathTexts", &SkyController::SetDeathTexts);
}
} // namespace vh
