// The building kit on one core, among the island's 10,000 statics: 500 foundations placed one by one through
// the builder (the ghost's pose, its checks and the placement), the ghost's frame among them, 500 parts
// re-created from the storage text as a restart does, and the storage's write at a save, changed and
// unchanged (the unchanged one is compared, not written). The feed and the inventory are in the scene, as in
// the game, so their look-ups are cached.

#include "building/BuildingComponents.h"
#include "building/CustomBuildingMenu.h"
#include "core/CoreComponents.h"
#include "core/MessageFeed.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderComponents.h"
#include "items/inventory/InventoryController.h"
#include "items/ui/GUIController.h"
#include "persistence/GameStores.h"
#include "persistence/SaveStore.h"
#include "platform/buildkit/BuildManager.h"
#include "platform/buildkit/BuildStorage.h"
#include "platform/buildkit/Builder.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "support/StaticIsland.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <random>

namespace
{

using namespace vh;
// The number of parts PlaceAll aims for; it also limits the search to four times as many cells.
constexpr int kParts = 500;

// The game's feed stands here: the costs push their lines to it.
class QuietFeed : public MessageFeed
{
public:
    // Reports success while dropping the line, so callers carry on as if it had been shown.
    bool PushMessage(std::string_view, const engine::Color&, float) override { return true; }
};

// A whole scene for one bench: ground, feed, inventory, build manager with its storage, an eye and
// a builder. The constructor opens the global in-memory stores and the destructor closes them, so
// only one Site may live at a time.
struct Site
{
    Site()
    {
        engine::Content::SetDirectory(VH_CONTENT_DIR);
        engine::Log::SetPrintLevel(engine::LogLevel::Error);
        engine::Layers::Load();
        RegisterCoreComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        RegisterBuildingComponents();
        GameStores::UseMemory();
        engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
        engine.MakeCurrent();
        engine::Scene& scene = engine.ActiveScene();
        // A fixed seed, so each Site hands the island the same random sequence and the runs stay
        // comparable.
        std::mt19937 random(7);
        ground = bench::BuildStaticIsland(scene, random, 2000.f);
        // Looks the layer up by name, so it has to come after Layers::Load.
        ground->GetGameObject().SetLayer(engine::Layers::NameToLayer("Terrain"));
        // As in the game scene, the feed and the player's inventory are there to be found (and cached).
        scene.CreateObject("Feed")->AddComponent<QuietFeed>();
        scene.CreateObject("Inventory")->AddComponent<InventoryController>();
        scene.CreateObject("GUI")->AddComponent<GUIController>();
        scene.CreateObject("Circular Menu")->AddComponent<CustomBuildingMenu>();
        engine::GameObject* m = scene.CreateObject("Build Manager");
        manager = m->AddComponent<platform::BuildManager>();
        manager->m_Parts = {"Foundation", "Wall", "Floor"};
        storage = m->AddComponent<platform::BuildStorage>();
        eye = scene.CreateObject("Eye");
        builder = scene.CreateObject("Builder")->AddComponent<platform::Builder>();
        builder->m_Eye = engine::Ref<engine::GameObject>(eye);
        // The benches drive the builder through PlacePrefab and Refresh themselves, not through
        // engine frames.
        builder->m_RunsItsOwnUpdate = false;
        // One frame runs before the scene is used, so what the new objects do in their first step
        // stays out of the timings.
        engine.Step(1.f / 60.f);
    }
    // A destructor's body runs before the members are destroyed, so the stores close while the
    // engine and its scene still exist.
    ~Site() { GameStores::Close(); }

    // Puts the eye 4 above the ground at (x, z) and 3 back along z, then turns it to that ground
    // point. With the ground at height 10 under (0, 0), the eye stands at (0, 14, -3) and looks
    // down at (0, 10, 0).
    void AimAt(float x, float z)
    {
        const float y = ground->SampleHeight({x, 0.f, z});
        eye->GetTransform().SetPosition({x, y + 4.f, z - 3.f});
        eye->GetTransform().LookAt({x, y, z});
    }

    // Foundations on a grid near the origin; a cell a static stands in is denied and skipped.
    int PlaceAll(int& attempts)
    {
        builder->ChangeMode(platform::BuildMode::Placement);
        builder->SelectPrefab("Foundation");
        int placed = 0;
        // Ends at 500 parts or after 2,000 cells, whichever comes first, so the result can be
        // lower than kParts when many cells are refused.
        for (int cell = 0; placed < kParts && cell < 4 * kParts; ++cell)
        {
            // Cells lie 3.5 apart in rows of 40, starting at (-70, -70). Integer division gives
            // the row: cell 41 is column 1 of row 1, at (-66.5, -66.5).
            AimAt(float(cell % 40) * 3.5f - 70.f, float(cell / 40) * 3.5f - 70.f);
            ++attempts;
            // Adds 1 only when a part came back, whereas attempts also counts the refused cells.
            placed += builder->PlacePrefab() != nullptr;
        }
        return placed;
    }

    // Site doesn't delete what the pointers below refer to; they point into this engine's scene
    // and must not be used once it is gone.
    engine::Engine engine;
    platform::BuildManager* manager = nullptr;
    platform::BuildStorage* storage = nullptr;
    platform::Builder* builder = nullptr;
    engine::GameObject* eye = nullptr;
    engine::TerrainCollider* ground = nullptr;
};

// Each iteration gets a new Site, because PlaceAll walks the same cells every time and would meet
// the parts of the round before. Building and destroying the Site happen with the timer paused.
void BM_PlaceFiveHundredOneByOne(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto site = std::make_unique<Site>();
        int attempts = 0;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const int placed = site->PlaceAll(attempts);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.counters["placed"] = placed;
        // Divides by attempts, refused cells included: 1,000 ms over 800 attempts gives 1.25 ms.
        // The max keeps the divisor from being zero.
        state.counters["ms_per_placement"] = ms / std::max(attempts, 1);
        state.PauseTiming();
        site.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlaceFiveHundredOneByOne)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GhostFrameAmongFiveHundred(benchmark::State& state)
{
    Site site;
    int attempts = 0;
    site.PlaceAll(attempts);
    site.builder->ChangeMode(platform::BuildMode::Placement);
    site.builder->SelectPrefab("Wall");
    site.AimAt(0.f, 0.f);
    int frame = 0;
    for (auto _ : state)
    {
        // Moves the aim each frame over a 20 by 20 grid that repeats after 400 frames, so the
        // ghost isn't refreshed on one spot. Frame 21 is column 1 of row 1, at (-31.5, -31.5).
        site.AimAt(float(frame % 20) * 3.5f - 35.f, float((frame / 20) % 20) * 3.5f - 35.f);
        ++frame;
        site.builder->Refresh();
        benchmark::DoNotOptimize(site.builder->PreviewAllowed());
    }
}
BENCHMARK(BM_GhostFrameAmongFiveHundred)->Unit(benchmark::kMicrosecond);

void BM_RestoreFiveHundred(benchmark::State& state)
{
    // Declared outside the block so the text outlives the Site that wrote it. That Site has to be
    // gone before the loop makes others, since they share the global stores.
    platform::MemoryKeyValueStore text;
    {
        Site site;
        int attempts = 0;
        site.PlaceAll(attempts);
        site.storage->Write(text);
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        auto site = std::make_unique<Site>();
        state.ResumeTiming();
        // Only the read is timed; it goes into a Site without parts each round, so the work
        // doesn't grow with the iterations.
        benchmark::DoNotOptimize(site->storage->Read(text));
        state.PauseTiming();
        state.counters["parts"] = double(site->manager->LiveParts().size());
        site.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RestoreFiveHundred)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteStorage(benchmark::State& state)
{
    const bool changed = state.range(0) != 0;
    Site site;
    int attempts = 0;
    site.PlaceAll(attempts);
    // A first write before the loop, so that the unchanged case has earlier text to be compared
    // with from its first round.
    site.storage->Write(SaveStore::Get());
    // Calling front needs at least one live part, so PlaceAll has to have succeeded somewhere.
    platform::BuildPart* first = site.manager->LiveParts().front();
    float y = 0.f;
    for (auto _ : state)
    {
        // The step itself grows by 0.001 a round and is added to the current height: 0.001, then
        // 0.002, so the part is 0.003 up after two rounds. Its position thus differs from the one
        // last written.
        if (changed)
            first->GetTransform().SetPosition(first->GetTransform().Position() +
                                              engine::Vector3(0.f, (y += 1e-3f), 0.f));
        benchmark::DoNotOptimize(site.storage->Write(SaveStore::Get()));
    }
    state.counters["bytes"] = double(SaveStore::Get().GetString("BuildingStorage").size());
}
BENCHMARK(BM_WriteStorage)->Arg(1)->Arg(0)->ArgNames({"changed"})->Unit(benchmark::kMillisecond);

} // namespace
