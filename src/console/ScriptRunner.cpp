/*
 * Feeds lines from a source to the console, at most one unfinished command at a time. Each tick
 * first advances the pending command, and only when that is done reads on until a command needs
 * frames, the source has nothing ready, or the run ends.
 */
#include "console/ScriptRunner.h"

#include "console/Console.h"
#include "console/ConsoleFormat.h"
#include "engine/core/Engine.h"

#include <string_view>

namespace vh
{
namespace
{
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}
} // namespace

ScriptRunner::ScriptRunner(Console& console, std::unique_ptr<LineSource> source, ConsoleOutput output)
    : m_Console(console), m_Source(std::move(source)), m_Output(std::move(output))
{
}

bool ScriptRunner::StopAfterCommand()
{
    // Checked after immediate and pending commands alike, so no line after a quit is read.
    if (m_Console.GetEngine().QuitRequested())
        m_Finished = true;
    return m_Finished;
}

void ScriptRunner::Tick()
{
    if (m_Finished)
        return;
    if (m_Pending)
    {
        if (!m_Pending->Tick())
            return;
        m_Pending.reset();
        if (StopAfterCommand())
            return;
    }
    std::string raw;
    for (;;)
    {
        switch (m_Source->Next(raw))
        {
        case LineSource::Status::NotYet:
            // The run stays unfinished, and the next tick asks the source again.
            return;
        case LineSource::Status::End:
            m_Finished = true;
            return;
        case LineSource::Status::Failed:
            if (m_Output)
                m_Output(ConsoleFormat::CleanLine("error: " + raw));
            // A script that cannot be read is a failed run, not an empty one.
            m_Console.GetEngine().RequestQuit(1);
            m_Finished = true;
            return;
        case LineSource::Status::Line:
            break;
        }
        const std::string_view line = Trim(raw);
        // Tested after trimming, so an indented '#' also marks a comment. Skipped lines are not
        // echoed.
        if (line.empty() || line.front() == '#')
            continue;
        if (m_Output)
            m_Output(ConsoleFormat::CleanLine("> " + std::string(line)));
        m_Pending = m_Console.Run(line, m_Output);
        // The command gets its first tick in the next call, not in this one.
        if (m_Pending)
            return;
        if (StopAfterCommand())
            return;
    }
}

} // namespace vh
