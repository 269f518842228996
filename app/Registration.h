#pragma once

#include "Application.h"

#include <functional>

namespace vh::engine
{
class Engine;
}

namespace vh::app
{

// The engine systems the game needs beside input (physics, audio, UI, ...), chosen for a windowed or
// headless run.
void AddGameSystems(engine::Engine& engine, const Options& options);
// The script, console or demo player driving this run, if any.
Application::Driver MakeDriver(engine::Engine& engine, const Options& options);
// The window's frame loop; without a window only --bench still runs (measuring frames that draw nothing).
int RunWindowed(engine::Engine& engine, const Options& options, const Application::Driver& driver,
                const std::function<bool(double)>& shouldStop);

} // namespace vh::app
