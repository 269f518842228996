#include "Registration.h"

#include "BenchRun.h"
#include "GameWindow.h"
#include "console/ConsoleCommands.h"
#include "console/ConsoleSystem.h"
#include "console/GameConsoleCommands.h"
#include "console/ScriptLines.h"
#include "console/StdinReader.h"
#include "core/CoreComponents.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/TouchComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/IslandGenerator.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "items/ItemDatabaseCache.h"
#include "items/inventory/InventoryComponents.h"
#include "items/inventory/InventoryConsoleCommands.h"
#include "items/ui/ItemsUiComponents.h"
#include "persistence/PersistenceComponents.h"
#include "ui/GameUiComponents.h"
#include "ui/feed/UiFeedComponents.h"

#include <cstdio>
#include <memory>

namespace vh::app
{

void RegisterAllComponents()
{
    RegisterCoreComponents();
    engine::RegisterUiComponents();
    engine::RegisterRenderComponents();
    engine::RegisterTouchComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterAudioComponents();
    RegisterItemsUiComponents();
    RegisterInventoryComponents();
    RegisterPersistenceComponents();
    RegisterUiFeedComponents();
    RegisterGameUiComponents();
    ItemDatabaseCache::Install();
}

void AddGameSystems(engine::Engine& engine, const Options& options)
{
    engine::IslandGenerator::SetSeedOverride(options.seed);
    engine::Screen::SetSize(options.windowWidth, options.windowHeight, options.windowWidth, options.windowHeight,
                            options.fullscreen);
    engine::Canvas::SetScreenSize({static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)});
    std::unique_ptr<engine::Renderer> renderer;
    if (!options.headless)
        if (GameWindow* window = GameWindow::Open(engine, options))
            renderer = window->TakeRenderer();
    if (!renderer)
        renderer = std::make_unique<engine::NullRenderer>();
    auto* render = engine.AddSystem(std::make_unique<engine::RenderSystem>(std::move(renderer)));
    engine::UiPainter::Install(*render);
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    // A run that fell back to headless for want of a display has no one to listen either.
    engine.AddSystem(engine::AudioSystem::CreateDefault(options.headless || !GameWindow::Current()));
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
    RegisterInventoryCommands(console->GetConsole());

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
    if (GameWindow* window = GameWindow::Current())
        return options.bench ? window->Bench(engine, options, shouldStop)
                             : window->Run(engine, options, driver, shouldStop);

    if (options.bench)
    {
        // What can still be measured without a window: the frames' work without drawing.
        std::fprintf(stdout, "vornhal: %s; measuring headless frames (nothing drawn) instead\n",
                     GameWindow::Failure().c_str());
        std::fflush(stdout);
        return BenchRun::Run(
            engine, options, shouldStop,
            [&engine](float dt) {
                engine.Step(dt);
                return true;
            },
            "the null renderer", 1.f / 60.f);
    }
    std::fprintf(stdout, "vornhal: %s; running headless with the demo player instead\n", GameWindow::Failure().c_str());
    std::fflush(stdout);
    // The same as --headless --demo: the demo script on the console, at the fixed headless step.
    Application::Driver demo = driver;
    if (!demo)
        if (auto* console = engine.GetSystem<ConsoleSystem>())
        {
            console->Play(ScriptLines::FromFile(engine::Content::Path("demo.txt")));
            demo = [console](engine::Engine&) { return !console->Finished(); };
        }
    double played = 0.0;
    while (!shouldStop(played))
    {
        engine.Step(1.f / 60.f);
        played += 1.0 / 60.0;
        if (demo && !demo(engine) && !options.seconds)
            break;
        if (!demo && !options.seconds && played >= 30.0)
            break;
    }
    return engine.QuitStatus();
}

} // namespace vh::app
