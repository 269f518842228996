/*
 * Registers the component types of the engine, the platform layer and the game by calling each
 * module's own registration function, once per process. Application::Setup calls it before it
 * creates the engine and loads the first scene, so the types are in place when objects are built
 * from content. A module with new components needs its header included and its call added here.
 */
#include "GameComponents.h"

#include "building/BuildingComponents.h"
#include "core/CoreComponents.h"
#include "crafting/CraftingComponents.h"
#include "creatures/CreaturesComponents.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/touch/TouchComponents.h"
#include "engine/ui/UiComponents.h"
#include "equipment/EquipmentComponents.h"
#include "items/ItemDatabaseCache.h"
#include "items/ammo/AmmoComponents.h"
#include "items/icons/ItemIconPainters.h"
#include "items/inventory/InventoryComponents.h"
#include "items/ui/ItemsUiComponents.h"
#include "persistence/PersistenceComponents.h"
#include "platform/minimap/MinimapComponents.h"
#include "platform/sky/SkyComponents.h"
#include "player/PlayerComponents.h"
#include "ui/daily/UiDailyComponents.h"
#include "ui/feed/UiFeedComponents.h"
#include "ui/feedback/UiFeedbackComponents.h"
#include "ui/menus/UiMenusComponents.h"
#include "ui/scenes/UiScenesComponents.h"
#include "ui/settings/UiSettingsComponents.h"
#include "world/WorldComponents.h"

namespace vh::app
{

void RegisterGameComponents()
{
    // Lasts as long as the process, so a second Application in it would find the types registered
    // and return at once.
    static bool registered = false;
    if (registered)
        return;
    // Set before the calls below, so a nested call would return instead of registering twice.
    registered = true;
    RegisterCoreComponents();
    engine::RegisterUiComponents();
    engine::RegisterRenderComponents();
    platform::RegisterMinimapComponents();
    RegisterWorldComponents();
    RegisterCreaturesComponents();
    RegisterEquipmentComponents();
    platform::RegisterSkyComponents();
    engine::RegisterTouchComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterNavigationComponents();
    engine::RegisterAudioComponents();
    RegisterItemsUiComponents();
    RegisterInventoryComponents();
    RegisterAmmoComponents();
    RegisterPersistenceComponents();
    RegisterPlayerComponents();
    RegisterUiFeedComponents();
    RegisterUiMenusComponents();
    RegisterCraftingComponents();
    RegisterBuildingComponents();
    RegisterUiScenesComponents();
    RegisterUiSettingsComponents();
    RegisterUiDailyComponents();
    RegisterUiFeedbackComponents();
    // This call and the next share the guard above, so they run just once as well.
    ItemDatabaseCache::Install();
    RegisterItemIconPainters();
}

} // namespace vh::app
