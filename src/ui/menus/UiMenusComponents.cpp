/*
 * Registers the menu components under the names content uses and publishes the operations of both
 * menus and the achievements button. FPSIndicator is registered without operations.
 */
#include "ui/menus/UiMenusComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/menus/AchievementsButton.h"
#include "ui/menus/ExtraMenu.h"
#include "ui/menus/FPSIndicator.h"
#include "ui/menus/Menu.h"

namespace vh
{
void RegisterUiMenusComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<ExtraMenu>(ExtraMenu::TypeName);
    r.Register<FPSIndicator>("FPSIndicator");
    ExtraMenu::Publish();
    r.Register<AchievementsButton>(AchievementsButton::TypeName);
    AchievementsButton::Publish();
    r.Register<Menu>(Menu::TypeName);
    Menu::Publish();
}
} // namespace vh
