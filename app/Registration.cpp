#include "Registration.h"

#include "console/ConsoleCommands.h"
#include "console/ConsoleSystem.h"
#include "console/GameConsoleCommands.h"
#include "console/ScriptLines.h"
#include "console/StdinReader.h"
#include "core/CoreComponents.h"
#include "items/ItemDatabaseCache.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <cstdio>
#include <memory>

namespace vh::app
{

void RegisterAllComponents()
{
    RegisterCoreComponents();
    ItemDatabaseCache::Install();
}

void AddGameSystems(engine::Engine& engine, const Options& options)
{
    (void)engine;
    (void)options;
}

Application::Driver MakeDriver(engine::Engine& engine, const Options& options)
{
    auto* console = engine.AddSystem(std::make_unique<ConsoleSystem>(engine));
    console->AddOutput(ConsoleSystem::PrintToStdout);
    ConsoleCommands::RegisterAll(console->GetConsole());
    GameConsoleCommands::RegisterAll(console->GetConsole());
    if (!options.headless)
        console->CreateView();
    // Each library's own commands (replacing their stand-ins): one Register...Commands(console->GetConsole())
    // call per library, here.

    if (int asked = !options.scriptFile.empty() + options.console + options.demo; asked > 1)
        engine::Log::Warning("--script, --console and --demo do not combine; "
                             "running the first of them in that order");
    std::unique_ptr<LineSource> script;
    if (!options.scriptFile.empty())
        script = ScriptLines::FromFile(options.scriptFile);
    else if (options.console)
        // Headless, the frame loop waits for each line, so a piped run plays the same however fast it is fed.
        script = std::make_unique<StdinReader>(options.headless);
    else if (options.demo)
        script = ScriptLines::FromFile(engine::Content::Path("demo.txt"));
    if (!script)
        return {};
    console->Play(std::move(script));
    return [console](engine::Engine&) { return !console->Finished(); };
}

int RunWindowed(engine::Engine& engine, const Options& options, const Application::Driver& driver,
                const std::function<bool(double)>& shouldStop)
{
    std::fprintf(stdout, "vornhal: this build has no window yet; running the headless demo instead\n");
    double played = 0.0;
    const double limit = options.seconds.value_or(30.0);
    while (!shouldStop(played) && played < limit)
    {
        engine.Step(1.f / 60.f);
        played += 1.0 / 60.0;
        if (driver && !driver(engine))
            break;
    }
    return engine.QuitStatus();
}

} // namespace vh::app
