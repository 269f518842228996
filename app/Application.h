#pragma once

#include "Options.h"

#include <functional>
#include <memory>

namespace vh::engine
{
class Engine;
}

namespace vh::app
{

// One run of the game: sets up the engine and its systems, loads the first scene and drives the frame loop
// until the time is up, a script or the demo ends, or the player quits.
class Application
{
public:
    explicit Application(Options options);
    ~Application();

    int Run();

    // Drives the game frame by frame (a script, the demo player); returns false once it has finished.
    using Driver = std::function<bool(engine::Engine&)>;

private:
    bool Setup();
    int RunHeadless();
    bool ShouldStop(double playedSeconds) const;
    void Shutdown();

    Options m_Options;
    std::unique_ptr<engine::Engine> m_Engine;
    Driver m_Driver;
};

} // namespace vh::app
