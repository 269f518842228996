#include "core/AIEventHandler.h"
#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "equipment/EffectPool.h"
#include "equipment/FPHitscan.h"
#include "equipment/FPManager.h"
#include "equipment/HitBox.h"
#include "support/StaticIsland.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <random>

using namespace vh;
using namespace vh::engine;

namespace
{

constexpr float kIsland = 600.f;
constexpr float kFrame = 1.f / 60.f;

// The game's island of 10,000 static colliders, a shooter at eye height on it and 20 dummies ahead of it, with
// sound (the null device) and the render system's bookkeeping (the null renderer).
struct Range
{
    Engine engine;
    std::mt19937 random{20240607u};
    GameObject* eye = nullptr;
    FPHitscan* gun = nullptr;

    explicit Range(int rays, FireMode mode)
    {
        Log::SetPrintToStdout(false);
        engine.AddSystem(std::make_unique<PhysicsWorld>());
        engine.AddSystem(std::make_unique<RenderSystem>(std::make_unique<NullRenderer>()));
        engine.AddSystem(AudioSystem::CreateDefault(true));
        Scene& scene = engine.ActiveScene();
        vh::bench::BuildStaticIsland(scene, random, kIsland);

        Vector3 feet(0.f, 60.f, 0.f);
        RaycastHit ground;
        if (Physics::Raycast(feet, {0, -1, 0}, ground, 200.f))
            feet.y = ground.point.y;
        // As in the game scene: the controller that hears the gunshots.
        scene.CreateObject("GameController")->AddComponent<GameController>();
        GameObject* player = scene.CreateObject("Player");
        player->GetTransform().SetPosition(feet);
        player->AddComponent<PlayerEventHandler>();
        player->AddComponent<FPManager>();
        eye = scene.CreateObject("Eye", &player->GetTransform());
        eye->GetTransform().SetLocalPosition({0.f, 1.6f, 0.f});
        eye->AddComponent<AudioListener>();
        GameObject* held = scene.CreateObject("Gun", &eye->GetTransform());
        gun = held->AddComponent<FPHitscan>();
        gun->m_RayCount = rays;
        gun->m_FireMode = mode;
        gun->m_NormalSpread = 4.f;
        gun->m_ShellPrefab = "Cylinder";
        gun->Awake();
        gun->On_Draw(nullptr);

        for (int i = 0; i < 20; ++i)
        {
            GameObject* dummy = scene.CreateObject("Dummy");
            dummy->GetTransform().SetPosition(feet + Vector3(-1.9f + 0.2f * i, 1.6f, 6.f + 0.3f * (i % 4)));
            dummy->AddComponent<AIEventHandler>();
            GameObject* body = scene.CreateObject("Body", &dummy->GetTransform());
            body->AddComponent<BoxCollider>()->SetSize({0.18f, 1.6f, 0.3f});
            body->AddComponent<HitBox>();
        }
        for (int i = 0; i < 10; ++i)
            engine.Step(kFrame);
    }

    void Shoot()
    {
        gun->m_NextTimeCanFire = 0.0;
        gun->TryAttackOnce(eye);
    }
};

// One shotgun shot of 8 rays: the rays, damage to the dummies, the sounds, decals, bursts and tracers.
void BM_ShotgunShotAmong10000Statics(benchmark::State& state)
{
    Range range(8, FireMode::SemiAuto);
    for (auto _ : state)
    {
        range.Shoot();
        // The effects of the shot end with their frame, as in play.
        state.PauseTiming();
        range.engine.Step(kFrame);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShotgunShotAmong10000Statics)->Unit(benchmark::kMicrosecond);

// Frames of the same scene with the 64 decals and 32 shells alive, without and with fully automatic fire (one
// shot every 8th frame at 450 rounds a minute): the difference is what the firing adds to a frame.
class Trigger : public Component
{
public:
    FPHitscan* gun = nullptr;
    GameObject* eye = nullptr;
    bool firing = false;
    void Update() override
    {
        if (firing)
            gun->TryAttackContinuously(eye);
    }
};

void Frames(benchmark::State& state, bool firing)
{
    Range range(1, FireMode::FullAuto);
    for (int i = 0; i < 96; ++i)
        range.Shoot();
    auto* trigger = range.engine.ActiveScene().CreateObject("Trigger")->AddComponent<Trigger>();
    trigger->gun = range.gun;
    trigger->eye = range.eye;
    trigger->firing = firing;
    for (auto _ : state)
        range.engine.Step(kFrame);
    EffectPool& pool = EffectPool::For(range.engine.ActiveScene());
    state.counters["decals"] = static_cast<double>(pool.DecalCount());
    state.counters["shells"] = static_cast<double>(pool.ShellCount());
}

void BM_FrameWith64DecalsNotFiring(benchmark::State& state) { Frames(state, false); }
void BM_FrameWith64DecalsFiringFullAuto(benchmark::State& state) { Frames(state, true); }
BENCHMARK(BM_FrameWith64DecalsNotFiring)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWith64DecalsFiringFullAuto)->Unit(benchmark::kMicrosecond);

} // namespace
