#include "ui/scenes/UiScenesComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/scenes/Load.h"
#include "ui/scenes/LoadingScreen.h"
#include "ui/scenes/QuitButton.h"

namespace vh
{

void RegisterUiScenesComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<Load>("Load");
    r.Register<LoadingScreen>("LoadingScreen");
    r.Register<QuitButton>("QuitButton");
}

} // namespace vh
