/*
 * Finds a scene's menu controller by its interface, so callers need not know which menu it is.
 */
#include "ui/menus/MenuController.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace vh
{

MenuController* MenuController::Find(engine::Scene& scene) { return scene.FindObjectOfType<MenuController>(true); }

} // namespace vh
