#pragma once

#include "engine/render/Renderer.h"

#include <string>
#include <vector>

namespace vh::engine
{
class Engine;
}

namespace vh::app
{

// The figures of a benchmark run: frame times, what was drawn, and the process's peak memory.
class FrameFigures
{
public:
    void Add(double frameSeconds, const engine::RenderStats& stats);
    // A frame drawn with serialised timing: only its per-pass times are kept.
    void AddPassTiming(const engine::RenderStats& stats);
    // Marks the start and end of the measured frames, for the processor time they took (all threads).
    void Start();
    void Stop();
    std::size_t Frames() const { return m_Times.size(); }
    // `q` in 0..1 of the sorted frame times, in milliseconds.
    double PercentileMs(double q) const;
    // Peak resident memory of this process in megabytes.
    static double PeakMemoryMb();
    // Seconds since the process was started (exec and loading included); negative where the system can't tell.
    static double SecondsSinceProcessStart();
    void SetStartToFirstFrame(double seconds) { m_StartToFirstFrame = seconds; }
    // The lines --bench prints.
    std::string Report(engine::Engine& engine, const std::string& device, int width, int height) const;
    // The per-pass table: medians over the frames of GPU time, pixels shaded, draw calls and triangles.
    std::string PassTable() const;

private:
    std::vector<double> m_Times;
    std::vector<int> m_DrawCalls;
    std::vector<std::size_t> m_Triangles;
    std::vector<std::size_t> m_Instances;
    std::vector<engine::RenderStats> m_Stats, m_Timing;
    double m_CpuStart = 0.0, m_CpuSeconds = 0.0;
    double m_StartToFirstFrame = -1.0;
};

} // namespace vh::app
