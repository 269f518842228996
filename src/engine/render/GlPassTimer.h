#pragma once

#include "engine/render/InstructionCounter.h"
#include "engine/render/RenderPass.h"

#include <array>
#include <vector>

namespace vh::engine
{

// Times each pass of a frame on the GPU (GL_TIME_ELAPSED) and counts the fragments it shaded where the
// driver can (GL_FRAGMENT_SHADER_INVOCATIONS). The GPU answers a few frames late, so the figures are those
// of the newest frame already answered; nothing waits for it. Needs the context current in every call.
//
// A software rasteriser draws a framebuffer's passes tile by tile, all at once, when the frame is flushed,
// so its GPU timers say next to nothing. While serialised, the timer also finishes the GPU's work at every
// pass boundary and measures each pass from the processor's side: the wall time, the processor time of all
// the program's threads (the rasteriser's among them) and, where the kernel allows, the instructions they
// retired, which other programs on a busy machine don't change (under callgrind, without performance
// counters, each pass's instructions go to a dump of their own). That slows the frame down; the bench turns
// it on only for frames whose times it doesn't count.
class GlPassTimer
{
public:
    struct Figures
    {
        // Per pass; negative when the pass did not run in that frame or the driver can't measure it.
        std::array<double, kRenderPassCount> milliseconds{};
        std::array<double, kRenderPassCount> pixels{};
        // Serialised frames only, else negative.
        std::array<double, kRenderPassCount> wallMilliseconds{};
        std::array<double, kRenderPassCount> processorMilliseconds{};
        std::array<double, kRenderPassCount> instructions{};
    };

    GlPassTimer() = default;
    ~GlPassTimer();
    GlPassTimer(const GlPassTimer&) = delete;
    GlPassTimer& operator=(const GlPassTimer&) = delete;

    // Finds what the driver can measure; call once.
    void Start();
    bool MeasuresTime() const { return m_Times; }
    bool CountsPixels() const { return m_Pixels; }
    void SetSerialised(bool serialised);
    bool Serialised() const { return m_Serialised; }

    // Starts a frame and takes in the frames the GPU has answered since.
    void BeginFrame();
    // Closes the open pass, if any, and opens `pass`. A pass may be opened more than once a frame: it adds
    // up.
    void Begin(RenderPass pass);
    void End();

    // The newest answered frame; false until there is one.
    bool Latest(Figures& out) const;

private:
    struct Measure
    {
        RenderPass pass;
        unsigned time = 0, pixels = 0;
    };
    struct Frame
    {
        std::vector<Measure> measures;
        bool waiting = false;
    };
    static constexpr std::size_t kFramesInFlight = 4;

    unsigned TakeQuery(std::vector<unsigned>& free);
    bool Answered(const Frame& frame) const;
    void Read(Frame& frame);
    // Finishes the GPU's work and gives it to the open pass, if any.
    void Mark();

    bool m_Times = false, m_Pixels = false, m_Open = false, m_Serialised = false;
    RenderPass m_OpenPass = RenderPass::Shadows;
    double m_MarkWall = 0.0, m_MarkProcessor = 0.0;
    std::uint64_t m_MarkInstructions = 0;
    InstructionCounter m_Instructions;
    // The serialised figures of the frame being drawn and of the last one drawn.
    Figures m_SerialFrame, m_SerialLatest;
    bool m_HasSerial = false;
    std::array<Frame, kFramesInFlight> m_Frames;
    std::size_t m_Current = 0;
    std::vector<unsigned> m_FreeTimes, m_FreePixels;
    Figures m_Latest;
    bool m_HasLatest = false;
};

} // namespace vh::engine
