/*
 * Puts a run together from its options. AddGameSystems sets the screen sizes, picks the renderer
 * and adds the engine systems; MakeDriver then adds the console with its commands and chooses what
 * feeds it lines; RunWindowed passes the engine to the window's loop or to a bench without a
 * window. Whether a run counts as windowed depends on GameWindow::Current() and --headless, so
 * GameWindow::Open has to come before these calls.
 */
#include "Registration.h"

#include "BenchRun.h"
#include "GameWindow.h"
#include "RenderCommands.h"
#include "ScreenshotCommand.h"
#include "building/BuildingConsoleCommands.h"
#include "console/ConsoleCommands.h"
#include "console/ConsoleSystem.h"
#include "console/GameConsoleCommands.h"
#include "console/ScriptLines.h"
#include "console/StdinReader.h"
#include "crafting/CraftingConsoleCommands.h"
#include "creatures/CreatureConsoleCommands.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Canvas.h"
#include "items/inventory/InventoryConsoleCommands.h"
#include "platform/achievements/LocalAchievementService.h"
#include "platform/ads/LocalAdService.h"
#include "platform/links/LinkOpener.h"
#include "platform/minimap/MinimapSystem.h"
#include "platform/net/NetSystem.h"
#include "platform/scenes/SceneLoader.h"
#include "player/PlayerConsoleCommands.h"
#include "ui/daily/DailyConsoleCommands.h"
#include "ui/feedback/FeedbackConsoleCommands.h"
#include "ui/menus/MenuConsoleCommands.h"
#include "ui/settings/ComfortConsoleCommands.h"
#include "ui/settings/ComfortSettings.h"
#include "ui/settings/ControlBindings.h"
#include "world/IslandGenerator.h"
#include "world/MinimapCommands.h"
#include "world/SkyConsoleCommands.h"
#include "world/SurvivalConsoleCommands.h"
#include "world/WorldConsoleCommands.h"

#include <cstdio>
#include <memory>

namespace vh::app
{

void AddGameSystems(engine::Engine& engine, const Options& options)
{
    // Without --seed the optional is empty.
    IslandGenerator::SetSeedOverride(options.seed);
    // Gives a run without a window a screen size too, with pixels equal to window units. With a
    // window, Connect below overwrites these values with the real ones.
    engine::Screen::SetSize(options.windowWidth, options.windowHeight, options.windowWidth, options.windowHeight,
                            options.fullscreen);
    engine::Screen::SetSizeChosenByPlayer(options.windowSizeGiven);
    engine::Canvas::SetScreenSize({static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)});
    std::unique_ptr<engine::Renderer> renderer;
    // --headless wins even if a window is open: the window is then neither connected nor asked for
    // its renderer.
    if (GameWindow* window = GameWindow::Current(); window && !options.headless)
    {
        // Connect looks up the input system, so that must already be in the engine; this function
        // doesn't add it.
        window->Connect(engine);
        renderer = window->TakeRenderer();
    }
    // Covers a headless run, a missing window and a renderer that was already handed out, so the
    // RenderSystem gets a renderer in each case.
    if (!renderer)
        renderer = std::make_unique<engine::NullRenderer>();
    ComfortSettings::SetWindowed(GameWindow::Current() && !options.headless);
    // Looked up and not added here; without an input system the stored bindings are left alone.
    if (auto* input = engine.GetSystem<engine::InputSystem>())
        ControlBindings::ApplyStored(*input);
    auto* render = engine.AddSystem(std::make_unique<engine::RenderSystem>(std::move(renderer)));
    // Needs the render system, so it can only follow the line that adds it.
    engine::UiPainter::Install(*render);
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine.AddSystem(std::make_unique<engine::NavigationSystem>());
    engine.AddSystem(std::make_unique<platform::MinimapSystem>());
    engine.AddSystem(std::make_unique<platform::NetSystem>());
    // Only a run with a window hands links to the system; headless runs (tests, scripts) record them.
    const bool windowed = GameWindow::Current() && !options.headless;
    engine.AddSystem(std::make_unique<platform::LinkOpener>(windowed ? platform::LinkOpener::Mode::Open
                                                                     : platform::LinkOpener::Mode::Record));
    // A run that fell back to headless for want of a display has no one to listen either.
    engine.AddSystem(engine::AudioSystem::CreateDefault(options.headless || !GameWindow::Current()));
    engine.AddSystem(std::make_unique<platform::SceneLoader>(engine));
    // Turned into a pointer to the interface first, so AddSystem is given an AdService and not the
    // local class. The achievement service below is added the same way.
    engine.AddSystem(std::unique_ptr<platform::AdService>(std::make_unique<platform::LocalAdService>(engine)));
    engine.AddSystem(
        std::unique_ptr<platform::AchievementService>(std::make_unique<platform::LocalAchievementService>(engine)));
}

Application::Driver MakeDriver(engine::Engine& engine, const Options& options)
{
    // The engine takes ownership; the plain pointer is kept for the set-up here and for the driver
    // returned at the end.
    auto* console = engine.AddSystem(std::make_unique<ConsoleSystem>(engine));
    console->AddOutput(ConsoleSystem::PrintToStdout);
    ConsoleCommands::RegisterAll(console->GetConsole());
    GameConsoleCommands::RegisterAll(console->GetConsole());
    // Headless there is no view, which is why PumpEvents tests for one before it offers it text.
    if (!options.headless)
        console->CreateView();
    // Each library's own commands (replacing their stand-ins): one Register...Commands(console->GetConsole())
    // call per library, here.
    RegisterInventoryCommands(console->GetConsole());
    RegisterPlayerCommands(console->GetConsole());
    RegisterWorldCommands(console->GetConsole());
    RegisterCreatureCommands(console->GetConsole());
    RegisterSkyCommands(console->GetConsole());
    RegisterSurvivalCommands(console->GetConsole());
    RegisterScreenshotCommand(console->GetConsole(), GameWindow::Current() != nullptr);
    RegisterRenderCommands(console->GetConsole());
    RegisterMinimapCommands(console->GetConsole());
    RegisterMenuCommands(console->GetConsole());
    RegisterCraftingCommands(console->GetConsole());
    RegisterComfortCommands(console->GetConsole());
    RegisterBuildingCommands(console->GetConsole());
    RegisterDailyCommands(console->GetConsole());
    RegisterFeedbackCommands(console->GetConsole());

    // The bools add up as numbers: a script file with --demo gives 2 and the warning, one of them
    // alone gives 1. The chain below then picks in the order the warning names.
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
    // An empty driver is a normal result: Run tests for it and plays until its stop check ends the
    // loop.
    if (!script)
        return {};
    console->Play(std::move(script));
    // True while lines are left to play. It holds a plain pointer to the console, so it may be
    // called only while the engine lives.
    return [console](engine::Engine&) { return !console->Finished(); };
}

int RunWindowed(engine::Engine& engine, const Options& options, const Application::Driver& driver,
                const std::function<bool(double)>& shouldStop)
{
    // The bench takes no driver, so a script or demo chosen by MakeDriver has no say in when it
    // ends.
    if (GameWindow* window = GameWindow::Current())
        return options.bench ? window->Bench(engine, options, shouldStop)
                             : window->Run(engine, options, driver, shouldStop);

    // Picks the reason to print: --headless first, then a general text if no Open has failed, else
    // the stored failure.
    if (options.bench)
    {
        // What can still be measured without a window: the frames' work without drawing.
        const std::string why = options.headless                ? std::string("--headless")
                                : GameWindow::Failure().empty() ? std::string("no display found")
                                                                : GameWindow::Failure();
        std::fprintf(stdout, "vornhal: %s; measuring headless frames (nothing drawn) instead\n", why.c_str());
        // Shows the line before the measuring begins, even when stdout is a pipe and would hold it
        // back.
        std::fflush(stdout);
        // With no window there are no events to pump and nothing to close, so the callback just
        // steps the engine and returns true. The 1/60 is the same step that --headless uses.
        return BenchRun::Run(
            engine, options, shouldStop,
            [&engine](float dt) {
                engine.Step(dt);
                return true;
            },
            "the null renderer", 1.f / 60.f);
    }
    // Application opens the window first and turns a run without one into a headless run.
    std::fprintf(stderr, "vornhal: %s\n", GameWindow::Failure().c_str());
    // A plain run can't go on without a window, so it ends with a failing status.
    return 1;
}

} // namespace vh::app
