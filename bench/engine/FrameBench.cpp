/*
 * Measures what the engine's frame step costs when each of ten thousand objects has an update and
 * a sleeping routine.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <benchmark/benchmark.h>

using namespace vh::engine;

namespace
{

class Idle : public Component
{
public:
    int frames = 0;
    void Update() override { ++frames; }
    Routine C_Tick()
    {
        // With steps of 1/60 s, the half-second wait runs out about every 30th frame.
        for (;;)
            co_await Wait(0.5f);
    }
};

// One frame of 10,000 active objects, each with an empty per-frame update and one running routine.
void BM_FrameOf10000Objects(benchmark::State& state)
{
    Engine engine;
    Scene& scene = engine.ActiveScene();
    for (int i = 0; i < 10000; ++i)
    {
        auto* c = scene.CreateObject("Object")->AddComponent<Idle>();
        c->StartRoutine(c->C_Tick());
    }
    // Keeps the first frame's work out of the timing.
    engine.Step(1.f / 60.f);
    for (auto _ : state)
        engine.Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameOf10000Objects)->Unit(benchmark::kMicrosecond);

} // namespace
