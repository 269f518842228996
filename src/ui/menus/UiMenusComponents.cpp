#include "ui/menus/UiMenusComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/menus/ExtraMenu.h"
#include "ui/menus/Menu.h"

namespace vh
{
void RegisterUiMenusComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<ExtraMenu>("ExtraMenu");
    r.Register<Menu>(Menu::TypeName);
    Menu::Publish();
}
} // namespace vh
