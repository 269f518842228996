#include "BenchRun.h"

#include "FrameFigures.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "persistence/SettingsStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace vh::app
{

namespace
{
using Clock = std::chrono::steady_clock;
constexpr double kWarmUp = 3.0;
// After the measured frames, this long with every pass finished before the next, for the per-pass times
// that a software rasteriser's GPU timers can't give; these frames are slower and are not counted.
constexpr double kPassTiming = 2.0;

bool Pass(engine::Engine& engine, double measured, const std::function<bool(double)>& shouldStop,
          const BenchRun::Frame& frame, float fixedStep, FrameFigures& figures, bool firstOfRun)
{
    auto* input = engine.GetSystem<engine::InputSystem>();
    auto* render = engine.GetSystem<engine::RenderSystem>();
    double played = 0.0;
    auto last = Clock::now();
    bool ok = true;
    bool timing = false;
    while (played < kWarmUp + measured + kPassTiming)
    {
        const auto frameStart = Clock::now();
        const float dt = fixedStep > 0.f
                             ? fixedStep
                             : std::clamp(std::chrono::duration<float>(frameStart - last).count(), 1e-4f, 0.25f);
        last = frameStart;
        if (shouldStop(0.0))
        {
            ok = false;
            break;
        }
        // The set path: from the spawn on the beach, forward at walking height in a slow left-hand circle
        // inland (about 8 degrees a second), so the view sweeps over forest, hills and the shore.
        if (input)
        {
            input->SetAxis("Vertical", 1.f, "bench");
            input->SetAxis("Mouse X", -4.f * dt, "bench");
        }
        if (!frame(dt))
        {
            ok = false;
            break;
        }
        if (firstOfRun && played == 0.0)
            figures.SetStartToFirstFrame(FrameFigures::SecondsSinceProcessStart());
        const double frameTime = std::chrono::duration<double>(Clock::now() - frameStart).count();
        played += dt;
        if (!render)
            continue;
        if (played > kWarmUp + measured)
        {
            if (!timing)
            {
                figures.Stop();
                render->GetRenderer().SetSerialisedTiming(true);
                timing = true;
            }
            else
                figures.AddPassTiming(render->LastStats());
        }
        else if (played > kWarmUp)
        {
            if (figures.Frames() == 0)
                figures.Start();
            figures.Add(frameTime, render->LastStats());
        }
    }
    if (!timing)
        figures.Stop();
    if (render)
        render->GetRenderer().SetSerialisedTiming(false);
    if (input)
        input->ClearSource("bench");
    return ok;
}
} // namespace

int BenchRun::Run(engine::Engine& engine, const Options& options, const std::function<bool(double)>& shouldStop,
                  const Frame& frame, const std::string& device, float fixedStep)
{
    // First as a new player has it (quality "High", shadows "OFF", the values the main menu writes on the
    // first run), then with hard shadows on.
    const double measured = options.seconds.value_or(20.0);
    std::string report;
    for (const bool shadows : {false, true})
    {
        if (!options.benchPass.empty() && (options.benchPass == "shadows") != shadows)
            continue;
        // The level's own render scale, whatever the settings hold: the figures are those of the quality
        // level.
        engine::QualitySettings::SetQualityLevel(0);
        engine::QualitySettings::SetRenderScale(engine::QualitySettings::Level(0).renderScale);
        engine::QualitySettings::SetShadows(shadows ? engine::ShadowQuality::HardOnly : engine::ShadowQuality::Disable);
        // The game scene's menu applies the stored settings when it starts, and the bench never passes the main
        // menu that writes them on a first run: without these a fresh data folder would draw both passes with
        // shadows.
        SettingsStore& settings = SettingsStore::Get();
        settings.SetString("Quality", "High");
        settings.SetString("Shadows", shadows ? "ON" : "OFF");
        if (!engine.Scenes().LoadSceneNow("NewMap"))
        {
            std::fprintf(stderr, "vornhal: --bench needs the scene NewMap (see the log)\n");
            return 1;
        }
        FrameFigures figures;
        if (!Pass(engine, measured, shouldStop, frame, fixedStep, figures, report.empty()))
            break;
        report += figures.Report(engine, device, engine::Screen::PixelWidth(), engine::Screen::PixelHeight());
    }
    std::printf("%s", report.c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace vh::app
