/*
 * Carries one run of the game from its options to its exit status. Run goes through Prepare,
 * Setup, a headless or windowed loop and Shutdown, and Shutdown follows even when an earlier step
 * failed. Prepare and UseDataFolder return a negative number to go on; zero or more is the status
 * to exit with. Prepare may rewrite m_Options into a headless demo, so the later steps act on the
 * options as it left them. Both loops ask ShouldStop, which gathers signals, quit requests, bad
 * content and the time limit.
 */
#include "Application.h"

#include "GameComponents.h"
#include "GameWindow.h"
#include "Registration.h"
#include "RenderScaleSetting.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SystemInfo.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "persistence/GameStores.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vh::app
{
namespace
{
// The signal handler does no more than set this flag; ShouldStop reads it between frames, so
// saving and tidying up happen in normal code.
std::atomic<bool> g_StopSignal{false};

void OnSignal(int) { g_StopSignal = true; }

// Headless time is counted in steps, not by the clock: a limit of 2 seconds takes 120 steps,
// however fast they run.
constexpr float kHeadlessStep = 1.f / 60.f;
constexpr int kStatusFolderInUse = 3;

// Finds out before a whole run whether the screenshot can be written there, leaving no file behind.
bool CanWrite(const std::string& path, std::string& error)
{
    // Asked before the open, because O_CREAT makes the file and the answer would then be yes every
    // time.
    const bool existed = ::access(path.c_str(), F_OK) == 0;
    // Without O_TRUNC an existing picture keeps its content through this test.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        error = std::strerror(errno);
        return false;
    }
    ::close(fd);
    if (!existed)
        ::unlink(path.c_str());
    return true;
}
} // namespace

// m_DemoAsked reads m_Options, not the moved-from parameter, which relies on m_Options being
// declared first. It remembers the request, since PlayWithoutWindow may switch the demo on later.
Application::Application(Options options) : m_Options(std::move(options)), m_DemoAsked(m_Options.demo) {}

// Defined here, where Engine is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
Application::~Application() = default;

bool Application::ScriptOrConsoleDrives() const { return !m_Options.scriptFile.empty() || m_Options.console; }

bool Application::DemoNeedsTemporaryFolder() const
{
    // The demo and the bench walk the player and autosave: they play on a data folder only when it is named.
    if (m_Options.bench)
        return m_Options.dataDir.empty();
    // A demo asked for with a named folder plays there. A demo that merely replaces a missing
    // window gets a temporary folder even if one was named.
    return m_Options.demo && !ScriptOrConsoleDrives() && !(m_DemoAsked && !m_Options.dataDir.empty());
}

int Application::UseDataFolder(const std::string& root)
{
    using namespace engine;
    // When the run moves to a temporary folder, this frees the player's folder, which may have
    // been locked before the window failed to open.
    m_Lock.Release();
    if (root.empty())
        Paths::UseDefaults();
    else
        Paths::UseRoot(root);
    if (!Paths::Ensure())
        return 1;
    std::string holder, error;
    switch (m_Lock.Take(Paths::DataDir(), holder, error))
    {
    case DataFolderLock::Result::Held:
        return -1;
    case DataFolderLock::Result::NotLockable:
        // Kept for Setup, since the log file isn't set yet. A text here also tells Prepare that
        // the folder is settled although no lock is held.
        m_LockWarning = error + "; another game on the same folder would not be noticed";
        return -1;
    case DataFolderLock::Result::InUse:
    {
        const std::string who = holder.empty() ? "another vornhal" : "another vornhal (process " + holder + ")";
        std::fprintf(stderr,
                     "vornhal: the data folder '%s' is in use by %s; quit that one first, or pass "
                     "--data-dir DIR\n",
                     Paths::DataDir().c_str(), who.c_str());
        return kStatusFolderInUse;
    }
    case DataFolderLock::Result::Failed:
        std::fprintf(stderr, "vornhal: %s\n", error.c_str());
        return 1;
    }
    return 1;
}

void Application::PlayWithoutWindow(const std::string& why)
{
    m_Options.headless = true;
    if (ScriptOrConsoleDrives())
    {
        std::printf("vornhal: %s; running headless instead\n", why.c_str());
    }
    else
    {
        // Set before the question below, whose answer depends on it.
        m_Options.demo = true;
        if (DemoNeedsTemporaryFolder())
            std::printf("vornhal: %s; running the headless demo instead, in a temporary folder removed at "
                        "exit (no save is touched)\n",
                        why.c_str());
        else
            std::printf("vornhal: %s; running the headless demo instead, saving in '%s'\n", why.c_str(),
                        m_Options.dataDir.c_str());
    }
    std::fflush(stdout);
}

int Application::Prepare()
{
    if (!m_Options.screenshotFile.empty())
    {
        std::string error;
        if (!CanWrite(m_Options.screenshotFile, error))
        {
            std::fprintf(stderr, "vornhal: can't write the screenshot '%s': %s\n", m_Options.screenshotFile.c_str(),
                         error.c_str());
            return 1;
        }
    }
    const bool wantsWindow = !m_Options.headless;
    // Stays empty while a window is open, still possible or not wanted; otherwise it holds the
    // reason, and the steps below branch on it.
    std::string noWindow;
    if (wantsWindow && !GameWindow::HasDisplay())
        noWindow = "no display found";
    // The player's folder is locked before a window shows, so a second game stops before it appears.
    if (noWindow.empty() && !DemoNeedsTemporaryFolder())
        if (const int status = UseDataFolder(m_Options.dataDir); status >= 0)
            return status;
    if (wantsWindow && noWindow.empty() && !GameWindow::Open(m_Options))
        noWindow = GameWindow::Failure();
    if (!noWindow.empty())
    {
        if (!m_Options.screenshotFile.empty())
        {
            std::fprintf(stderr, "vornhal: %s; the screenshot '%s' needs a window and was not written\n",
                         noWindow.c_str(), m_Options.screenshotFile.c_str());
            return 1;
        }
        // --bench measures what it can without a window itself.
        if (!m_Options.bench)
            PlayWithoutWindow(noWindow);
    }
    // Asked a second time because PlayWithoutWindow may have switched the demo on since the first.
    if (DemoNeedsTemporaryFolder())
    {
        std::string error;
        if (!m_TemporaryFolder.Create(error))
        {
            std::fprintf(stderr, "vornhal: the %s needs a temporary folder: %s\n", m_Options.bench ? "bench" : "demo",
                         error.c_str());
            return 1;
        }
        // A demo that replaces the window has already announced its folder in PlayWithoutWindow.
        if (noWindow.empty() || m_Options.bench)
            std::printf("vornhal: the %s plays in a temporary folder removed at exit (--data-dir DIR keeps "
                        "what it saves)\n",
                        m_Options.bench ? "bench" : "demo");
        std::fflush(stdout);
        return UseDataFolder(m_TemporaryFolder.Path());
    }
    // Reached with no folder taken when there is no display but a script, the console or a named
    // folder rules out the temporary one. The warning is tested too, so that a folder without
    // locks isn't taken twice.
    if (!m_Lock.Held() && m_LockWarning.empty())
        return UseDataFolder(m_Options.dataDir);
    return -1;
}

bool Application::Setup()
{
    using namespace engine;
    // The paths come from the folder Prepare chose, so Setup must not run before it.
    Log::SetFile(Paths::StateDir() + "/vornhal.log");
    if (!m_LockWarning.empty())
        Log::Warning(m_LockWarning);
    GameStores::OpenFiles();
    LogLevel level = LogLevel::Info;
    Log::ParseLevel(m_Options.logLevel, level);
    Log::SetPrintLevel(level);
    // With no seed given the clock supplies one, so only a given seed repeats the same random
    // sequence.
    Random::Seed(m_Options.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())));

    SystemInfo::SetLanguageOverride(m_Options.deviceLanguage);
    RegisterGameComponents();
    Layers::Load();
    RenderScaleSetting::Install();

    m_Engine = std::make_unique<Engine>();
    auto* input = m_Engine->AddSystem(std::make_unique<InputSystem>());
    // Headless runs read the bindings too: the controls page lists them and the console rebinds them.
    InputBindings bindings;
    bindings.Load();
    input->SetDefaultBindings(std::move(bindings));
    AddGameSystems(*m_Engine, m_Options);
    // Set before the first LoadSceneNow below, so that scene can be built from content too.
    m_Engine->Scenes().SetDefaultBuilder(
        [](Scene& scene, const std::string& name) { return ContentLoader::BuildScene(scene, name); });

    if (!m_Engine->Scenes().LoadSceneNow(m_Options.scene))
    {
        std::fprintf(stderr, "vornhal: couldn't load the scene '%s' (see the log above)\n", m_Options.scene.c_str());
        return false;
    }
    m_Driver = MakeDriver(*m_Engine, m_Options);
    // Set only once the first scene has loaded; Shutdown saves nothing without it.
    m_Started = true;
    return true;
}

bool Application::ShouldStop(double playedSeconds) const
{
    if (g_StopSignal || m_Engine->QuitRequested() || m_Engine->ContentFailed())
        return true;
    // The small slack absorbs rounding in the summed steps. With no limit set this is false, and a
    // caller passing 0 isn't stopped by a positive limit.
    return m_Options.seconds && playedSeconds + 1e-9 >= *m_Options.seconds;
}

int Application::RunHeadless()
{
    double played = 0.0;
    // Separate from m_Driver: a finished driver isn't called again, while the engine steps on
    // until a given time limit.
    bool driving = static_cast<bool>(m_Driver);
    while (!ShouldStop(played))
    {
        m_Engine->Step(kHeadlessStep);
        played += kHeadlessStep;
        if (driving && !m_Driver(*m_Engine))
        {
            driving = false;
            // A script or the demo decides the length of a run unless --seconds was given.
            if (!m_Options.seconds)
                break;
        }
        // A demo without a driver or a time limit ends after one step; without the demo such a run
        // lasts until a signal, a quit or bad content.
        if (!driving && !m_Driver && !m_Options.seconds && m_Options.demo)
            break;
    }
    if (m_Engine->ContentFailed())
    {
        std::fprintf(stderr, "vornhal: stopped because of bad content (see the log above)\n");
        return 2;
    }
    return m_Engine->QuitStatus();
}

void Application::Shutdown()
{
    // Quitting saves, as leaving the game does; a run that never started has nothing to save, and a game stopped
    // by bad content is half built: saving it would write that half over the player's save.
    if (m_Engine && m_Started && !m_Engine->ContentFailed())
        m_Engine->NotifyApplicationQuit();
    // The engine goes while the stores and the log are still open, and the lock is released after
    // all three, so another game can't enter the folder early.
    m_Engine.reset();
    // Prepare or an early failure may end the run before the stores were opened.
    if (GameStores::IsOpen())
        GameStores::Close();
    engine::Log::SetFile("");
    m_Lock.Release();
    m_TemporaryFolder.Remove();
}

int Application::Run()
{
    // Installed before Prepare, so a signal during start is remembered and the headless loop ends
    // before its first step.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // A reader of our output that went away (`vornhal | head`) ends the run as a quit does: saved, tidied up.
    std::signal(SIGPIPE, OnSignal);
    int status = Prepare();
    if (status < 0)
    {
        if (!Setup())
            status = 1;
        else
        {
            status = m_Options.headless ? RunHeadless()
                                        : RunWindowed(*m_Engine, m_Options, m_Driver,
                                                      [this](double played) { return ShouldStop(played); });
            // Bad content turns a 0 into 2, but a status that already reports something else is
            // kept.
            if (m_Engine->ContentFailed() && status == 0)
                status = 2;
        }
    }
    Shutdown();
    return status;
}

} // namespace vh::app
