/*
 * Binds UI component classes to their names in the shared component registry. The names are plain
 * strings, so renaming a class does not change the key it is registered under.
 */
#include "ui/GameUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/FirstRunSettings.h"
#include "ui/Load.h"
#include "ui/LoadingScreen.h"
#include "ui/QuitButton.h"

namespace vh
{

void RegisterGameUiComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<Load>("Load");
    r.Register<LoadingScreen>("LoadingScreen");
    r.Register<QuitButton>("QuitButton");
    r.Register<FirstRunSettings>("FirstRunSettings");
}

} // namespace vh
