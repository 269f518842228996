/*
 * Registers the console commands that print rendering figures and change shadows and render scale.
 * `print render` shows the last frame at once; with `timed` it turns into a pending command that
 * gathers frames over several calls and prints their medians. A negative figure stands for one
 * that wasn't measured: Median leaves it out and Figure prints it as "-". The other two commands
 * check their argument before they change a setting.
 */
#include "RenderCommands.h"

#include "RenderScaleSetting.h"
#include "console/Console.h"
#include "console/ConsoleCall.h"
#include "console/ConsoleFormat.h"
#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vh::app
{

namespace
{
// Serialised frames `print render timed` measures (after the two the figures need to come through).
constexpr int kTimedFrames = 20;

// 0 is a real figure and is printed as a number; only values below 0 become "-".
std::string Figure(double value, int decimals) { return value < 0.0 ? "-" : ConsoleFormat::Number(value, decimals); }

// Takes a copy, because both the erasing and the partial sort change the list.
double Median(std::vector<double> v)
{
    std::erase_if(v, [](double x) { return x < 0.0; });
    // Nothing was measured, and -1 carries that on to Figure.
    if (v.empty())
        return -1.0;
    // Puts just the middle element in its place, which is cheaper than a full sort. For an even
    // count it is the upper of the two middle ones: with 20 values, index 10, the 11th smallest.
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void PrintFrame(ConsoleCall& call, engine::RenderSystem& render, const engine::RenderStats& s)
{
    call.Print(std::string("renderer ") + render.GetRenderer().Name());
    call.Print("render scale " + ConsoleFormat::Number(engine::QualitySettings::RenderScale(), 2) + " (quality " +
               engine::QualitySettings::Level(engine::QualitySettings::GetQualityLevel()).name + ")");
    call.Print("picture " + std::to_string(s.sceneWidth) + "x" + std::to_string(s.sceneHeight) + ", window " +
               std::to_string(engine::Screen::PixelWidth()) + "x" + std::to_string(engine::Screen::PixelHeight()));
    call.Print("frame draws " + std::to_string(s.drawCalls) + ", triangles " + std::to_string(s.triangles) +
               ", instances " + std::to_string(s.instances));
}

void PrintPass(ConsoleCall& call, engine::RenderPass pass, const engine::PassStats& p, bool timed)
{
    std::string line = std::string("pass ") + engine::RenderPassName(pass) + ": draws " + std::to_string(p.drawCalls) +
                       ", triangles " + std::to_string(p.triangles) + ", pixels " + Figure(p.pixels, 0) + ", gpu ms " +
                       Figure(p.gpuMilliseconds, 2);
    // These figures are added for the timed form only. Instructions are shown in millions, so
    // 2500000 is passed on as 2.5, and a missing count stays -1.
    if (timed)
        line += ", wall ms " + Figure(p.wallMilliseconds, 2) + ", cpu ms " + Figure(p.processorMilliseconds, 2) +
                ", M instr " + Figure(p.instructions < 0.0 ? -1.0 : p.instructions * 1e-6, 2);
    call.Print(line);
}

// The medians of the serialised figures over `frames`, the counts of the last of them.
engine::RenderStats Medians(const std::vector<engine::RenderStats>& frames)
{
    // Starts as a copy of the last frame, so the draws, triangles, pixels and GPU time stay those
    // of that frame and only the three figures below become medians. `frames` must not be empty,
    // or back() is undefined; the timed command passes kTimedFrames of them.
    engine::RenderStats median = frames.back();
    for (engine::RenderPass pass : engine::kRenderPasses)
    {
        std::vector<double> wall, processor, instructions;
        for (const engine::RenderStats& s : frames)
        {
            wall.push_back(s.Pass(pass).wallMilliseconds);
            processor.push_back(s.Pass(pass).processorMilliseconds);
            instructions.push_back(s.Pass(pass).instructions);
        }
        // Each figure gets its own median, so the three may come from different frames.
        median.Pass(pass).wallMilliseconds = Median(wall);
        median.Pass(pass).processorMilliseconds = Median(processor);
        median.Pass(pass).instructions = Median(instructions);
    }
    return median;
}
} // namespace

void RegisterRenderCommands(Console& console)
{
    console.Register("print render", "print render [timed]", [](ConsoleCall& call) {
        auto* render = call.GetEngine().GetSystem<engine::RenderSystem>();
        if (!render)
            return ConsoleResult::Error("this run has no render system");
        std::size_t mode = 0;
        // No argument is the plain form; anything other than "timed" is reported as an argument
        // error.
        if (call.Has(0) && !call.ReadChoice(0, {"timed"}, mode))
            return call.ArgumentError();
        if (!call.Has(0))
        {
            const engine::RenderStats s = render->LastStats();
            PrintFrame(call, *render, s);
            for (engine::RenderPass pass : engine::kRenderPasses)
                PrintPass(call, pass, s.Pass(pass), false);
            return ConsoleResult::Ok();
        }
        // Stays on between the calls of the pending part, which turns it off once it has its last
        // frame.
        render->GetRenderer().SetSerialisedTiming(true);
        // Shared pointers, because this lambda returns before the pending one runs, and its locals
        // would be gone by then. Copies of the pending lambda also count in the same place.
        auto frames = std::make_shared<std::vector<engine::RenderStats>>();
        auto waited = std::make_shared<int>(0);
        return ConsoleResult::Pending([frames, waited](ConsoleCall& c) {
            // Looked up again on each call and not kept from the first one.
            auto* r = c.GetEngine().GetSystem<engine::RenderSystem>();
            if (!r)
                return ConsoleResult::Error("this run has no render system");
            // The first two calls only count. Calls 3 to 22 each add a frame, so the 22nd has all
            // 20 and goes on to print.
            if (++*waited > 2)
                frames->push_back(r->LastStats());
            if (static_cast<int>(frames->size()) < kTimedFrames)
                return ConsoleResult::Continue();
            // Back to normal timing before the printing, so the frames that follow aren't slowed.
            r->GetRenderer().SetSerialisedTiming(false);
            const engine::RenderStats median = Medians(*frames);
            PrintFrame(c, *r, median);
            c.Print("timed over " + std::to_string(kTimedFrames) + " frames, each pass finished before the next");
            for (engine::RenderPass pass : engine::kRenderPasses)
                PrintPass(c, pass, median.Pass(pass), true);
            return ConsoleResult::Ok();
        });
    });

    console.Register("render shadows", "render shadows on|off", [](ConsoleCall& call) {
        std::size_t choice = 0;
        if (!call.ReadChoice(0, {"on", "off"}, choice))
            return call.ArgumentError();
        // `choice` is the index in the list above: 0 for "on" gives hard shadows, 1 for "off"
        // disables them.
        engine::QualitySettings::SetShadows(choice == 0 ? engine::ShadowQuality::HardOnly
                                                        : engine::ShadowQuality::Disable);
        return ConsoleResult::Ok();
    });

    console.Register("render scale", "render scale S", [](ConsoleCall& call) {
        float scale = 0.f;
        if (!call.Read(0, scale))
            return call.ArgumentError();
        // Both ends are allowed. The message spells the limits out by hand, so it has to follow
        // kMinRenderScale if that changes.
        if (scale < engine::QualitySettings::kMinRenderScale || scale > 1.f)
            return call.BadArgument(0, "must be from 0.5 to 1");
        RenderScaleSetting::Store(scale);
        return ConsoleResult::Ok();
    });
}

} // namespace vh::app
