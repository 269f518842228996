#include "core/CoreComponents.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "persistence/GameStores.h"
#include "persistence/SettingsStore.h"
#include "player/CCDrivenController.h"
#include "player/MouseLook.h"
#include "player/PlayerComponents.h"
#include "player/PlayerInputHandler.h"
#include "player/RaycastManager.h"
#include "support/StaticIsland.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>

using namespace vh;
using namespace vh::engine;

namespace
{

constexpr float kIsland = 600.f; // metres on a side
constexpr float kFrame = 1.f / 60.f;

// The game's player on an island the size of the game's (rolling terrain, 10,000 trees, rocks and boulders),
// walking forward and turning slowly, so it walks a wide circle and looks around all the while; the
// interaction ray is cast every frame.
struct Island
{
    Engine engine;
    InputSystem* input = nullptr;
    std::mt19937 random{20240607u};
    GameObject* playerObject = nullptr;
    std::unique_ptr<GameStores::MemoryStores> stores;

    explicit Island(bool withPlayer)
    {
        Log::SetPrintToStdout(false);
        RegisterCoreComponents();
        RegisterPhysicsComponents();
        RegisterPlayerComponents();
        stores = std::make_unique<GameStores::MemoryStores>(GameStores::UseMemory());
        SettingsStore::Get().SetFloat("Sensitivity", 1.f);
        input = engine.AddSystem(std::make_unique<InputSystem>());
        engine.AddSystem(std::make_unique<PhysicsWorld>());
        Scene& scene = engine.ActiveScene();
        TerrainCollider* terrain = vh::bench::BuildStaticIsland(scene, random, kIsland);
        if (withPlayer)
        {
            const Vector3 feet(0.f, terrain->SampleHeight({0.f, 0.f, 0.f}) + 0.2f, 0.f);
            const auto json = nlohmann::json::parse(R"({"name": "FPSController", "layer": "Player", "components": [
                {"type": "PlayerEventHandler"},
                {"type": "CharacterController", "m_Height": 1.8, "m_Radius": 0.35, "m_Center": [0, 0.9, 0],
                 "m_StepOffset": 0.35},
                {"type": "CCDrivenController", "m_LookRoot": "FPCamera"},
                {"type": "PlayerInputHandler", "m_MouseLook": "FPCamera"},
                {"type": "RaycastManager", "m_WorldCamera": "FPCamera", "m_RayLength": 2.5,
                 "m_LayerMask": ["Default", "Terrain", "Item"]}],
              "children": [{"name": "FPCamera", "position": [0, 1.6, 0], "components": [
                {"type": "MouseLook", "m_LookRoot": "FPCamera", "m_RollAngle": 1.5}]}]})");
            playerObject = ContentLoader::BuildFromJson(scene, json, "bench");
            playerObject->GetTransform().SetPosition(feet);
            // Forward, turning 0.1 degrees a frame: a circle of about 40 m, crossing trees and rocks.
            input->SetAxisUnsmoothed("Mouse X");
            input->SetAxis("Vertical", 1.f);
            input->SetAxis("Mouse X", 0.25f);
            input->SetAxis("Mouse Y", 0.f);
        }
        // A few seconds, so the broadphase has sorted the static colliders in and the player walks.
        for (int i = 0; i < 180; ++i)
            engine.Step(kFrame);
    }

    ~Island() { GameStores::Close(); }

    template <class T>
    T* Get() const
    {
        return playerObject->GetComponentInChildren<T>();
    }
};

// A whole frame of the island with nothing but physics: the floor the player's cost stands on.
void BM_IslandFrameWithoutPlayer(benchmark::State& state)
{
    Island island(false);
    for (auto _ : state)
        island.engine.Step(kFrame);
}
BENCHMARK(BM_IslandFrameWithoutPlayer)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// A whole frame with the player walking and looking: input, movement on the capsule, look and the ray.
void BM_IslandFrameWithPlayer(benchmark::State& state)
{
    Island island(true);
    for (auto _ : state)
        island.engine.Step(kFrame);
    const Vector3 p = island.playerObject->GetTransform().Position();
    state.counters["away from start (m)"] = std::sqrt(p.x * p.x + p.z * p.z);
}
BENCHMARK(BM_IslandFrameWithPlayer)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The player's own per-frame work, component by component, on the same island. Each iteration is one frame's
// call; the clock of the last frame stands, so every call moves and turns by one frame's worth.
void BM_PlayerComponentsPerFrame(benchmark::State& state)
{
    Island island(true);
    PlayerInputHandler* handler = island.Get<PlayerInputHandler>();
    CCDrivenController* mover = island.Get<CCDrivenController>();
    RaycastManager* ray = island.Get<RaycastManager>();
    MouseLook* look = island.Get<MouseLook>();
    for (auto _ : state)
    {
        handler->Update();
        mover->Update();
        look->Update();
        ray->Update();
    }
}
BENCHMARK(BM_PlayerComponentsPerFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The capsule move alone, at the velocity the movement controller has settled on.
void BM_PlayerCapsuleMove(benchmark::State& state)
{
    Island island(true);
    CCDrivenController* mover = island.Get<CCDrivenController>();
    CharacterController* capsule = mover->Controller();
    for (auto _ : state)
    {
        Vector3 v = mover->m_CurrentVelocity;
        v.y = -1.f;
        capsule->Move(v * kFrame);
        // Keeps the heading turning as the full frame does, so the capsule meets the same kind of ground.
        mover->m_CurrentVelocity = Math::AngleAxis(0.1f, Math::Up()) * mover->m_CurrentVelocity;
    }
}
BENCHMARK(BM_PlayerCapsuleMove)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The interaction ray alone.
void BM_PlayerInteractionRay(benchmark::State& state)
{
    Island island(true);
    RaycastManager* ray = island.Get<RaycastManager>();
    for (auto _ : state)
        ray->Update();
}
BENCHMARK(BM_PlayerInteractionRay)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
