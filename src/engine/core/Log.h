#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{

enum class LogLevel
{
    Info = 0,
    Warning = 1,
    Error = 2,
};

struct LogLine
{
    LogLevel level = LogLevel::Info;
    std::string text;
};

// The game's log. Texts reach sinks and the recent lines exactly as given; printed (standard output, the log
// file) each is one line behind its level, "[warning] text", with line breaks and other control characters
// inside it written as escapes ("\n", "\x01").
// Thread-safe: network completions may log from worker threads.
class Log
{
public:
    using Sink = std::function<void(const LogLine&)>;
    using SinkId = std::size_t;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Lines below this level are not printed (they are still kept in the recent lines and passed to sinks).
    static void SetPrintLevel(LogLevel level);
    static void SetPrintToStdout(bool print);
    // Appends every line to this file from now on; an empty path closes it. Returns false if it cannot open.
    static bool SetFile(const std::string& path);

    static SinkId AddSink(Sink sink);
    static void RemoveSink(SinkId id);

    // The most recent lines, oldest first (at most `count`).
    static std::vector<LogLine> Recent(std::size_t count);

    static std::string_view LevelName(LogLevel level);
    static bool ParseLevel(std::string_view name, LogLevel& level);
};

} // namespace vh::engine
