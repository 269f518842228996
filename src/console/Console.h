#pragma once

#include "console/ConsoleCall.h"
#include "console/ConsoleOutput.h"
#include "console/ConsoleResult.h"
#include "console/PendingCommand.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{
class Engine;
}

namespace vh
{

// The game console's interpreter: a table of commands and the rules every command line follows. A line is
// words (ConsoleTokenizer); the longest run of leading words that names a command picks it ("print object
// /Start" runs "print object"), and the rest are its arguments. Every command ends with exactly one line,
// "ok" or "error: <why>", after any lines it prints; bad input never gets further than that error line.
class Console
{
public:
    using Handler = std::function<ConsoleResult(ConsoleCall&)>;

    explicit Console(engine::Engine& engine);

    engine::Engine& GetEngine() const { return *m_Engine; }

    // Adds a command, or replaces the one of the same name (which is how a feature's owner replaces the
    // stand-in of its command). `name` is one or more lower-case words; `usage` starts with the name, then
    // the arguments: WORD is required, [WORD] optional, WORD... takes any number more. Calls with too few or
    // too many arguments are refused with the usage before the handler runs.
    void Register(std::string name, std::string usage, Handler handler);
    // A stand-in for a command whose feature this build lacks: it prints
    // "error: <feature> is not available in this build" whatever its arguments.
    void RegisterUnavailable(std::string name, std::string usage, std::string feature);
    bool Has(std::string_view name) const;
    bool Available(std::string_view name) const;

    // Runs one line. A command that finished has printed its result; one that needs frames is handed back
    // to be ticked after every following frame (nullptr otherwise). Blank lines do nothing.
    std::unique_ptr<PendingCommand> Run(std::string_view line, const ConsoleOutput& output);

    // The usage of every command whose name starts with the words of `prefix` (all when empty), sorted by
    // name; stand-ins are marked as not available.
    std::vector<std::string> Usages(std::string_view prefix = {}) const;

    // Calls a handler or step, turning an escaping exception into an error result.
    static ConsoleResult Invoke(ConsoleCall& call, const std::function<ConsoleResult(ConsoleCall&)>& f);
    static void PrintResult(const ConsoleCall& call, const ConsoleResult& result);

private:
    struct Command
    {
        std::string usage;
        std::vector<std::string> argNames;
        std::vector<std::string> requiredNames;
        std::size_t minArgs = 0;
        std::size_t maxArgs = 0;
        Handler handler;
        std::string unavailableFeature;
    };

    void Add(std::string name, std::string usage, Handler handler, std::string unavailableFeature);
    std::string UnknownCommand(const std::vector<std::string>& words) const;

    engine::Engine* m_Engine;
    std::map<std::string, Command, std::less<>> m_Commands;
    std::size_t m_LongestName = 1;
};

} // namespace vh
