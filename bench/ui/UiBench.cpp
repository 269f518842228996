// The main menu's language switch and the way into the game.
//
// BM_TurkceYap_MainMenu: one switch of the real main menu to Turkish (and back, untimed), on memory stores:
// the label writes and the store writes, what the player waits for. BM_TurkceYap_MainMenu_SqliteFlushes: the
// same on SQLite files under $TMPDIR, with the switch's two settings flushes as a counter.
// BM_LoadNewMapThroughTheLoader: from the play button's LoadGame to the end of "NewMap"'s first frame, headless,
// through the scene loader; ten repetitions, the median is the figure.
// BM_ExtraMenuUpdate_EightAchievementsMet: one ExtraMenu::Update of the real game scene with all eight
// achievements met and signed in, after they were unlocked: what every frame of a finished game costs the
// menu; the counter is the platform store's writes during the timed frames (none is the goal).
// BM_TurkceYap_GameScreen: one switch of the real game screen to Turkish, on memory stores.

#include "core/CoreComponents.h"
#include "crafting/CraftingComponents.h"
#include "creatures/CreaturesComponents.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/core/SystemInfo.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiPainter.h"
#include "engine/touch/TouchComponents.h"
#include "engine/ui/UiComponents.h"
#include "equipment/EquipmentComponents.h"
#include "items/ItemDatabaseCache.h"
#include "items/ammo/AmmoComponents.h"
#include "items/icons/ItemIconPainters.h"
#include "items/inventory/InventoryComponents.h"
#include "items/ui/ItemsUiComponents.h"
#include "persistence/GameStores.h"
#include "persistence/PersistenceComponents.h"
#include "persistence/SettingsStore.h"
#include "platform/achievements/LocalAchievementService.h"
#include "platform/ads/LocalAdService.h"
#include "platform/minimap/MinimapComponents.h"
#include "platform/minimap/MinimapSystem.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/store/ForwardingKeyValueStore.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/PlatformStore.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "player/PlayerComponents.h"
#include "ui/feed/UiFeedComponents.h"
#include "ui/menus/ExtraMenu.h"
#include "ui/menus/Menu.h"
#include "ui/menus/UiMenusComponents.h"
#include "ui/scenes/LoadingScreen.h"
#include "ui/scenes/UiScenesComponents.h"
#include "ui/settings/UiSettingsComponents.h"
#include "world/WorldComponents.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

using namespace vh;

// Makes a new folder of its own for each call, under /tmp when TMPDIR is unset or empty. The
// result is empty if the folder can't be made.
std::string TempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vh-bench-ui-XXXXXX";
    // mkdtemp writes the chosen name over the six X's in place, so the string holds the real path
    // afterwards.
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

// The game's components and systems, as the program registers and adds them (without a window).
struct Game
{
    // Initialised before the constructor's body runs, which makes this folder the root of the
    // engine's paths.
    std::string folder = TempFolder();
    // Held by pointer so that it can be created after the component types are registered and
    // destroyed before the stores close.
    std::unique_ptr<engine::Engine> engine;

    // Sets the paths first, then registers the components, and creates the engine and its systems
    // last. The settings stores are left to the caller, who must open them before loading a scene:
    // in memory ahead of the Game, or on files after it, since those need its folder.
    Game()
    {
        engine::Log::SetPrintToStdout(false);
        engine::Paths::UseRoot(folder);
        engine::Paths::Ensure();
        RegisterCoreComponents();
        engine::RegisterUiComponents();
        engine::RegisterRenderComponents();
        RegisterWorldComponents();
        engine::RegisterTouchComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterAudioComponents();
        RegisterItemsUiComponents();
        RegisterInventoryComponents();
        RegisterAmmoComponents();
        RegisterPersistenceComponents();
        RegisterUiFeedComponents();
        RegisterUiMenusComponents();
        RegisterUiSettingsComponents();
        RegisterUiScenesComponents();
        RegisterPlayerComponents();
        RegisterCraftingComponents();
        engine::RegisterNavigationComponents();
        RegisterEquipmentComponents();
        RegisterCreaturesComponents();
        platform::RegisterMinimapComponents();
        ItemDatabaseCache::Install();
        RegisterItemIconPainters();
        engine::Layers::Load();
        engine = std::make_unique<engine::Engine>();
        engine->AddSystem(std::make_unique<engine::InputSystem>());
        auto* render =
            engine->AddSystem(std::make_unique<engine::RenderSystem>(std::make_unique<engine::NullRenderer>()));
        // The painter is given the render system itself, so that system has to be added first.
        engine::UiPainter::Install(*render);
        engine->AddSystem(std::make_unique<engine::PhysicsWorld>());
        // The null backend lets audio components run without a sound device.
        engine->AddSystem(std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>(), ""));
        engine->AddSystem(std::make_unique<platform::SceneLoader>(*engine));
        // Converted to the interface's pointer type first, so AddSystem is handed an AdService and
        // not the local class; the achievement service below is added the same way.
        engine->AddSystem(std::unique_ptr<platform::AdService>(std::make_unique<platform::LocalAdService>(*engine)));
        engine->AddSystem(std::unique_ptr<platform::AchievementService>(
            std::make_unique<platform::LocalAchievementService>(*engine)));
        engine->AddSystem(std::make_unique<platform::MinimapSystem>());
        // Lets scenes be loaded by name alone, as MainMenu() and GameScene() do; it must be set
        // before either is called.
        engine->Scenes().SetDefaultBuilder([](engine::Scene& scene, const std::string& name) {
            return engine::ContentLoader::BuildScene(scene, name);
        });
    }
    ~Game()
    {
        // The order matters: the engine goes first, while the stores are still open for whatever
        // its teardown touches, then the stores close, and only then is the folder that may hold
        // their files removed. With the error code, a failed removal doesn't throw out of the
        // destructor.
        engine.reset();
        GameStores::Close();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Loads the menu scene afresh and runs three frames, so that start-up work stays out of the
    // callers' timing. Null if the scene doesn't load or holds no Menu. The pointer belongs to the
    // active scene, so the next scene load makes it stale.
    Menu* MainMenu()
    {
        if (!engine->Scenes().LoadSceneNow("Main Menu"))
            return nullptr;
        for (int i = 0; i < 3; ++i)
            engine->Step(1.f / 60.f);
        return engine->ActiveScene().FindObjectOfType<Menu>(true);
    }

    // Works like MainMenu(), but also gives null when the engine reports failed content, so that a
    // partly built island is not measured.
    ExtraMenu* GameScene()
    {
        if (!engine->Scenes().LoadSceneNow("NewMap") || engine->ContentFailed())
            return nullptr;
        for (int i = 0; i < 3; ++i)
            engine->Step(1.f / 60.f);
        return ExtraMenu::Find(engine->ActiveScene());
    }
};

// A memory store that counts the writes it is asked for.
class CountingStore final : public platform::ForwardingKeyValueStore
{
public:
    platform::MemoryKeyValueStore memory{"counted"};
    // Counts calls, not changes: setting a key to the value it already has adds one too. Only the
    // three setters below count.
    int writes = 0;

    void SetInt(std::string_view key, int value) override { ++writes, memory.SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { ++writes, memory.SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override { ++writes, memory.SetString(key, value); }

protected:
    // Target() is const but has to hand out a store that can be written, hence the cast. This is
    // valid as long as the CountingStore itself isn't created const.
    platform::KeyValueStore& Target() const override { return const_cast<platform::MemoryKeyValueStore&>(memory); }
};

void BM_TurkceYap_MainMenu(benchmark::State& state)
{
    GameStores::UseMemory();
    // Set before the menu loads, so that the starting language doesn't depend on the machine and
    // the first timed switch is a real one.
    engine::SystemInfo::SetLanguageOverride("en");
    Game game;
    Menu* menu = game.MainMenu();
    if (!menu)
        return state.SkipWithError("the main menu did not load");
    for (auto _ : state)
    {
        menu->TurkceYap();
        state.PauseTiming();
        // Without the way back, each iteration after the first would switch from Turkish to
        // Turkish and measure a different case.
        menu->IngilizceYap();
        state.ResumeTiming();
    }
    // The number of labels the menu holds, to read the time against.
    state.counters["labels"] = static_cast<double>(menu->Labels().Entries().size());
}
BENCHMARK(BM_TurkceYap_MainMenu)->Unit(benchmark::kMicrosecond);

void BM_TurkceYap_MainMenu_SqliteFlushes(benchmark::State& state)
{
    engine::SystemInfo::SetLanguageOverride("en");
    Game game;
    // Opened after the Game because the files go into its folder, and before the menu loads so
    // that it starts on these stores.
    GameStores::OpenFiles(game.folder);
    Menu* menu = game.MainMenu();
    if (!menu)
        return state.SkipWithError("the main menu did not load");
    double flushSeconds = 0.0;
    for (auto _ : state)
    {
        menu->TurkceYap();
        state.PauseTiming();
        menu->IngilizceYap();
        // The switch's flushes alone: one with the language, one with nothing left to write.
        SettingsStore::Get().SetString("Language", "TURKISH");
        // The clock starts after SetString, so the figure holds the flushes without the store
        // write. The benchmark's own timer is paused here, so this extra work doesn't count
        // towards the switch.
        const auto start = std::chrono::steady_clock::now();
        SettingsStore::Get().Flush();
        SettingsStore::Get().Flush();
        flushSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The menu is already back in English, but the line above stored TURKISH directly.
        // Restoring and flushing ENGLISH makes the next timed switch change the stored value
        // again.
        SettingsStore::Get().SetString("Language", "ENGLISH");
        SettingsStore::Get().Flush();
        state.ResumeTiming();
    }
    // Mean per iteration, for both flushes together: 0.02 s over 10 iterations gives 2 ms.
    state.counters["two_flushes_ms"] = flushSeconds * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TurkceYap_MainMenu_SqliteFlushes)->Unit(benchmark::kMicrosecond);

void BM_LoadNewMapThroughTheLoader(benchmark::State& state)
{
    GameStores::UseMemory();
    engine::SystemInfo::SetLanguageOverride("en");
    Game game;
    for (auto _ : state)
    {
        // Each measurement starts from a newly loaded main menu; that load lies before the clock
        // starts and isn't counted.
        if (!game.MainMenu())
            return state.SkipWithError("the main menu did not load");
        engine::GameObject* play = game.engine->ActiveScene().Find("/Canvas/AnaEkran/PlayButton", true);
        // A missing button and a button without a LoadingScreen both end as null, so one check
        // covers them.
        LoadingScreen* loading = play ? play->GetComponent<LoadingScreen>() : nullptr;
        if (!loading)
            return state.SkipWithError("the main menu has no play button");
        const auto start = std::chrono::steady_clock::now();
        loading->LoadGame();
        // The frame of the request, then NewMap's first frame.
        game.engine->Step(1.f / 60.f);
        game.engine->Step(1.f / 60.f);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The time is accepted only if NewMap is active after exactly two steps. A load that
        // failed or needed more frames would otherwise pass as a fast one.
        if (game.engine->ActiveScene().Name() != "NewMap")
            return state.SkipWithError("NewMap did not load");
        state.SetIterationTime(seconds);
    }
}
// Manual time makes the reported figure the one given to SetIterationTime. Every repetition calls
// the function again, so each of the ten loads gets a new Game, and only the aggregates, the
// median among them, are printed.
BENCHMARK(BM_LoadNewMapThroughTheLoader)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_ExtraMenuUpdate_EightAchievementsMet(benchmark::State& state)
{
    GameStores::UseMemory();
    auto owned = std::make_unique<CountingStore>();
    // Ownership moves to PlatformStore on the next line; this plain pointer is kept to read the
    // count and must not be used after PlatformStore::Close().
    CountingStore* platformStore = owned.get();
    platform::PlatformStore::Use(std::move(owned));
    engine::SystemInfo::SetLanguageOverride("en");
    Game game;
    ExtraMenu* menu = game.GameScene();
    if (!menu)
        return state.SkipWithError("the game scene did not load");
    // Walks over pointers to members, setting each of the seven counters to 10. Together with
    // TimePassed below they make up the conditions of the eight achievements.
    for (int ExtraMenu::*counter :
         {&ExtraMenu::BoarCount, &ExtraMenu::DeerCount, &ExtraMenu::WolfCount, &ExtraMenu::BearCount,
          &ExtraMenu::CannibalCount, &ExtraMenu::MinerCount, &ExtraMenu::WoodCount})
        menu->*counter = 10;
    menu->TimePassed = 1200.f;
    // One whole frame lets the menu notice the met conditions and unlock them, so the unlocking
    // and its writes fall before the timed loop.
    game.engine->Step(1.f / 60.f);
    auto* service = platform::LocalAchievementService::Of(*game.engine);
    // Guards the premise of the benchmark: with an achievement still locked, the loop would time
    // another path through Update().
    for (const std::string& id : menu->AchievementIds())
        if (!service->IsUnlocked(id))
            return state.SkipWithError("an achievement was not unlocked");
    // Writes from loading and unlocking are taken off later: 12 here and 12 after the loop report
    // 0.
    const int writes = platformStore->writes;
    for (auto _ : state)
    {
        // Called directly instead of through Step(), so the rest of the frame stays out of the
        // figure. DoNotOptimize keeps the compiler from treating the menu's result as unused.
        menu->Update();
        benchmark::DoNotOptimize(menu->MenuCoins);
    }
    state.counters["platform_writes"] = static_cast<double>(platformStore->writes - writes);
    platform::PlatformStore::Close();
}
BENCHMARK(BM_ExtraMenuUpdate_EightAchievementsMet)->Unit(benchmark::kNanosecond);

void BM_TurkceYap_GameScreen(benchmark::State& state)
{
    GameStores::UseMemory();
    // The game screen is measured with this store in memory as well, so no disk access enters the
    // figure.
    platform::PlatformStore::UseMemory();
    engine::SystemInfo::SetLanguageOverride("en");
    Game game;
    ExtraMenu* menu = game.GameScene();
    if (!menu)
        return state.SkipWithError("the game scene did not load");
    for (auto _ : state)
    {
        menu->TurkceYap();
        state.PauseTiming();
        // Returns to English untimed, for the same reason as in the main menu's benchmark.
        menu->IngilizceYap();
        state.ResumeTiming();
    }
    state.counters["labels"] = static_cast<double>(menu->Labels().Entries().size());
    // Game's destructor closes only GameStores, so the platform store is closed here.
    platform::PlatformStore::Close();
}
BENCHMARK(BM_TurkceYap_GameScreen)->Unit(benchmark::kMicrosecond);

} // namespace
