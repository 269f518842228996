/*
 * Makes the scene-flow components known to the component registry, and two of their methods to the
 * operation registry.
 */
#include "ui/scenes/UiScenesComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/OperationRegistry.h"
#include "ui/scenes/GPDR.h"
#include "ui/scenes/ImageFade.h"
#include "ui/scenes/Load.h"
#include "ui/scenes/LoadingScreen.h"

namespace vh
{

void RegisterUiScenesComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<Load>("Load");
    r.Register<LoadingScreen>("LoadingScreen");
    r.Register<ImageFade>("ImageFade");
    r.Register<GPDR>("GPDR");
    engine::OperationRegistry& ops = engine::OperationRegistry::Instance();
    // Operations are looked up by type name and operation name together, so the first argument
    // repeats the name registered above.
    ops.Add<Load>("Load", "CloseGame", &Load::CloseGame);
    ops.Add<LoadingScreen>("LoadingScreen", "LoadGame", &LoadingScreen::LoadGame);
}

} // namespace vh
