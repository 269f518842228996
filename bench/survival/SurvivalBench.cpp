// One frame of the survival components, on their own: the player's vitals (thirst and hunger falling, both
// empty so their hits come due), the hit marker's and the blood screen's fades, swimming under water (the
// oxygen running out and then the drowning's health change every frame), and the sky's step with its lighting
// set every frame (update intervals of 0). The engine steps a 1/60 s frame: the physics steps that fall due
// (the sky's clock) and one Update of everything. Reported: the time of one frame (run with
// --benchmark_repetitions=N for the median).

#include "core/CoreComponents.h"
#include "core/HealthEventData.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "persistence/GameStores.h"
#include "platform/sky/Sky.h"
#include "platform/sky/SkyComponents.h"
#include "player/ImageFader.h"
#include "player/KR_Swim.h"
#include "player/PlayerComponents.h"
#include "world/WorldComponents.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <nlohmann/json.hpp>

using namespace vh;
using namespace vh::engine;

namespace
{

constexpr float kFrame = 1.f / 60.f;

struct SurvivalScene
{
    Engine engine;
    std::unique_ptr<GameStores::MemoryStores> stores;
    PlayerEventHandler* player = nullptr;
    KR_Swim* swim = nullptr;
    ImageFader* blood = nullptr;
    ImageFader* marker = nullptr;

    SurvivalScene()
    {
        Log::SetPrintToStdout(false);
        RegisterCoreComponents();
        RegisterRenderComponents();
        RegisterUiComponents();
        RegisterPlayerComponents();
        RegisterWorldComponents();
        platform::RegisterSkyComponents();
        stores = std::make_unique<GameStores::MemoryStores>(GameStores::UseMemory());
        const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
            {"name": "Sun", "components": [{"type": "Light"}]},
            {"name": "RenderSettings", "components": [{"type": "RenderSettings", "m_Sun": "/Sun"}]},
            {"name": "Sky", "components": [
              {"type": "Sky", "m_Hour": 19.5, "m_DayLengthInMinutes": 24, "m_Keys": [
                {"m_Hour": 0}, {"m_Hour": 6}, {"m_Hour": 12}, {"m_Hour": 18}]},
              {"type": "SkyController", "DayText": "/HUD/Day"}]},
            {"name": "Player", "components": [
              {"type": "PlayerEventHandler"},
              {"type": "PlayerVitals", "m_ThirstDepletion": {"m_DepletionRate": 0.1},
               "m_HungerDepletion": {"m_DepletionRate": 0.07}},
              {"type": "KR_Swim", "m_Camera": "Eye", "EnterWater": "swim_loop", "SwimmingUnderWater": "underwater_loop",
               "OxygenBar": "/HUD/Oxygen", "OxygenBarFill": "/HUD/Oxygen"}],
             "children": [{"name": "Eye", "position": [0, 1.6, 0]}]},
            {"name": "GameController", "components": [{"type": "GameController", "m_LocalPlayer": "/Player"}]},
            {"name": "HUD", "components": [{"type": "Canvas"},
              {"type": "DamageGUI", "m_BloodScreenFader": "Blood", "BloodScreen": "Blood", "m_IndicatorRT": "Marker",
               "m_IndicatorFader": "Marker", "Indicator": "Marker"},
              {"type": "PlayerVitalsGUI", "m_HealthBar": "Bar", "m_ThirstBar": "Bar", "m_HungerBar": "Bar"}],
             "children": [
              {"name": "Day", "components": [{"type": "Text"}]},
              {"name": "Bar", "components": [{"type": "Image", "m_FillMethod": 1}]},
              {"name": "Oxygen", "components": [{"type": "Image", "m_FillMethod": 1}]},
              {"name": "Blood", "components": [{"type": "Image"}, {"type": "ImageFader"}]},
              {"name": "Marker", "components": [{"type": "RectTransform"}, {"type": "Image"},
                {"type": "ImageFader"}]}]}]})");
        if (!ContentLoader::BuildSceneFromJson(engine.ActiveScene(), scene, "survival bench"))
            return;
        Scene& s = engine.ActiveScene();
        player = s.Find("Player")->GetComponent<PlayerEventHandler>();
        swim = s.Find("Player")->GetComponent<KR_Swim>();
        blood = s.Find("Blood")->GetComponent<ImageFader>();
        marker = s.Find("Marker")->GetComponent<ImageFader>();
        // Past the controller's five seconds of lighting every frame; then every frame again, the worst case.
        for (int i = 0; i < 360; ++i)
            engine.Step(kFrame);
        auto* sky = s.Find("Sky")->GetComponent<platform::Sky>();
        sky->m_LightUpdateInterval = sky->m_AmbientUpdateInterval = sky->m_ReflectionUpdateInterval = 0.f;
        // Under water with the oxygen gone, both vitals empty, a hit from the side still fading.
        swim->inWater = true;
        swim->m_WaterSurfacePosition = 10.f;
        swim->Oxygen = 0.f;
        player->Swim.ForceStart();
        player->Thirst.Set(0.f);
        player->Hunger.Set(0.f);
        player->Health.Set(100.f);
        player->ChangeHealth.Try(HealthEventData(-5.f, nullptr, {5.f, 0.f, 0.f}, {-1.f, 0.f, 0.f}));
        engine.Step(kFrame);
    }
};

void BM_SurvivalFrame(benchmark::State& state)
{
    SurvivalScene scene;
    if (!scene.player)
    {
        state.SkipWithError("the bench's scene did not build");
        return;
    }
    for (auto _ : state)
    {
        // Dying of thirst in water would end the measured case, and a million frames outlast any fade: health
        // is kept up and a hit from the side repeated outside the frame's work.
        if (scene.player->Health.Get() < 20.f || !scene.marker->Fading)
        {
            state.PauseTiming();
            scene.player->Health.Set(100.f);
            scene.player->ChangeHealth.Try(HealthEventData(-5.f, nullptr, {5.f, 0.f, 0.f}, {-1.f, 0.f, 0.f}));
            state.ResumeTiming();
        }
        scene.engine.Step(kFrame);
    }
    state.counters["fading"] = scene.blood->Fading ? 1 : 0;
    state.counters["under water"] = scene.swim->IsUnderWater() ? 1 : 0;
}
BENCHMARK(BM_SurvivalFrame)->Unit(benchmark::kMicrosecond);

// The same engine with nothing in it: what the frame loop costs by itself.
void BM_EmptyFrame(benchmark::State& state)
{
    Engine engine;
    for (auto _ : state)
        engine.Step(kFrame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

} // namespace
