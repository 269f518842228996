#pragma once

#include "Options.h"
#include "engine/render/SdlWindowEvents.h"

#include <functional>
#include <memory>
#include <string>

namespace vh::engine
{
class Engine;
class Renderer;
class SdlInputDevices;
class Window;
} // namespace vh::engine

namespace vh::app
{

// The window of a windowed run: the SDL window with its GL context, the input devices, and the frame loop
// that pumps events, steps the engine at the real frame time, presents and paces the frames.
class GameWindow
{
public:
    // Whether a window could open at all (a display server, or a video driver the user chose).
    static bool HasDisplay();
    // Opens the window for a run that wants one; null when there is no display or it can't be opened
    // (Failure() then says why). The window stays open until the program ends, after the engine is gone.
    static GameWindow* Open(const Options& options);
    static GameWindow* Current();
    static const std::string& Failure();

    // Once the engine and its input system exist: the devices that feed it, and the window in the log.
    void Connect(engine::Engine& engine);
    ~GameWindow();

    // The GL renderer on this window's context (handed over once).
    std::unique_ptr<engine::Renderer> TakeRenderer();

    // Plays until `shouldStop` says so (it gets the seconds played); writes --screenshot at the end.
    int Run(engine::Engine& engine, const Options& options, const std::function<bool(engine::Engine&)>& driver,
            const std::function<bool(double)>& shouldStop);
    // --bench (see BenchRun) in this window.
    int Bench(engine::Engine& engine, const Options& options, const std::function<bool(double)>& shouldStop);

private:
    GameWindow() = default;
    // One frame's events; false when the window was closed.
    bool PumpEvents(engine::Engine& engine, float dt);
    void SyncScreen();

    std::unique_ptr<engine::Window> m_Window;
    std::unique_ptr<engine::Renderer> m_Renderer;
    std::unique_ptr<engine::SdlInputDevices> m_Devices;
    engine::SdlWindowEvents m_WindowEvents;
};

} // namespace vh::app
