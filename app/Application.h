#pragma once

#include "DataFolderLock.h"
#include "Options.h"
#include "TemporaryDataFolder.h"

#include <functional>
#include <memory>
#include <string>

namespace vh::engine
{
class Engine;
}

namespace vh::app
{

// One run of the game: picks and locks the data folder, opens the window (or turns into a headless run when
// there is none), sets up the engine and its systems, loads the first scene and drives the frame loop until
// the time is up, a script or the demo ends, or the player quits.
class Application
{
public:
    explicit Application(Options options);
    ~Application();

    // The exit status: 0, 1 for a failure at start, 2 for bad content, 3 when another game holds the data
    // folder, or the status `quit` asked for.
    int Run();

    // Drives the game frame by frame (a script, the demo player); returns false once it has finished.
    using Driver = std::function<bool(engine::Engine&)>;

private:
    // Everything before the engine; -1 to go on, else the exit status.
    int Prepare();
    int UseDataFolder(const std::string& root);
    void PlayWithoutWindow(const std::string& why);
    bool ScriptOrConsoleDrives() const;
    bool DemoNeedsTemporaryFolder() const;
    bool Setup();
    int RunHeadless();
    bool ShouldStop(double playedSeconds) const;
    void Shutdown();

    Options m_Options;
    bool m_DemoAsked = false;
    TemporaryDataFolder m_TemporaryFolder;
    DataFolderLock m_Lock;
    std::string m_LockWarning;
    bool m_Started = false;
    std::unique_ptr<engine::Engine> m_Engine;
    Driver m_Driver;
};

} // namespace vh::app
