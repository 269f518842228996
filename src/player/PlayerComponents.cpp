/*
 * Binds text names to the player's component classes and to methods that can be called on them,
 * using the engine's two shared registries. Lookups by name can succeed only after this has run.
 * The names are plain strings that the compiler doesn't compare with the classes, so a renamed
 * class keeps its old name here until the string is changed too.
 */
#include "player/PlayerComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/OperationRegistry.h"
#include "player/CCDrivenController.h"
#include "player/DamageGUI.h"
#include "player/EquippedItemStandIn.h"
#include "player/FPWater.h"
#include "player/FieldOfViewSetting.h"
#include "player/ImageFader.h"
#include "player/KR_Swim.h"
#include "player/MouseLook.h"
#include "player/PlayerDeathHandler.h"
#include "player/PlayerInputHandler.h"
#include "player/PlayerPersistence.h"
#include "player/PlayerSleepHandler.h"
#include "player/PlayerStatsGUI.h"
#include "player/PlayerVitals.h"
#include "player/PlayerVitalsGUI.h"
#include "player/RaycastManager.h"
#include "player/Respawn.h"
#include "player/SleepingBag.h"
#include "player/Water.h"

namespace vh
{

void RegisterPlayerComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    // The template argument picks the class and the string is the name it is found by; the two are
    // spelled alike throughout this list.
    r.Register<PlayerInputHandler>("PlayerInputHandler");
    r.Register<RaycastManager>("RaycastManager");
    r.Register<MouseLook>("MouseLook");
    r.Register<CCDrivenController>("CCDrivenController");
    r.Register<EquippedItemStandIn>("EquippedItemStandIn");
    r.Register<FieldOfViewSetting>("FieldOfViewSetting");
    r.Register<PlayerVitals>("PlayerVitals");
    r.Register<PlayerPersistence>("PlayerPersistence");
    r.Register<PlayerDeathHandler>("PlayerDeathHandler");
    r.Register<Respawn>("Respawn");
    r.Register<PlayerSleepHandler>("PlayerSleepHandler");
    r.Register<SleepingBag>("SleepingBag");
    r.Register<Water>("Water");
    r.Register<KR_Swim>("KR_Swim");
    r.Register<FPWater>("FPWater");
    r.Register<ImageFader>("ImageFader");
    r.Register<DamageGUI>("DamageGUI");
    r.Register<PlayerVitalsGUI>("PlayerVitalsGUI");
    r.Register<PlayerStatsGUI>("PlayerStatsGUI");

    // This class adds its operations itself. The console's player command looks operations up
    // under the type name PlayerInputHandler.
    PlayerInputHandler::RegisterOperations();
    auto& ops = engine::OperationRegistry::Instance();
    // Each entry names the type, the operation and the method to run. The type string has to match
    // the one used in the lookup.
    ops.Add<MouseLook>("MouseLook", "ButtonBasTrue", &MouseLook::ButtonBasTrue);
    ops.Add<MouseLook>("MouseLook", "ButtonBasFalse", &MouseLook::ButtonBasFalse);
    ops.Add<MouseLook>("MouseLook", "CamBasTrue", &MouseLook::CamBasTrue);
    ops.Add<MouseLook>("MouseLook", "CamBasFalse", &MouseLook::CamBasFalse);
    ops.Add<MouseLook>("MouseLook", "LockCursor", &MouseLook::LockCursor);
    ops.Add<PlayerDeathHandler>("PlayerDeathHandler", "Restart", &PlayerDeathHandler::Restart);
    ops.Add<FPWater>("FPWater", "Refill", &FPWater::Refill);
    ops.Add<KR_Swim>("KR_Swim", "On_SwimUp", &KR_Swim::On_SwimUp);
    ops.Add<PlayerDeathHandler>("PlayerDeathHandler", "RewardAssaultRifle", &PlayerDeathHandler::RewardAssaultRifle);
}

} // namespace vh
