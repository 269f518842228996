/*
 * Measures render passes with GL queries, and in serialised mode also with processor clocks read
 * at pass boundaries. Begin opens a pass and files its queries under the current slot of a ring of
 * four frames; BeginFrame closes the slot, reads the slots that have been answered and moves on.
 * Query names go back to free lists once read and are used again. Serialised figures take a
 * separate path: Mark adds them to m_SerialFrame, which BeginFrame publishes as m_SerialLatest.
 * Latest joins both sets, which may therefore come from different frames.
 */
#include "engine/render/GlPassTimer.h"

#include "engine/render/GlProgram.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <epoxy/gl.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define VH_CALLGRIND_DUMP(label) CALLGRIND_DUMP_STATS_AT(label)
#else
#define VH_CALLGRIND_DUMP(label) ((void)(label))
#endif

namespace vh::engine
{

namespace
{
double WallMilliseconds()
{
    // Only the difference between two readings means anything.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Sums the processor time of all threads, so it can outrun the wall clock: four threads busy for
// 10 ms add 40.
double ProcessorMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void Unknown(GlPassTimer::Figures& f)
{
    f.milliseconds.fill(-1.0);
    f.pixels.fill(-1.0);
    f.wallMilliseconds.fill(-1.0);
    f.processorMilliseconds.fill(-1.0);
    f.instructions.fill(-1.0);
}

// Starts from zero when the sum is still the -1 of an unmeasured pass: -1, then 2.5 and 1, gives
// 3.5.
void Add(double& sum, double value) { sum = std::max(sum, 0.0) + value; }
} // namespace

GlPassTimer::~GlPassTimer()
{
    for (Frame& f : m_Frames)
        for (const Measure& m : f.measures)
        {
            // A measure holds 0 for a query the driver lacks, hence the tests before deleting.
            m_FreeTimes.push_back(m.time);
            m_FreePixels.push_back(m.pixels);
        }
    for (unsigned q : m_FreeTimes)
        if (q)
            glDeleteQueries(1, &q);
    for (unsigned q : m_FreePixels)
        if (q)
            glDeleteQueries(1, &q);
}

void GlPassTimer::Start()
{
    // OpenGL ES 3.0 has neither without extensions that phones seldom offer.
    Unknown(m_Latest);
    Unknown(m_SerialFrame);
    Unknown(m_SerialLatest);
    // On ES m_Times and m_Pixels stay false, so no query is made, while serialised measuring still
    // works.
    if (GlProgram::IsEs())
        return;
    m_Times = epoxy_gl_version() >= 33 || epoxy_has_gl_extension("GL_ARB_timer_query");
    m_Pixels = epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
}

unsigned GlPassTimer::TakeQuery(std::vector<unsigned>& free)
{
    if (free.empty())
    {
        unsigned q = 0;
        glGenQueries(1, &q);
        return q;
    }
    const unsigned q = free.back();
    free.pop_back();
    return q;
}

bool GlPassTimer::Answered(const Frame& frame) const
{
    if (frame.measures.empty())
        return true;
    // Queries are answered in order: the last one answered means all are.
    const Measure& last = frame.measures.back();
    GLuint available = 0;
    glGetQueryObjectuiv(last.time ? last.time : last.pixels, GL_QUERY_RESULT_AVAILABLE, &available);
    return available != 0;
}

void GlPassTimer::Read(Frame& frame)
{
    Figures figures;
    Unknown(figures);
    for (const Measure& m : frame.measures)
    {
        const auto i = static_cast<std::size_t>(m.pass);
        if (m.time)
        {
            GLuint64 ns = 0;
            // Asking for a result blocks until it is there, so BeginFrame calls Answered first,
            // except when it must have the slot back.
            glGetQueryObjectui64v(m.time, GL_QUERY_RESULT, &ns);
            Add(figures.milliseconds[i], static_cast<double>(ns) * 1e-6);
            m_FreeTimes.push_back(m.time);
        }
        if (m.pixels)
        {
            GLuint64 count = 0;
            glGetQueryObjectui64v(m.pixels, GL_QUERY_RESULT, &count);
            Add(figures.pixels[i], static_cast<double>(count));
            m_FreePixels.push_back(m.pixels);
        }
    }
    frame.measures.clear();
    frame.waiting = false;
    m_Latest = figures;
    m_HasLatest = true;
}

void GlPassTimer::Mark()
{
    // Without this, work queued by one pass would be measured in a later one.
    glFinish();
    // Under callgrind, each pass's instructions (all threads) go to a dump of their own, named after it;
    // scripts/callgrind-passes.py adds them up.
    VH_CALLGRIND_DUMP(m_Open ? RenderPassName(m_OpenPass) : "between passes");
    const double wall = WallMilliseconds(), processor = ProcessorMilliseconds();
    const std::uint64_t instructions = m_Instructions.Read();
    // The time since the previous mark belongs to the open pass; with none open, the mark only
    // sets a new starting point.
    if (m_Open)
    {
        const auto i = static_cast<std::size_t>(m_OpenPass);
        Add(m_SerialFrame.wallMilliseconds[i], wall - m_MarkWall);
        Add(m_SerialFrame.processorMilliseconds[i], processor - m_MarkProcessor);
        if (m_Instructions.Counting())
            Add(m_SerialFrame.instructions[i], static_cast<double>(instructions - m_MarkInstructions));
    }
    m_MarkWall = wall;
    m_MarkProcessor = processor;
    m_MarkInstructions = instructions;
}

void GlPassTimer::SetSerialised(bool serialised)
{
    if (serialised == m_Serialised)
        return;
    m_Serialised = serialised;
    // The rasteriser's threads exist by now: the counters follow the threads that run at this moment.
    if (serialised)
        m_Instructions.Start();
    else
        m_Instructions.Stop();
}

void GlPassTimer::BeginFrame()
{
    End();
    // The frame that just ended becomes the published one, and the working set goes back to -1
    // throughout.
    if (m_HasSerial || m_Serialised)
    {
        m_SerialLatest = m_SerialFrame;
        m_HasSerial = m_Serialised;
        Unknown(m_SerialFrame);
    }
    if (!m_Times && !m_Pixels)
        return;
    m_Frames[m_Current].waiting = !m_Frames[m_Current].measures.empty();
    // Oldest first, so that the newest answered frame is the one kept.
    for (std::size_t k = 1; k <= kFramesInFlight; ++k)
    {
        // From slot 2 the order is 3, 0, 1, 2: the slot just finished comes last.
        Frame& f = m_Frames[(m_Current + k) % kFramesInFlight];
        if (f.waiting && Answered(f))
            Read(f);
    }
    m_Current = (m_Current + 1) % kFramesInFlight;
    // A GPU this far behind is waited for: its queries are needed again.
    if (m_Frames[m_Current].waiting)
        Read(m_Frames[m_Current]);
}

void GlPassTimer::Begin(RenderPass pass)
{
    // GL allows one active query per target, so the previous pass has to close first.
    End();
    // Work issued between passes is finished here and charged to no pass.
    if (m_Serialised)
        Mark();
    m_OpenPass = pass;
    m_Open = true;
    if (!m_Times && !m_Pixels)
        return;
    Measure m{pass};
    if (m_Times)
    {
        m.time = TakeQuery(m_FreeTimes);
        glBeginQuery(GL_TIME_ELAPSED, m.time);
    }
    if (m_Pixels)
    {
        m.pixels = TakeQuery(m_FreePixels);
        glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, m.pixels);
    }
    m_Frames[m_Current].measures.push_back(m);
}

void GlPassTimer::End()
{
    if (!m_Open)
        return;
    if (m_Times)
        glEndQuery(GL_TIME_ELAPSED);
    if (m_Pixels)
        glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    // Must come before m_Open is cleared, or Mark would not credit the pass.
    if (m_Serialised)
        Mark();
    m_Open = false;
}

bool GlPassTimer::Latest(Figures& out) const
{
    if (!m_HasLatest && !m_HasSerial)
        return false;
    if (m_HasLatest)
        out = m_Latest;
    else
        Unknown(out);
    if (m_HasSerial)
    {
        out.wallMilliseconds = m_SerialLatest.wallMilliseconds;
        out.processorMilliseconds = m_SerialLatest.processorMilliseconds;
        out.instructions = m_SerialLatest.instructions;
    }
    else
    {
        out.wallMilliseconds.fill(-1.0);
        out.processorMilliseconds.fill(-1.0);
        out.instructions.fill(-1.0);
    }
    return true;
}

} // namespace vh::engine
