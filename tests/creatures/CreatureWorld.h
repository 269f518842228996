/*
 * Builds a small complete world for creature tests: a temporary data folder, the component types,
 * a floor, a navigation mesh on it and the player. Creature then adds creatures from JSON. The
 * root of engine::Paths is static, so two of these worlds must not be alive at once; the
 * destructor puts the default back.
 */
#pragma once

#include "core/AIEventHandler.h"
#include "core/CoreComponents.h"
#include "core/HealthEventData.h"
#include "core/PlayerEventHandler.h"
#include "creatures/CreaturesComponents.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/core/Paths.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "equipment/EquipmentComponents.h"
#include "world/WorldTestWorld.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace vh::test
{

// The world's game scene on a 60 m × 60 m floor (its top at y = 0) with a baked navigation mesh, the player
// standing at `playerAt`, and every component a creature template uses.
class CreatureWorld : public WorldTestWorld
{
public:
    explicit CreatureWorld(const engine::Vector3& playerAt = engine::Vector3(0.f, 0.f, -20.f))
    {
        // The process id separates test runs that go on side by side, and the counter separates
        // the worlds within one run.
        m_Cache = std::filesystem::temp_directory_path() /
                  ("vh-creatures-" + std::to_string(::getpid()) + "-" + std::to_string(s_Count++));
        engine::Paths::UseRoot(m_Cache.string());
        RegisterCoreComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterNavigationComponents();
        engine::RegisterRenderComponents();
        engine::RegisterAudioComponents();
        RegisterEquipmentComponents();
        RegisterCreaturesComponents();
        GetEngine().AddSystem(std::make_unique<engine::NavigationSystem>());
        engine::GameObject* floor = Create("Floor");
        floor->GetTransform().SetPosition(engine::Vector3(0.f, -0.5f, 0.f));
        floor->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(60.f, 1.f, 60.f));
        // Comes after the floor, which it needs for baking. The cache is off, so the mesh is baked
        // from this floor and not read from an earlier result.
        Build(R"({"name": "Navigation", "components": [{"type": "NavMeshSurface", "m_UseCache": false}]})");
        AddPlayer();
        player->GetTransform().SetPosition(playerAt);
        Step();
    }
    ~CreatureWorld() override
    {
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(m_Cache, ec);
        engine::Paths::UseDefaults();
    }

    // A creature from JSON components (the hub comes first), at `at` facing +z.
    AIEventHandler* Creature(const std::string& name, const engine::Vector3& at, const std::string& components)
    {
        // The comma after the hub is written here, so `components` needs at least one entry and no
        // leading comma.
        engine::GameObject* go = Build(R"({"name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + ", " +
                                       std::to_string(at.y) + ", " + std::to_string(at.z) +
                                       R"(], "components": [{"type": "AIEventHandler"}, )" + components + "]}");
        // Null when the JSON was refused, which a test can use to check that a bad field is
        // rejected.
        return go ? go->GetComponent<AIEventHandler>() : nullptr;
    }

private:
    static inline int s_Count = 0;
    std::filesystem::path m_Cache;
};

} // namespace vh::test
