/*
 * Collects per-frame measurements of a benchmark and turns them into the printed report. BenchRun
 * calls Start before the first Add and Stop after the last, then hands slower, serialised frames
 * to AddPassTiming, which stay out of the frame count and times. Report combines these samples
 * with the current quality, camera, fog and terrain settings and ends with PassTable. The typical
 * values are medians, so a few odd frames hardly move them, and negative readings stand for
 * figures that could not be measured.
 */
#include "FrameFigures.h"

#include "engine/core/Engine.h"
#include "engine/core/NumberText.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace vh::app
{

namespace
{
// Adds user and system time over all threads, so on several cores it can grow faster than the
// clock.
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::string Fixed(double v, int decimals) { return vh::engine::NumberText::Fixed(v, decimals); }

// Pads to the width: "12.50" in 8 columns gets three spaces in front. Longer text is returned
// whole, which shifts the row but loses no digits.
std::string Column(const std::string& text, std::size_t width, bool left = false)
{
    if (text.size() >= width)
        return text;
    return left ? text + std::string(width - text.size(), ' ') : std::string(width - text.size(), ' ') + text;
}

// Takes a copy because nth_element reorders it. An even count gives the upper middle value, not an
// average: 1, 2, 3, 4 gives 3. An empty list gives zero.
template <class T>
T Median(std::vector<T> v)
{
    if (v.empty())
        return T{};
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}
} // namespace

void FrameFigures::Start() { m_CpuStart = ProcessCpuSeconds(); }
// Without a Start this would be the time of the whole process; Report prints it only when frames
// were added.
void FrameFigures::Stop() { m_CpuSeconds = ProcessCpuSeconds() - m_CpuStart; }

// Each call adds one entry to every list, so they stay equally long and Frames can count any one
// of them.
void FrameFigures::Add(double frameSeconds, const engine::RenderStats& stats)
{
    m_Times.push_back(frameSeconds);
    m_DrawCalls.push_back(stats.drawCalls);
    m_Triangles.push_back(stats.triangles);
    m_Instances.push_back(stats.instances);
    m_Stats.push_back(stats);
}

void FrameFigures::AddPassTiming(const engine::RenderStats& stats) { m_Timing.push_back(stats); }

double FrameFigures::PercentileMs(double q) const
{
    if (m_Times.empty())
        return 0.0;
    // Sorts a copy, so the recorded times keep their frame order.
    std::vector<double> sorted = m_Times;
    std::sort(sorted.begin(), sorted.end());
    // Rounds to the nearest rank without interpolating: with 101 frames, 0.95 gives index 95 and
    // 1.0 gives 100, the slowest. The early return keeps size() - 1 from wrapping around.
    const auto i = static_cast<std::size_t>(std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[i] * 1000.0;
}

double FrameFigures::PeakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports kilobytes.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double FrameFigures::SecondsSinceProcessStart()
{
    // Field 22 of /proc/self/stat is the start in clock ticks since boot; the command name (field 2) may hold
    // spaces, so the fields are counted from its closing parenthesis.
    std::ifstream file("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Searches from the end, because the command name may contain a closing parenthesis itself.
    const std::size_t close = stat.rfind(')');
    const long ticks = sysconf(_SC_CLK_TCK);
    timespec now{};
    // The boot clock counts from the same origin as the start ticks. Report leaves its line out
    // for a negative result.
    if (close == std::string::npos || ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1.0;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // The first word after the parenthesis is field 3, so this skips the 19 fields 3 to 21 and
    // leaves field 22 next.
    for (int i = 3; i < 22 && fields >> field; ++i)
    {
    }
    unsigned long long start = 0;
    if (!(fields >> start))
        return -1.0;
    // At 100 ticks a second, a start of 5000 is 50 s after boot; with the clock at 52.5 s the
    // result is 2.5 s.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
           static_cast<double>(start) / static_cast<double>(ticks);
}

std::string FrameFigures::Report(engine::Engine& engine, const std::string& device, int width, int height) const
{
    engine.MakeCurrent();
    double total = 0.0;
    for (double t : m_Times)
        total += t;
    std::string out;
    const bool shadows = engine::QualitySettings::Shadows() != engine::ShadowQuality::Disable;
    out += std::string("bench: NewMap ") + (shadows ? "with" : "without") + " shadows at " + std::to_string(width) +
           "x" + std::to_string(height) + " on " + device + "\n";
    // The guard avoids dividing by zero when no frames were measured.
    out += "bench: " + std::to_string(Frames()) + " frames in " + Fixed(total, 1) + " s (" +
           Fixed(total > 0 ? Frames() / total : 0.0, 1) + " frames per second)\n";
    out += "bench: frame time median " + Fixed(PercentileMs(0.5), 2) + " ms, p95 " + Fixed(PercentileMs(0.95), 2) +
           " ms, p99 " + Fixed(PercentileMs(0.99), 2) + " ms, max " + Fixed(PercentileMs(1.0), 2) + " ms\n";
    if (Frames() > 0)
        out += "bench: processor time " + Fixed(m_CpuSeconds * 1000.0 / Frames(), 2) +
               " ms per frame (all threads, the software rasteriser's included)\n";
    out += "bench: draw calls " + std::to_string(Median(m_DrawCalls)) + ", triangles " +
           std::to_string(Median(m_Triangles)) + ", instances " + std::to_string(Median(m_Instances)) +
           " (medians per frame)\n";
    out += "bench: peak memory " + Fixed(PeakMemoryMb(), 1) + " MB\n";
    if (m_StartToFirstFrame >= 0.0)
        out += "bench: start to the island's first frame " + Fixed(m_StartToFirstFrame * 1000.0, 0) + " ms\n";
    const engine::Camera* camera = engine::Camera::Main();
    const engine::RenderSettings& rs = engine::RenderSettings::Effective();
    const float scale = engine::QualitySettings::ViewDistanceScale();
    std::string view = "bench: view: far plane " + (camera ? Fixed(camera->m_FarClipPlane, 0) + " m" : "none");
    // The density is a divisor, so it must be above zero. A density of 0.01 gives about 173 m.
    if (rs.m_Fog && rs.m_FogDensity > 0.f)
        // exp2 fog leaves 5 % of an object's colour at sqrt(-ln 0.05) / density.
        view += ", fog hides the land by " + Fixed(std::sqrt(-std::log(0.05)) / rs.m_FogDensity, 0) + " m";
    if (const engine::Terrain* t = engine::Terrain::Active())
        view += ", trees to " + Fixed(t->m_TreeDistance * scale, 0) + " m, grass to " +
                Fixed(t->m_DetailDistance * scale, 0) + " m";
    out += view + ", quality " + engine::QualitySettings::Level(engine::QualitySettings::GetQualityLevel()).name + "\n";
    if (!m_Stats.empty())
    {
        // Sizes and scale are those of the last measured frame, not medians.
        const engine::RenderStats& last = m_Stats.back();
        out += "bench: render scale " + Fixed(last.renderScale, 2) + ": the 3D picture at " +
               std::to_string(last.sceneWidth) + "x" + std::to_string(last.sceneHeight) + ", the UI at " +
               std::to_string(width) + "x" + std::to_string(height) + "\n";
    }
    out += PassTable();
    return out;
}

std::string FrameFigures::PassTable() const
{
    if (m_Stats.empty())
        return {};
    // GPU timers and counts come from the measured frames, the serialised times from the frames after them.
    // Instructions in millions: all threads, the rasteriser's included.
    std::string out = "bench: " + Column("pass (medians)", 16, true) + Column("GPU ms", 8) + Column("wall ms", 9) +
                      Column("cpu ms", 8) + Column("M instr", 9) + Column("pixels", 10) + Column("draws", 7) +
                      Column("triangles", 11) + "\n";
    constexpr int kFigures = 4;
    // Same order and widths as the heading above: GPU, wall, processor, instructions. Change them
    // together or the columns drift apart.
    const int widths[kFigures] = {8, 9, 8, 9};
    double sums[kFigures] = {};
    bool any[kFigures] = {};
    auto figure = [](const std::vector<double>& v, int decimals) {
        // A dash marks a figure with no samples, which Median alone would show as 0.
        return v.empty() ? "-" : Fixed(Median(v), decimals);
    };
    for (engine::RenderPass pass : engine::kRenderPasses)
    {
        std::vector<double> times[kFigures], pixels;
        std::vector<int> draws;
        std::vector<std::size_t> triangles;
        for (const engine::RenderStats& s : m_Stats)
        {
            const engine::PassStats& p = s.Pass(pass);
            // Negative readings are skipped, so they can't pull the median down.
            if (p.gpuMilliseconds >= 0.0)
                times[0].push_back(p.gpuMilliseconds);
            if (p.pixels >= 0.0)
                pixels.push_back(p.pixels);
            draws.push_back(p.drawCalls);
            triangles.push_back(p.triangles);
        }
        // If the run stopped before serialised timing began, this list is empty and its three
        // columns show dashes.
        for (const engine::RenderStats& s : m_Timing)
        {
            const engine::PassStats& p = s.Pass(pass);
            if (p.wallMilliseconds >= 0.0)
                times[1].push_back(p.wallMilliseconds);
            if (p.processorMilliseconds >= 0.0)
                times[2].push_back(p.processorMilliseconds);
            // Scaled to millions: 2,500,000 instructions become 2.50.
            if (p.instructions >= 0.0)
                times[3].push_back(p.instructions * 1e-6);
        }
        for (int k = 0; k < kFigures; ++k)
            if (!times[k].empty())
            {
                // The last row adds up the medians of the passes, so 2.0 and 3.5 give 5.50; this
                // need not equal the median of whole frames.
                sums[k] += Median(times[k]);
                // Tells a true total of zero from a column with no samples.
                any[k] = true;
            }
        out += "bench: " + Column(engine::RenderPassName(pass), 16, true);
        for (int k = 0; k < kFigures; ++k)
            out += Column(figure(times[k], 2), widths[k]);
        out += Column(figure(pixels, 0), 10) + Column(std::to_string(Median(draws)), 7) +
               Column(std::to_string(Median(triangles)), 11) + "\n";
    }
    out += "bench: " + Column("all passes", 16, true);
    // Only the four timing columns have totals; pixels, draws and triangles end with the pass
    // rows.
    for (int k = 0; k < kFigures; ++k)
        out += Column(any[k] ? Fixed(sums[k], 2) : "-", widths[k]);
    out += "\n";
    return out;
}

} // namespace vh::app
