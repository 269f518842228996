/*
 * Each entry goes to a bounded list of recent lines, to standard output, to a log file if one is
 * open, and to the registered sinks. Info, Warning and Error pass through Write, which handles the
 * first three under one mutex and then calls copies of the sinks with the mutex released. The
 * shared state is one LogState reached through State(), and its mutex is not recursive, so code
 * that holds it must not log.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace vh::engine
{
namespace
{

constexpr std::size_t kRecentCapacity = 2000;

struct LogState
{
    std::mutex mutex;
    LogLevel printLevel = LogLevel::Info;
    bool printToStdout = true;
    std::FILE* file = nullptr;
    std::map<Log::SinkId, Log::Sink> sinks;
    Log::SinkId nextSink = 1;
    std::deque<LogLine> recent;
};

// Built on first use, so code that logs during static initialisation finds the state ready.
LogState& State()
{
    static LogState state;
    return state;
}

// One entry, one printed line: a line break (or another control character) that came in with a name from a
// file must not split the entry or pass for a line of its own.
std::string PrintedLine(LogLevel level, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "[" + std::string(Log::LevelName(level)) + "] ";
    out.reserve(out.size() + text.size() + 1);
    for (const char c : text)
    {
        // As unsigned char, UTF-8 bytes from 0x80 up pass unchanged; where char is signed they
        // would be negative and count as control characters. 0x7f splits into the digits 7 and 15
        // and is written "\x7f".
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if ((u < 0x20 && c != '\t') || u == 0x7f)
        {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
        else
            out += c;
    }
    out += '\n';
    return out;
}

} // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text)
{
    LogState& s = State();
    LogLine line{level, std::string(text)};
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        s.recent.push_back(line);
        if (s.recent.size() > kRecentCapacity)
            s.recent.pop_front();
        // The print level holds back standard output alone; an open file gets every level.
        if ((s.printToStdout && level >= s.printLevel) || s.file)
        {
            const std::string printed = PrintedLine(level, line.text);
            if (s.printToStdout && level >= s.printLevel)
            {
                std::fwrite(printed.data(), 1, printed.size(), stdout);
                std::fflush(stdout);
            }
            if (s.file)
            {
                std::fwrite(printed.data(), 1, printed.size(), s.file);
                std::fflush(s.file);
            }
        }
        // Copied in id order, which is the order of adding. A copy taken here can still run after
        // RemoveSink has returned on another thread.
        sinks.reserve(s.sinks.size());
        for (auto& [id, sink] : s.sinks)
            sinks.push_back(sink);
    }
    // Sinks run outside the lock so that a sink may log or remove itself.
    for (auto& sink : sinks)
        sink(line);
}

void Log::SetPrintLevel(LogLevel level)
{
    std::lock_guard lock(State().mutex);
    State().printLevel = level;
}

void Log::SetPrintToStdout(bool print)
{
    std::lock_guard lock(State().mutex);
    State().printToStdout = print;
}

bool Log::SetFile(const std::string& path)
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is closed first, so a failed open leaves no log file at all.
    if (s.file)
    {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty())
        return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

Log::SinkId Log::AddSink(Sink sink)
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    SinkId id = s.nextSink++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(SinkId id)
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

std::vector<LogLine> Log::Recent(std::size_t count)
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Keeps the start iterator in range: asking for 50 when 10 are kept returns those 10.
    std::size_t n = std::min(count, s.recent.size());
    return {s.recent.end() - static_cast<std::ptrdiff_t>(n), s.recent.end()};
}

std::string_view Log::LevelName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    // Reached by a value outside the enum, such as one cast from a number.
    return "info";
}

// Matches the lower-case names of LevelName exactly; on a mismatch `level` keeps its value.
bool Log::ParseLevel(std::string_view name, LogLevel& level)
{
    for (LogLevel l : {LogLevel::Info, LogLevel::Warning, LogLevel::Error})
        if (name == LevelName(l))
        {
            level = l;
            return true;
        }
    return false;
}

} // namespace vh::engine
