#include "core/CoreComponents.h"

#include "core/AIEventHandler.h"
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
}
} // namespace vh
