/*
 * Times ray casts and character movement over a large scene of static colliders. Island builds
 * that scene from a fixed seed and settles it; its generator then goes on to place the rays or
 * walkers, so the order of draws decides the layout. One benchmark calls RayCaster::Update
 * directly, the other three time whole engine steps. Each builds its own Island before the timed
 * loop, which keeps setup out of the figures.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "support/StaticIsland.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace vh::engine;

namespace
{

constexpr float kIsland = 600.f; // metres on a side
constexpr float kFrame = 1.f / 60.f;

// An island the size of the game's: rolling terrain and 10,000 trees, rocks and boulders on it.
struct Island
{
    Engine engine;
    PhysicsWorld* physics = nullptr;
    std::mt19937 random{20240607u};

    Island()
    {
        Log::SetPrintToStdout(false);
        physics = engine.AddSystem(std::make_unique<PhysicsWorld>());
        Scene& scene = engine.ActiveScene();
        vh::bench::BuildStaticIsland(scene, random, kIsland);
        // A few steps, so the broadphase has sorted the static colliders in as it does in play.
        for (int i = 0; i < 10; ++i)
            engine.Step(kFrame);
    }

    // Picks x and z from -280 to 280, then casts down from y = 25 to y = -75. The first collider
    // hit sets the height, be it ground, rock or tree; with no hit the point stays at y = 25.
    Vector3 Somewhere()
    {
        std::uniform_real_distribution<float> along(-kIsland / 2 + 20.f, kIsland / 2 - 20.f);
        Vector3 p(along(random), 0.f, along(random));
        p.y = 25.f;
        RaycastHit hit;
        if (Physics::Raycast(p, {0, -1, 0}, hit, 100.f))
            p.y = hit.point.y + 1.7f;
        return p;
    }
};

// 1,000 rays of 150 units from eye height in random directions, as the shots and look rays of a busy frame.
class RayCaster : public Component
{
public:
    std::vector<Vector3> origins, directions;
    int hits = 0;
    void Update() override
    {
        RaycastHit hit;
        for (std::size_t i = 0; i < origins.size(); ++i)
            hits += Physics::Raycast(origins[i], directions[i], hit, 150.f) ? 1 : 0;
    }
};

// The horizontal part has length 1 before normalizing, so the tilt aims between about 8.5 degrees
// down and 2.9 degrees up.
void Rays(Island& island, RayCaster& caster)
{
    std::uniform_real_distribution<float> angle(0.f, 2.f * Math::Pi);
    std::uniform_real_distribution<float> tilt(-0.15f, 0.05f);
    for (int i = 0; i < 1000; ++i)
    {
        caster.origins.push_back(island.Somewhere());
        const float a = angle(island.random);
        caster.directions.push_back(glm::normalize(Vector3(std::cos(a), tilt(island.random), std::sin(a))));
    }
}

void BM_1000RaycastsAmong10000Statics(benchmark::State& state)
{
    Island island;
    auto* caster = island.engine.ActiveScene().CreateObject("Caster")->AddComponent<RayCaster>();
    Rays(island, *caster);
    // The loop calls Update itself and never steps the engine, so only the rays are timed.
    caster->SetEnabled(false);
    for (auto _ : state)
        caster->Update();
    // hits adds up over all iterations: 4,000 hits in 10 iterations give 4,000 / 10,000 = 0.4.
    state.counters["hit share"] =
        static_cast<double>(caster->hits) / (1000.0 * static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_1000RaycastsAmong10000Statics)->Unit(benchmark::kMillisecond);

// Whole frames of the same island: the physics steps and the 1,000 rays.
void BM_FrameOf10000StaticsAnd1000Raycasts(benchmark::State& state)
{
    Island island;
    auto* caster = island.engine.ActiveScene().CreateObject("Caster")->AddComponent<RayCaster>();
    Rays(island, *caster);
    for (auto _ : state)
        island.engine.Step(kFrame);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameOf10000StaticsAnd1000Raycasts)->Unit(benchmark::kMillisecond);

// Frames of the island with nothing querying: what the physics steps cost on their own.
void BM_FrameOf10000Statics(benchmark::State& state)
{
    Island island;
    for (auto _ : state)
        island.engine.Step(kFrame);
}
BENCHMARK(BM_FrameOf10000Statics)->Unit(benchmark::kMicrosecond);

// A walker wandering with gravity, turning every few seconds.
class Wanderer : public Component
{
public:
    // Must be set before the first Step, because Update dereferences it.
    CharacterController* controller = nullptr;
    Vector3 heading{1.f, 0.f, 0.f};
    float fall = 0.f;
    float turnIn = 0.f;
    std::uint32_t seed = 1;

    void Update() override
    {
        const float dt = kFrame;
        if ((turnIn -= dt) <= 0.f)
        {
            // The top 24 bits over 2^24 give a fraction of a turn in [0, 1): seed 1 becomes
            // 1015568748, which gives 0.236 and about 1.49 radians.
            seed = seed * 1664525u + 1013904223u;
            const float a = static_cast<float>(seed >> 8) / 16777216.f * 2.f * Math::Pi;
            heading = Vector3(std::cos(a), 0.f, std::sin(a)) * 4.f;
            turnIn = 3.f;
        }
        // A steady -1 on the ground keeps the capsule pressed to it; in the air one frame takes -1
        // to about -1.33.
        fall = controller->IsGrounded() ? -1.f : fall - 20.f * dt;
        controller->Move((heading + Vector3(0.f, fall, 0.f)) * dt);
    }
};

void BM_FrameOf100ControllersMoving(benchmark::State& state)
{
    Island island;
    Scene& scene = island.engine.ActiveScene();
    for (int i = 0; i < 100; ++i)
    {
        GameObject* go = scene.CreateObject("Walker");
        go->GetTransform().SetPosition(island.Somewhere() + Vector3(0.f, 0.5f, 0.f));
        auto* w = go->AddComponent<Wanderer>();
        w->controller = go->AddComponent<CharacterController>();
        w->seed = static_cast<std::uint32_t>(i + 1);
    }
    // Walkers start 2.2 units above the surface found, so one untimed second lets them land first.
    for (int i = 0; i < 60; ++i)
        island.engine.Step(kFrame);
    for (auto _ : state)
        island.engine.Step(kFrame);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_FrameOf100ControllersMoving)->Unit(benchmark::kMillisecond);

} // namespace
