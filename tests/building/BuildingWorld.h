/*
 * Sets up the scene that the building tests share: an item database, flat ground, a part manager
 * with its storage, and a builder that looks through the camera. A test moves the camera with Aim
 * or PlaceAt, and the builder works out its preview or target from that view. The player and the
 * build menu are added on request, because some tests need neither or bring a menu of their own.
 */
#pragma once

#include "building/BuildingComponents.h"
#include "building/CustomBuildingMenu.h"
#include "building/CustomGenericPart.h"
#include "building/UICircularMenu.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/touch/TouchComponents.h"
#include "platform/buildkit/BuildManager.h"
#include "platform/buildkit/BuildPart.h"
#include "platform/buildkit/BuildStorage.h"
#include "platform/buildkit/Builder.h"
#include "player/PlayerComponents.h"
#include "world/WorldTestWorld.h"

#include <nlohmann/json.hpp>
#include <string>

namespace vh::test
{

// The plan and the hammer share the "Allows Building" marker, so the second marker is what tells
// them apart. The apple's display name and third description differ from its plain name and its
// other descriptions, so a check can see which text was used.
inline std::shared_ptr<const ItemDatabase> MakeBuildingDatabase()
{
    ItemData plan = With(With(Item("Building Plan"), MarkerValue("Allows Building")), MarkerValue("BuildingPlan"));
    ItemData hammer = With(With(Item("Building Hammer"), MarkerValue("Allows Building")), MarkerValue("Hammer"));
    ItemData box = With(Item("Storage Box"), MarkerValue("Build2"));
    box.m_IsBuildable = true;
    ItemData apple = With(Item("Apple", 10), MarkerValue("Can Consume"));
    apple.m_Descriptions = {"Crunchy.", "Eat it.", "Gevrek."};
    apple.m_DisplayName = "Elma";
    ItemData bottle = With(With(Item("Refillable Bottle"), MarkerValue("Can Consume")), MarkerValue("Refill"));
    ItemData pistol = With(Item("Pistol"), MarkerValue("Aim0"));
    return std::make_shared<ItemDatabase>(
        MakeDatabase(Category("Resources", Item("Log", 200), Placed(Item("Stone", 200), "Stone Pickup"),
                              Item("Metal Fragment", 200)),
                     Category("Tools", std::move(plan), std::move(hammer), std::move(pistol)),
                     Category("Food", std::move(apple), std::move(bottle)), Category("Placeables", std::move(box))));
}

// The world's scene with flat terrain at y = 0, the kit's manager (the content's Foundation, Wall, Floor,
// Doorway, Door and Storage Box), the builder aiming with the camera, and, on request, the player and the
// "Circular Menu" built from the game's own layout.
class BuildingWorld : public WorldTestWorld
{
public:
    explicit BuildingWorld(const platform::MemoryKeyValueStore* committedSave = nullptr, bool usePhysics = false)
        : WorldTestWorld(MakeBuildingDatabase(), committedSave)
    {
        // Registration comes before the Build calls below, because their JSON names components by
        // type.
        RegisterBuildingComponents();
        RegisterPlayerComponents();
        engine::RegisterTouchComponents();
        engine::GameObject* ground = Create("Ground");
        ground->SetLayer(engine::Layers::NameToLayer("Terrain"));
        // The box is 1 high and centred at -0.5, so its top lies at -0.5 + 0.5 = 0. It reaches 200
        // units from the origin along x and z.
        ground->GetTransform().SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<engine::BoxCollider>()->SetSize({400.f, 1.f, 400.f});
        // The flag is spliced in without quotes, so the JSON holds a boolean and not a string.
        managerObject = Build(std::string(R"({"name": "Build Manager", "components": [
            {"type": "BuildManager", "m_Support": 1, "m_UsePhysics": )") +
                              (usePhysics ? "true" : "false") +
                              R"(, "m_Parts": ["Foundation", "Wall", "Floor", "Doorway", "Door", "Storage Box"]},
            {"type": "BuildStorage"}, {"type": "BuildingStorage"}]})");
        manager = managerObject->GetComponent<platform::BuildManager>();
        storage = managerObject->GetComponent<platform::BuildStorage>();
        // The builder's eye is the same camera that Aim moves.
        builder = Build(R"({"name": "Builder", "components": [{"type": "Builder", "m_Eye": "/Camera"}]})")
                      ->GetComponent<platform::Builder>();
        Step();
    }

    // The player (hub, inventory, hotbar) and the build menu with the game's layout.
    void AddMenu()
    {
        AddPlayer();
        menuObject = Build(R"({"name": "Circular Menu", "components": [
            {"type": "CustomBuildingMenu", "m_Layout": "ui/BuildMenu.json"}]})");
        buildMenu = menuObject->GetComponent<CustomBuildingMenu>();
        // Taken from the build menu's own reference, so tests work on the very menu that the
        // component drives.
        circular = buildMenu->menu.Get();
        Step();
    }

    // The camera at `eye` looking at `target`.
    void Aim(const engine::Vector3& eye, const engine::Vector3& target)
    {
        // The position has to be set first, as the direction towards the target depends on it. The
        // refresh then updates the builder at once, without a step of the world.
        camera->GetTransform().SetPosition(eye);
        camera->GetTransform().LookAt(target);
        builder->Refresh();
    }

    // Places `name` where the camera looks from `eye` at `target`; nullptr when denied.
    platform::BuildPart* PlaceAt(const std::string& name, const engine::Vector3& eye, const engine::Vector3& target)
    {
        // Mode and part are chosen before aiming, so the refresh inside Aim already works with
        // them. The mode stays on Placement afterwards; a test that wants to target a placed part
        // must switch to None itself.
        builder->ChangeMode(platform::BuildMode::Placement);
        builder->SelectPrefab(name);
        Aim(eye, target);
        return builder->PlacePrefab();
    }

    // Accepts the nullptr of a denied placement and passes it on, so the result of PlaceAt can go
    // straight in and the caller needs only one check.
    CustomGenericPart* Vitals(platform::BuildPart* part) const
    {
        return part ? part->GetGameObject().GetComponent<CustomGenericPart>() : nullptr;
    }

    // The pointers down to `builder` are set by the constructor.
    engine::GameObject* managerObject = nullptr;
    platform::BuildManager* manager = nullptr;
    platform::BuildStorage* storage = nullptr;
    platform::Builder* builder = nullptr;
    // These stay null until AddMenu has run.
    engine::GameObject* menuObject = nullptr;
    CustomBuildingMenu* buildMenu = nullptr;
    UICircularMenu* circular = nullptr;
};

} // namespace vh::test
