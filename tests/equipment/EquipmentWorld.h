/*
 * Provides the shared test world for held equipment: a small item database and a player whose
 * hotbar draws objects from below the eye camera. A test puts an item in the hands with Hold,
 * places a target with Dummy or Aim, tries an action on the player and reads the result from the
 * item, the target or the manager. Melee weapons and tools take their target from the ray record
 * that Aim publishes, while firearms need real colliders in the physics world. The item that Hold
 * returns is the one in the slot, so wear and spent rounds can be read from it.
 */
#pragma once

#include "core/AIEventHandler.h"
#include "core/GenericVitals.h"
#include "core/PlayerEventHandler.h"
#include "core/RaycastData.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "equipment/EquipmentComponents.h"
#include "equipment/FPHitscan.h"
#include "equipment/FPManager.h"
#include "equipment/FPTool.h"
#include "equipment/HitBox.h"
#include "items/SavableItem.h"
#include "player/PlayerComponents.h"
#include "world/WorldTestWorld.h"

#include <nlohmann/json.hpp>

namespace vh::test
{

// The amounts are chosen for the tests: the Club's durability of 2.5 is used up by three hits, and
// the Pistol starts with 3 rounds of 12. The Free Gun has neither ammunition nor durability, so it
// can be fired without either running out.
inline std::shared_ptr<const ItemDatabase> MakeEquipmentDatabase()
{
    auto gun = [](const char* name, int ammo) {
        return With(With(With(With(Item(name), FloatValue("Durability", 300, 300)), IntValue("Ammo", ammo, 12)),
                         IntValue("Ammo Capacity", 12, 12)),
                    MarkerValue("Aim0"));
    };
    return std::make_shared<ItemDatabase>(MakeDatabase(
        Category("Resources", Item("Log", 200), Item("Pistol Bullet", 64)),
        Category("Tools", With(Item("Metal Hatchet"), FloatValue("Durability", 200, 200)), Item("Building Plan")),
        Category("Melee", With(Item("Club"), FloatValue("Durability", 2.5f, 60))),
        Category("Weapons", gun("Pistol", 3), gun("Rifle", 12), gun("Burst Gun", 12), Item("Free Gun"))));
}

// A player with the inventory and hotbar, an eye camera with the held-object camera below it, and one held
// object per test item; the interaction ray is set by hand (Aim), shots are cast through the physics world.
class EquipmentWorld : public WorldTestWorld
{
public:
    // This is JSON text, not a list of layers: it is spliced into the m_Mask field of each firearm
    // below.
    static constexpr const char* kMask = R"(["Default", "HitBox", "Resource"])";

    // Component types are registered before Build, because the JSON refers to them by name. The
    // clock is set before the player exists, so its components never see time jump from 0 to
    // startTime.
    explicit EquipmentWorld(double startTime = 0.0) : WorldTestWorld(MakeEquipmentDatabase())
    {
        RegisterPlayerComponents();
        RegisterEquipmentComponents();
        engine::RegisterAudioComponents();
        GetEngine().GetTime().now = startTime;
        // Camera references are paths below the player. Object names and item names are separate:
        // the object "Hatchet" serves the item "Metal Hatchet", and "Plan" serves "Building Plan".
        playerObject = Build(std::string(R"({"name": "Player", "components": [
            {"type": "PlayerEventHandler"},
            {"type": "InventoryController", "m_EquipmentList": ["Head", "Torso", "Legs"]},
            {"type": "Hotbar"},
            {"type": "FPManager", "m_WorldCamera": "Eye", "m_FPCamera": "Eye/Held"}],
          "children": [{"name": "Eye", "position": [0, 1.6, 0], "components": [{"type": "Camera"}],
            "children": [{"name": "Held", "components": [{"type": "Camera"}], "children": [
              {"name": "Hatchet", "components": [{"type": "FPTool", "m_ObjectName": "Metal Hatchet",
                "m_ToolPurposes": ["CutWood"], "m_Efficiency": 1, "m_MaxReach": 1.9, "m_SoundType": "Chop"}]},
              {"name": "Club", "components": [{"type": "FPMelee", "m_ObjectName": "Club"}]},
              {"name": "Pistol", "components": [{"type": "FPHitscan", "m_ObjectName": "Pistol", "m_Mask": )") +
                             kMask + R"(}]},
              {"name": "Rifle", "components": [{"type": "FPHitscan", "m_ObjectName": "Rifle", "m_FireMode": "FullAuto",
                "m_Mask": )" +
                             kMask + R"(}]},
              {"name": "Burst Gun", "components": [{"type": "FPHitscan", "m_ObjectName": "Burst Gun",
                "m_FireMode": "Burst", "m_Mask": )" +
                             kMask + R"(}]},
              {"name": "Free Gun", "components": [{"type": "FPHitscan", "m_ObjectName": "Free Gun", "m_Mask": )" +
                             kMask + R"(}]},
              {"name": "Plan", "components": [{"type": "FPObject", "m_ObjectName": "Building Plan"}]}
            ]}]}]})");
        player = playerObject->GetComponent<PlayerEventHandler>();
        inventory = playerObject->GetComponent<InventoryController>();
        hotbar = playerObject->GetComponent<Hotbar>();
        manager = playerObject->GetComponent<FPManager>();
        eye = GetScene().Find("Player/Eye");
        Step();
    }

    // The item in hotbar slot `slot`, drawn and ready (the draw time passed).
    std::shared_ptr<SavableItem> Hold(const std::string& name, int slot = 0, bool waitForDraw = true)
    {
        auto item = SavableItem::Create(Data(name));
        HotbarSlot(static_cast<std::size_t>(slot)).SetItem(item);
        hotbar->TrySelectSlot(slot);
        Step();
        // 1.3 s covers the 0.7 s draw even when another object has to be put away first. Pass
        // false to test what happens during the draw.
        if (waitForDraw)
            Advance(1.3f);
        return item;
    }

    // What the interaction ray hits: `target` at `distance`.
    void Aim(engine::GameObject* target, float distance)
    {
        // Nothing is cast here, so the distance need not match where the target stands: a dummy 2
        // units away can be aimed at as if it were 0.3 away. A null target publishes a null
        // record, as when the ray hits nothing.
        auto data = std::make_shared<RaycastData>();
        data->GameObject = target;
        data->HitInfo.distance = distance;
        data->HitInfo.point = engine::Vector3(0.f, 1.6f, distance);
        data->HitInfo.normal = engine::Vector3(0.f, 0.f, -1.f);
        player->RaycastData.Set(target ? RaycastDataPtr(data) : nullptr);
    }

    // A creature of one body part (multiplier `multiplier`) whose health rules take hits whole, standing
    // `distance` ahead of the eye.
    AIEventHandler* Dummy(float distance, float multiplier = 1.f, engine::GameObject** part = nullptr)
    {
        engine::GameObject* root = Create("Dummy");
        root->GetTransform().SetPosition({0.f, 0.f, distance});
        auto* entity = root->AddComponent<AIEventHandler>();
        auto* vitals = root->AddComponent<GenericVitals>();
        vitals->m_Resistance = 0.f;
        vitals->m_HealthRegeneration.m_Enabled = false;
        engine::GameObject* body = Create("Body", root);
        // 1.6 is the eye's height, so a level shot meets the box in the middle. The box is 1 unit
        // deep, which puts its face half a unit nearer than `distance`.
        body->GetTransform().SetLocalPosition({0.f, 1.6f, 0.f});
        body->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(1.f));
        body->AddComponent<HitBox>()->m_DamageMultiplier = multiplier;
        if (part)
            *part = body;
        Step();
        return entity;
    }

    template <class T>
    T* Held(const std::string& object)
    {
        // Takes the object's name, not the item's. Tests also ask for objects that are not drawn,
        // such as a pistol that is set up before it is selected.
        return GetScene().Find("Player/Eye/Held/" + object, true)->template GetComponent<T>();
    }

    engine::GameObject* eye = nullptr;
    FPManager* manager = nullptr;
};

// Both readers use the property without checking for it, so pass only items that carry it; the
// Free Gun has neither.
inline float Ammo(const SavableItem& item)
{
    return static_cast<float>(item.GetPropertyValue("Ammo")->m_Int.Current());
}
inline float Durability(const SavableItem& item) { return item.GetPropertyValue("Durability")->m_Float.Current(); }

} // namespace vh::test
