#pragma once

#include "console/ConsoleOutput.h"
#include "console/LineSource.h"
#include "console/PendingCommand.h"

#include <memory>

namespace vh
{

class Console;

// Plays lines through a console, one command per line: blank lines and lines starting with '#' are skipped,
// each command is echoed as "> line" before its output, and an error does not stop the script. A command
// that needs frames holds back the lines after it until it has finished, so everything happens on game
// frames in script order. After "quit" nothing more is read.
class ScriptRunner
{
public:
    ScriptRunner(Console& console, std::unique_ptr<LineSource> source, ConsoleOutput output);

    // Call after every frame: finishes the running command if it is done, then runs ready lines until one
    // needs frames or none is ready.
    void Tick();
    // The source has ended (or failed, or the game was asked to quit) and the last command has finished.
    bool Finished() const { return m_Finished; }
    bool Busy() const { return m_Pending != nullptr; }

private:
    bool StopAfterCommand();

    Console& m_Console;
    std::unique_ptr<LineSource> m_Source;
    ConsoleOutput m_Output;
    std::unique_ptr<PendingCommand> m_Pending;
    bool m_Finished = false;
};

} // namespace vh
