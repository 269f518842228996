#pragma once

#include "console/ConsoleOutput.h"
#include "console/ConsoleResult.h"
#include "engine/math/Math.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{
class Engine;
}

namespace vh
{

// One command being run: its arguments, the engine it acts on and where its lines go. Handlers read the
// arguments with the typed reads; a failed read keeps a message naming the argument as the usage writes it
// ("SECONDS must be a number, not 'x'"), which ArgumentError returns.
class ConsoleCall
{
public:
    // One game day. Longer waits are typing mistakes, and would hold a script back for hours.
    static constexpr float kMaxSeconds = 86400.f;

    ConsoleCall(engine::Engine& engine, std::string name, std::string usage, std::vector<std::string> argNames,
                std::vector<std::string> args, ConsoleOutput output);

    engine::Engine& GetEngine() const { return *m_Engine; }
    // The command's registered name ("print object").
    const std::string& Name() const { return m_Name; }
    const std::string& Usage() const { return m_Usage; }
    // The words after the name.
    const std::vector<std::string>& Args() const { return m_Args; }
    std::size_t ArgCount() const { return m_Args.size(); }
    bool Has(std::size_t index) const { return index < m_Args.size(); }
    // "" past the end.
    const std::string& Arg(std::size_t index) const;
    // The argument's name in the usage ("SECONDS"), for messages.
    std::string ArgName(std::size_t index) const;

    // One line of output; control characters are escaped so that it stays one line.
    void Print(std::string_view line) const;

    bool Read(std::size_t index, float& out);
    // Seconds of game time: from 0 to one game day (kMaxSeconds).
    bool ReadSeconds(std::size_t index, float& out);
    bool Read(std::size_t index, int& out);
    bool Read(std::size_t index, std::string& out);
    // Three numbers from `first` on.
    bool ReadVector(std::size_t first, engine::Vector3& out);
    // One of `choices` (ASCII case ignored); `chosen` is its position.
    bool ReadChoice(std::size_t index, std::initializer_list<std::string_view> choices, std::size_t& chosen);

    // The failure of the last typed read.
    ConsoleResult ArgumentError() const { return ConsoleResult::Error(m_Failure); }
    // "<NAME> <problem>", e.g. BadArgument(0, "must not be negative").
    ConsoleResult BadArgument(std::size_t index, std::string_view problem) const;

private:
    bool Present(std::size_t index);

    engine::Engine* m_Engine;
    std::string m_Name;
    std::string m_Usage;
    std::vector<std::string> m_ArgNames;
    std::vector<std::string> m_Args;
    ConsoleOutput m_Output;
    std::string m_Failure;
};

} // namespace vh
