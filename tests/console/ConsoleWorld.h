#pragma once

#include "console/ConsoleCommands.h"
#include "console/ConsoleSystem.h"
#include "console/ScriptLines.h"
#include "support/TestWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace vh::test
{

// A headless world (TestWorld or a fixture derived from it) with the game console in it, recording every
// console line.
template <class World>
class ConsoleWorldOf : public World
{
public:
    using World::GetEngine;
    using World::Step;

    ConsoleWorldOf()
    {
        m_System = GetEngine().AddSystem(std::make_unique<ConsoleSystem>(GetEngine()));
        m_System->AddOutput([this](std::string_view line) { m_Lines.emplace_back(line); });
        ConsoleCommands::RegisterAll(m_System->GetConsole());
    }

    ConsoleSystem& System() { return *m_System; }
    Console& GetConsole() { return m_System->GetConsole(); }
    std::vector<std::string>& Lines() { return m_Lines; }

    // Plays a script to its end (or until `maxFrames` have passed) and returns the lines it printed.
    std::vector<std::string> Play(const std::string& script, int maxFrames = 10000)
    {
        m_Lines.clear();
        m_System->Play(std::make_unique<ScriptLines>(script));
        for (int i = 0; i < maxFrames && !m_System->Finished(); ++i)
            Step();
        return m_Lines;
    }

    // Runs one line now, outside any script, and returns what it printed at once; a command that needs
    // frames is kept in Pending().
    std::vector<std::string> Run(const std::string& line)
    {
        m_Lines.clear();
        m_Pending = GetConsole().Run(line, [this](std::string_view l) { m_Lines.emplace_back(l); });
        return m_Lines;
    }
    PendingCommand* Pending() { return m_Pending.get(); }

private:
    ConsoleSystem* m_System = nullptr;
    std::vector<std::string> m_Lines;
    std::unique_ptr<PendingCommand> m_Pending;
};

using ConsoleWorld = ConsoleWorldOf<TestWorld>;

} // namespace vh::test
