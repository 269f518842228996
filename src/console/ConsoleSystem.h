#pragma once

#include "console/Console.h"
#include "console/ConsoleOutput.h"
#include "console/LineSource.h"
#include "console/QueuedLines.h"
#include "console/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace vh
{

class ConsoleView;

// The game's console in a running engine: one command table, the script being played (--script, --console,
// --demo) and the lines typed into the in-game console, all run at the end of each frame. Find it with
// engine.GetSystem<ConsoleSystem>().
class ConsoleSystem : public engine::EngineSystem
{
public:
    explicit ConsoleSystem(engine::Engine& engine);

    Console& GetConsole() { return m_Console; }

    // Every console line goes to each output (standard output, the in-game pane).
    void AddOutput(ConsoleOutput output);
    static void PrintToStdout(std::string_view line);

    // Plays a script from the end of the current frame on.
    void Play(std::unique_ptr<LineSource> source);
    // A line typed into the in-game console; it runs once the lines typed before it have finished.
    void Submit(std::string line);
    // Builds the in-window console (content/ui/Console.json) in the scene kept across loads; null, with the
    // reason logged, when the layout cannot be read. The window hands it typed text (View()->TypeText).
    ConsoleView* CreateView();
    ConsoleView* View() const;

    // The played script has ended and its last command has finished (true when nothing was played).
    bool Finished() const { return !m_Script || m_Script->Finished(); }

    void EndFrame(engine::Engine& engine) override;

private:
    void Write(std::string_view line) const;

    Console m_Console;
    std::vector<ConsoleOutput> m_Outputs;
    std::unique_ptr<ScriptRunner> m_Script;
    QueuedLines* m_Typed = nullptr;
    std::unique_ptr<ScriptRunner> m_Interactive;
    engine::Ref<ConsoleView> m_View;
};

} // namespace vh
