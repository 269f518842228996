#include "Application.h"

#include "Registration.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "persistence/GameStores.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>

namespace vh::app
{
namespace
{
std::atomic<bool> g_StopSignal{false};

void OnSignal(int) { g_StopSignal = true; }

constexpr float kHeadlessStep = 1.f / 60.f;
} // namespace

Application::Application(Options options) : m_Options(std::move(options)) {}

Application::~Application() = default;

bool Application::Setup()
{
    using namespace engine;
    if (!m_Options.dataDir.empty())
        Paths::UseRoot(m_Options.dataDir);
    if (!Paths::Ensure())
        return false;
    Log::SetFile(Paths::StateDir() + "/vornhal.log");
    GameStores::OpenFiles();
    LogLevel level = LogLevel::Info;
    Log::ParseLevel(m_Options.logLevel, level);
    Log::SetPrintLevel(level);
    Random::Seed(m_Options.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())));

    RegisterAllComponents();
    Layers::Load();

    m_Engine = std::make_unique<Engine>();
    m_Engine->AddSystem(std::make_unique<InputSystem>());
    AddGameSystems(*m_Engine, m_Options);
    m_Engine->Scenes().SetDefaultBuilder(
        [](Scene& scene, const std::string& name) { return ContentLoader::BuildScene(scene, name); });

    if (!m_Engine->Scenes().LoadSceneNow(m_Options.scene))
    {
        std::fprintf(stderr, "vornhal: couldn't load the scene '%s' (see the log above)\n", m_Options.scene.c_str());
        return false;
    }
    m_Driver = MakeDriver(*m_Engine, m_Options);
    return true;
}

bool Application::ShouldStop(double playedSeconds) const
{
    if (g_StopSignal || m_Engine->QuitRequested() || m_Engine->ContentFailed())
        return true;
    return m_Options.seconds && playedSeconds + 1e-9 >= *m_Options.seconds;
}

int Application::RunHeadless()
{
    double played = 0.0;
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
    if (!m_Engine)
        return;
    // Quitting saves, as leaving the game does.
    m_Engine->NotifyApplicationQuit();
    m_Engine.reset();
    GameStores::Close();
}

int Application::Run()
{
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (!Setup())
        return 1;
    int status = 0;
    if (m_Options.headless)
        status = RunHeadless();
    else
        status = RunWindowed(*m_Engine, m_Options, m_Driver, [this](double played) { return ShouldStop(played); });
    if (m_Engine->ContentFailed() && status == 0)
        status = 2;
    Shutdown();
    engine::Log::SetFile("");
    return status;
}

} // namespace vh::app
