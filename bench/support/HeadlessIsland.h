#pragma once

#include "GameComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiPainter.h"
#include "items/ItemHolder.h"
#include "items/inventory/InventoryController.h"
#include "persistence/GameStores.h"
#include "platform/minimap/MinimapSystem.h"
#include "platform/scenes/SceneLoader.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace vh::bench
{

// "NewMap" as the headless game plays it (the content folder of the run: VH_CONTENT_DIR, else the source's), on
// memory stores, a little past the feed's first two seconds. With a navigation cache folder the island also gets
// its navigation mesh, baked once into that folder and loaded by every later island of the run. VH_BENCH_LOG set
// prints the game's log.
struct HeadlessIsland
{
    static constexpr float kFrame = 1.f / 60.f;

    engine::Engine engine;
    std::unique_ptr<GameStores::MemoryStores> stores;

    explicit HeadlessIsland(const std::string& navigationCache = {})
    {
        engine::Log::SetPrintToStdout(std::getenv("VH_BENCH_LOG") != nullptr);
        if (!navigationCache.empty())
            engine::Paths::UseRoot(navigationCache);
        engine::Random::Seed(1);
        app::RegisterGameComponents();
        stores = std::make_unique<GameStores::MemoryStores>(GameStores::UseMemory());
        // The systems of a headless run, as the program adds them.
        engine.AddSystem(std::make_unique<engine::InputSystem>());
        auto* render =
            engine.AddSystem(std::make_unique<engine::RenderSystem>(std::make_unique<engine::NullRenderer>()));
        engine::UiPainter::Install(*render);
        engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
        if (!navigationCache.empty())
            engine.AddSystem(std::make_unique<engine::NavigationSystem>());
        engine.AddSystem(std::make_unique<platform::MinimapSystem>());
        engine.AddSystem(engine::AudioSystem::CreateDefault(true));
        engine.AddSystem(std::make_unique<platform::SceneLoader>(engine));
        engine.Scenes().SetDefaultBuilder([](engine::Scene& scene, const std::string& name) {
            return engine::ContentLoader::BuildScene(scene, name);
        });
        if (!engine.Scenes().LoadSceneNow("NewMap"))
            std::abort();
        Play(2.5f);
    }
    ~HeadlessIsland() { GameStores::Close(); }
    HeadlessIsland(const HeadlessIsland&) = delete;
    HeadlessIsland& operator=(const HeadlessIsland&) = delete;

    void Play(float seconds)
    {
        for (float t = 0.f; t < seconds; t += kFrame)
            engine.Step(kFrame);
    }
    engine::Scene& Scene() { return engine.ActiveScene(); }
    InventoryController& Inventory() { return *InventoryController::Instance(); }
    void EmptyInventory()
    {
        for (const auto& holder : Inventory().InventoryHolders())
            holder->SetItem(nullptr);
    }
};

} // namespace vh::bench
