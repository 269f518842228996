#include "player/PlayerComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/OperationRegistry.h"
#include "player/CCDrivenController.h"
#include "player/EquippedItemStandIn.h"
#include "player/FieldOfViewSetting.h"
#include "player/MouseLook.h"
#include "player/PlayerInputHandler.h"
#include "player/RaycastManager.h"

namespace vh
{

void RegisterPlayerComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<PlayerInputHandler>("PlayerInputHandler");
    r.Register<RaycastManager>("RaycastManager");
    r.Register<MouseLook>("MouseLook");
    r.Register<CCDrivenController>("CCDrivenController");
    r.Register<EquippedItemStandIn>("EquippedItemStandIn");
    r.Register<FieldOfViewSetting>("FieldOfViewSetting");

    PlayerInputHandler::RegisterOperations();
    auto& ops = engine::OperationRegistry::Instance();
    ops.Add<MouseLook>("MouseLook", "ButtonBasTrue", &MouseLook::ButtonBasTrue);
    ops.Add<MouseLook>("MouseLook", "ButtonBasFalse", &MouseLook::ButtonBasFalse);
    ops.Add<MouseLook>("MouseLook", "CamBasTrue", &MouseLook::CamBasTrue);
    ops.Add<MouseLook>("MouseLook", "CamBasFalse", &MouseLook::CamBasFalse);
    ops.Add<MouseLook>("MouseLook", "LockCursor", &MouseLook::LockCursor);
}

} // namespace vh
