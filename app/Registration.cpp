#include "Registration.h"

#include "core/CoreComponents.h"
#include "items/ItemDatabaseCache.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <cstdio>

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
    (void)engine;
    if (!options.scriptFile.empty())
        engine::Log::Warning("Scripts need the game console, which this build does not have yet");
    return {};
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
