/*
 * Keeps one window in a function-local static and runs the game's frames in it. Open fills that
 * slot with a window and a renderer, Connect adds the input devices once an engine exists, and
 * TakeRenderer passes the renderer on. Each turn of Run pumps the events, steps the engine, lets
 * the driver act, swaps the picture and then waits if the frame was early. Bench hands the same
 * pump, step and swap to BenchRun. Every pump refreshes the Screen and Canvas sizes before the
 * step that reads them.
 */
#include "GameWindow.h"

#include "BenchRun.h"
#include "console/ConsoleSystem.h"
#include "console/ConsoleView.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputDevices.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Terrain.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"

#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace vh::app
{

namespace
{
using Clock = std::chrono::steady_clock;

// Made on first use and destroyed at program exit, so a pointer from Open or Current stays good
// until then.
std::unique_ptr<GameWindow>& Slot()
{
    static std::unique_ptr<GameWindow> window;
    return window;
}

// The keys a text field takes besides typed text: line breaks, deleting, the caret, pasting.
void TypeKey(engine::InputField& field, const SDL_Keysym& key)
{
    // Either modifier counts, so pasting works with Ctrl and with the Command key of a Mac.
    const bool command = (key.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    switch (key.sym)
    {
    case SDLK_BACKSPACE:
        field.Backspace();
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        field.NewLine();
        break;
    case SDLK_LEFT:
        field.MoveCaret(-1);
        break;
    case SDLK_RIGHT:
        field.MoveCaret(1);
        break;
    case SDLK_v:
        // A plain V does nothing here, because the letter itself arrives as an SDL_TEXTINPUT
        // event.
        if (command && SDL_HasClipboardText())
            if (char* text = SDL_GetClipboardText())
            {
                field.Paste(text);
                // SDL hands out a copy that the caller must free, and Paste has to be done with it
                // first.
                SDL_free(text);
            }
        break;
    default:
        break;
    }
}

// Stays empty until an Open fails; RunWindowed tests for that when it explains why nothing is
// drawn.
std::string& FailureText()
{
    static std::string text;
    return text;
}

// The step of a screenshot run: 2 seconds of play are 120 frames, whatever time they take to draw.
constexpr float kFixedStep = 1.f / 60.f;
} // namespace

bool GameWindow::HasDisplay()
{
    // An explicit driver (offscreen, kmsdrm, ...) is the user's call; otherwise SDL would quietly fall back
    // to an invisible off-screen window when there is no display server.
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

GameWindow* GameWindow::Open(const Options& options)
{
    // A second call gets the window that is already open, and its options are ignored.
    if (Slot())
        return Slot().get();
    if (!HasDisplay())
    {
        FailureText() = "no display found";
        return nullptr;
    }
    engine::WindowOptions wo;
    wo.width = options.windowWidth;
    wo.height = options.windowHeight;
    wo.fullscreen = options.fullscreen;
    std::string error;
    auto window = engine::Window::Open(wo, error);
    if (!window)
    {
        FailureText() = "couldn't open a window: " + error;
        return nullptr;
    }
    // Comes after the window because it draws with that window's GL context. If it fails, the
    // local `window` is destroyed on return and the slot stays empty, so Open can be tried again.
    auto renderer = engine::GlRenderer::Create(error);
    if (!renderer)
    {
        FailureText() = "couldn't start the renderer: " + error;
        return nullptr;
    }
    // The constructor is private, which std::make_unique couldn't reach.
    std::unique_ptr<GameWindow> gw(new GameWindow());
    gw->m_Window = std::move(window);
    gw->m_Renderer = std::move(renderer);
    // Text input only while something takes text: on a phone it brings up the on-screen keyboard.
    SDL_StopTextInput();
    Slot() = std::move(gw);
    return Slot().get();
}

void GameWindow::Connect(engine::Engine& engine)
{
    engine::Log::Info("Window: " + m_Window->GlDescription() + " (" + m_Window->Driver() + ")");
    // The check on m_Devices keeps a second Connect from making the devices twice.
    if (auto* input = engine.GetSystem<engine::InputSystem>(); input && !m_Devices)
    {
        m_Devices = std::make_unique<engine::SdlInputDevices>(*input);
        m_Devices->OpenControllers();
    }
    // Replaces the sizes asked for on the command line, set earlier by AddGameSystems, with those
    // the window really got.
    SyncScreen();
}

GameWindow* GameWindow::Current() { return Slot().get(); }
const std::string& GameWindow::Failure() { return FailureText(); }

// Defined here and not in the header, where the types held by the unique_ptr members are only
// declared.
GameWindow::~GameWindow() = default;

// Leaves m_Renderer null, so a second call returns null and AddGameSystems would then fall back to
// the null renderer.
std::unique_ptr<engine::Renderer> GameWindow::TakeRenderer() { return std::move(m_Renderer); }

void GameWindow::SyncScreen()
{
    // Window units and pixels can differ on a high-density display. Screen gets both, while the
    // Canvas is laid out in window units.
    int w = 0, h = 0, pw = 0, ph = 0;
    m_Window->Size(w, h);
    m_Window->PixelSize(pw, ph);
    const bool fullscreen = (SDL_GetWindowFlags(m_Window->Handle()) & SDL_WINDOW_FULLSCREEN) != 0;
    engine::Screen::SetSize(w, h, pw, ph, fullscreen);
    engine::Canvas::SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
}

bool GameWindow::PumpEvents(engine::Engine& engine, float dt)
{
    bool open = true;
    ConsoleSystem* console = engine.GetSystem<ConsoleSystem>();
    ConsoleView* view = console ? console->View() : nullptr;
    SDL_Event e;
    while (SDL_PollEvent(&e))
    {
        // The open console takes typed text first; else the focused text field does.
        const bool consoleOpen = view && view->IsOpen();
        // Asked anew for each event, since an earlier one in the same frame may have opened the
        // console or moved the focus.
        engine::InputField* field = consoleOpen ? nullptr : engine::InputField::Focused();
        if (e.type == SDL_QUIT)
            open = false;
        else if (e.type == SDL_TEXTINPUT && consoleOpen)
            view->TypeText(e.text.text);
        else if (e.type == SDL_TEXTINPUT && field)
            field->TypeText(e.text.text);
        else if (e.type == SDL_KEYDOWN && field)
            TypeKey(*field, e.key.keysym);
        else
            m_WindowEvents.Handle(engine, e);
        // The devices see every event, including those that the console or a text field has just
        // taken.
        if (m_Devices)
            m_Devices->HandleEvent(e);
    }
    const bool wantsText = (view && view->IsOpen()) || engine::InputField::Focused();
    // Compared with SDL's own state, so text input is switched only when the need changes and not
    // on every frame.
    if (wantsText != (SDL_IsTextInputActive() == SDL_TRUE))
    {
        if (wantsText)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    // After the events, so that a resize among them already counts in the sizes passed to
    // EndEvents.
    SyncScreen();
    if (m_Devices)
    {
        m_Devices->EndEvents(dt, engine::Screen::Width(), engine::Screen::Height());
        m_Devices->ApplyPointerState();
    }
    int w = 0, h = 0;
    bool fullscreen = false;
    // A size the game asked for is applied last; Screen learns the result from the SyncScreen of
    // the next pump.
    if (engine::Screen::TakeResolutionRequest(w, h, fullscreen))
        m_Window->SetSize(w, h, fullscreen);
    return open;
}

int GameWindow::Run(engine::Engine& engine, const Options& options, const std::function<bool(engine::Engine&)>& driver,
                    const std::function<bool(double)>& shouldStop)
{
    // A screenshot shows N seconds of play however slow the machine draws: fixed steps, no pacing.
    const bool screenshot = !options.screenshotFile.empty();
    // Without --seconds the picture is taken after 2 seconds of play.
    const double screenshotAt = options.seconds.value_or(2.0);
    auto* render = engine.GetSystem<engine::RenderSystem>();
    bool taken = false;
    bool written = false;
    bool driving = static_cast<bool>(driver);
    double played = 0.0;
    auto last = Clock::now();
    while (true)
    {
        const auto frameStart = Clock::now();
        float dt = screenshot ? kFixedStep : std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        // A 3 second stall counts as 0.25 s of play, so the game doesn't leap ahead, and the
        // nearly zero first frame is raised to 0.0001 s.
        dt = std::clamp(dt, 1e-4f, 0.25f);
        // Closing the window only requests a quit; the loop is left through the checks below.
        if (!PumpEvents(engine, dt))
            engine.RequestQuit(0);
        if (shouldStop(played) || (screenshot && taken))
            break;
        // Asked for before the step that reaches the time: at 1/60 s and 2 s that is the 120th
        // frame, with 119 played. The 1e-9 absorbs rounding in the sum. The request is repeated
        // each frame until the callback sets `taken`.
        if (screenshot && !taken && played + dt + 1e-9 >= screenshotAt && render)
        {
            render->RequestScreenshot(options.screenshotFile, [&](bool ok) {
                taken = true;
                written = ok;
            });
        }
        engine.Step(dt);
        // A finished driver ends the run only if neither --seconds nor --screenshot sets the end;
        // otherwise play goes on without it.
        if (driving && !driver(engine))
        {
            driving = false;
            if (!options.seconds && !screenshot)
                break;
        }
        m_Window->Swap();
        played += dt;
        const int fps = engine::Screen::TargetFrameRate();
        // With vsync the swap already waits. Otherwise a target of 50 lets the next frame start no
        // sooner than 20 ms after this one did.
        if (!screenshot && fps > 0 && !m_Window->HasVsync())
        {
            const auto due =
                frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(due);
        }
    }
    // A missing picture makes the run fail with status 1, whatever status the engine would have
    // given.
    if (screenshot && !written)
    {
        std::fprintf(stderr, "vornhal: the screenshot '%s' was not written: %s\n", options.screenshotFile.c_str(),
                     taken ? "writing it failed (see the log)" : "the game stopped before it was taken");
        return 1;
    }
    return engine.QuitStatus();
}

int GameWindow::Bench(engine::Engine& engine, const Options& options, const std::function<bool(double)>& shouldStop)
{
    // BenchRun chooses each frame's dt; false from the callback tells it that the window was
    // closed.
    return BenchRun::Run(
        engine, options, shouldStop,
        [&](float dt) {
            if (!PumpEvents(engine, dt))
                return false;
            engine.Step(dt);
            m_Window->Swap();
            return true;
        },
        m_Window->GlDescription());
}

} // namespace vh::app
