#include "FrameFigures.h"

#include "engine/core/Engine.h"
#include "engine/core/NumberText.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"

#include <algorithm>
#include <cmath>
#include <sys/resource.h>

namespace vh::app
{

namespace
{
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::string Fixed(double v, int decimals) { return vh::engine::NumberText::Fixed(v, decimals); }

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
void FrameFigures::Stop() { m_CpuSeconds = ProcessCpuSeconds() - m_CpuStart; }

void FrameFigures::Add(double frameSeconds, const engine::RenderStats& stats)
{
    m_Times.push_back(frameSeconds);
    m_DrawCalls.push_back(stats.drawCalls);
    m_Triangles.push_back(stats.triangles);
    m_Instances.push_back(stats.instances);
}

double FrameFigures::PercentileMs(double q) const
{
    if (m_Times.empty())
        return 0.0;
    std::vector<double> sorted = m_Times;
    std::sort(sorted.begin(), sorted.end());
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
    const engine::Camera* camera = engine::Camera::Main();
    const engine::RenderSettings& rs = engine::RenderSettings::Effective();
    const float scale = engine::QualitySettings::ViewDistanceScale();
    std::string view = "bench: view: far plane " + (camera ? Fixed(camera->m_FarClipPlane, 0) + " m" : "none");
    if (rs.m_Fog && rs.m_FogDensity > 0.f)
        // exp2 fog leaves 5 % of an object's colour at sqrt(-ln 0.05) / density.
        view += ", fog hides the land by " + Fixed(std::sqrt(-std::log(0.05)) / rs.m_FogDensity, 0) + " m";
    if (const engine::Terrain* t = engine::Terrain::Active())
        view += ", trees to " + Fixed(t->m_TreeDistance * scale, 0) + " m, grass to " +
                Fixed(t->m_DetailDistance * scale, 0) + " m";
    out += view + ", quality " + engine::QualitySettings::Level(engine::QualitySettings::GetQualityLevel()).name + "\n";
    return out;
}

} // namespace vh::app
