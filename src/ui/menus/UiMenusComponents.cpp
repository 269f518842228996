#include "ui/menus/UiMenusComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/menus/ExtraMenu.h"

namespace vh
{
void RegisterUiMenusComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<ExtraMenu>("ExtraMenu");
}
} // namespace vh
