/*
 * Fills two engine-wide registries for the world code: component types under a text name, and
 * single member functions under a component name plus an operation name. Both are singletons, so
 * the one function here takes no arguments and returns nothing. The texts are independent of the
 * C++ names, and whatever looks a type or an operation up must use the text given here.
 */
#include "world/WorldComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/OperationRegistry.h"
#include "world/AIGroup.h"
#include "world/CameraFPS.h"
#include "world/CannibalSpawner.h"
#include "world/Destroy.h"
#include "world/DisableAtStart.h"
#include "world/DontDestroy.h"
#include "world/Fall.h"
#include "world/IslandGenerator.h"
#include "world/IslandMapPalette.h"
#include "world/LootContainerOpener.h"
#include "world/LootObject.h"
#include "world/LootObjectJoint.h"
#include "world/LootOnDeath.h"
#include "world/MassiveFoliageMeshPlacer.h"
#include "world/MineableStone.h"
#include "world/MineableTree.h"
#include "world/OnlyIOS.h"
#include "world/PlaceOnGround.h"
#include "world/PlaneManager.h"
#include "world/RigidbodyPerformance.h"
#include "world/SkyController.h"
#include "world/SurfaceIdentity.h"
#include "world/TerrainPerformance.h"
#include "world/TreeCreator.h"
#include "world/TreeManager.h"
#include "world/Vantor_AirDrop.h"
#include "world/Vantor_PlaneDropManager.h"
#include "world/WaterScene.h"

namespace vh
{
void RegisterWorldComponents()
{
    // A new world component needs its header above and a line here. The base MineableObject is
    // registered next to MineableTree and MineableStone, so each of the three can be asked for by
    // its own name.
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<IslandGenerator>("IslandGenerator");
    r.Register<IslandMapPalette>("IslandMapPalette");
    r.Register<WaterScene>("WaterScene");
    r.Register<MineableObject>("MineableObject");
    r.Register<MineableTree>("MineableTree");
    r.Register<MineableStone>("MineableStone");
    r.Register<Fall>("Fall");
    r.Register<TreeCreator>("TreeCreator");
    r.Register<TreeManager>("TreeManager");
    r.Register<LootObject>("LootObject");
    r.Register<LootContainerOpener>("LootContainerOpener");
    r.Register<LootOnDeath>("LootOnDeath");
    r.Register<LootObjectJoint>("LootObjectJoint");
    r.Register<Destroy>("Destroy");
    r.Register<DisableAtStart>("DisableAtStart");
    r.Register<DontDestroy>("DontDestroy");
    r.Register<OnlyIOS>("OnlyIOS");
    r.Register<CameraFPS>("CameraFPS");
    r.Register<RigidbodyPerformance>("RigidbodyPerformance");
    r.Register<TerrainPerformance>("TerrainPerformance");
    r.Register<MassiveFoliageMeshPlacer>("MassiveFoliageMeshPlacer");
    r.Register<PlaceOnGround>("PlaceOnGround");
    r.Register<SkyController>("SkyController");
    r.Register<SurfaceIdentity>("SurfaceIdentity");
    r.Register<AIGroup>("AIGroup");
    r.Register<CannibalSpawner>("CannibalSpawner");
    r.Register<CannibalResetter>("CannibalResetter");
    r.Register<Vantor_PlaneDropManager>("Vantor_PlaneDropManager");
    r.Register<PlaneManager>("PlaneManager");
    r.Register<Vantor_AirDrop>("Vantor_AirDrop");

    auto& operations = engine::OperationRegistry::Instance();
    operations.Add<WaterScene>("WaterScene", "ActiveIt", &WaterScene::ActiveIt);
    operations.Add<WaterScene>("WaterScene", "DisableIt", &WaterScene::DisableIt);
    // LootAll is overloaded: the cast picks the version without arguments, while the console's
    // lootall calls the one that takes an inventory.
    operations.Add<LootContainerOpener>("LootContainerOpener", "LootAll",
                                        static_cast<void (LootContainerOpener::*)()>(&LootContainerOpener::LootAll));
    // The text says AddDetails but the function bound is AddDetailsOperation; AddDetails itself
    // returns whether it succeeded, which the console command tests.
    operations.Add<MassiveFoliageMeshPlacer>("MassiveFoliageMeshPlacer", "AddDetails",
                                             &MassiveFoliageMeshPlacer::AddDetailsOperation);
    // The dotless ı stands in both the text and the C++ name. It is a different character from a
    // plain i, so retyping one of them breaks the match.
    operations.Add<SkyController>("SkyController", "Sıfırla", &SkyController::Sıfırla);
    operations.Add<SkyController>("SkyController", "SetDeathTexts", &SkyController::SetDeathTexts);
}
} // namespace vh
