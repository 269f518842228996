/*
 * Times the navigation mesh and the wolves on a headless island: baking, loading from the cache,
 * path queries, and frames with and without a pack. Each bench builds its own NewMap, and the maps
 * share one cache folder that lasts until the process ends. The path and wolf benches also time
 * single queries or frames themselves and reduce them to counters through Percentile, because the
 * benchmark's own clock covers a whole batch.
 */
#include "core/AIEventHandler.h"
#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiPainter.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/inventory/InventoryController.h"
#include "persistence/GameStores.h"
#include "platform/minimap/MinimapSystem.h"
#include "platform/scenes/SceneLoader.h"
#include "support/HeadlessIsland.h"
#include "world/LootContainerOpener.h"
#include "world/LootObject.h"
#include "world/MineableStone.h"
#include "world/TreeManager.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace vh;

namespace
{

constexpr float kFrame = 1.f / 60.f;

// One cache folder for the whole run: the first map bakes, the others load.
const std::string& CacheRoot()
{
    struct Folder
    {
        std::string path;
        Folder()
        {
            // mkdtemp writes the final name into its argument, so the pattern is a local array and
            // not a pointer to a literal.
            char pattern[] = "/tmp/vh-creatures-bench-XXXXXX";
            const char* made = ::mkdtemp(pattern);
            // An empty path marks a failed mkdtemp, and the destructor then removes nothing.
            path = made ? made : "";
        }
        ~Folder()
        {
            std::error_code ec;
            if (!path.empty())
                std::filesystem::remove_all(path, ec);
        }
    };
    // Made on the first call and destroyed at normal process exit, so later maps find what earlier
    // ones cached.
    static const Folder folder;
    return folder.path;
}

struct NewMap : bench::HeadlessIsland
{
    NewMap() : HeadlessIsland(CacheRoot()) {}
};

// Takes the first surface in the system's list; front needs a list that isn't empty, so the map
// must have registered one by now.
engine::NavMeshSurface& Surface(NewMap& map)
{
    engine::NavMeshSurface* surface = engine::NavigationSystem::Of(map.engine)->Surfaces().front();
    return *surface;
}

// Takes the values by copy because it sorts them. The index is share times count, cut to a whole
// number and capped at the last element: of 10 values, 0.5 picks index 5 and 0.99 picks index 9.
// An empty list gives 0.
double Percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * double(values.size())))];
}

// The island with its static colliders baked on one core (no cache).
void BM_BakeIslandOneCore(benchmark::State& state)
{
    NewMap map;
    engine::NavMeshSurface& surface = Surface(map);
    // Both settings go in before Bake; with the cache left on, a stored mesh could be loaded and
    // the time would not be that of a bake.
    surface.m_UseCache = false;
    surface.m_Threads = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(surface.Bake());
    state.counters["tiles"] = surface.Mesh()->TileCount();
    state.counters["MB"] = double(surface.Mesh()->DataBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BakeIslandOneCore)->Unit(benchmark::kMillisecond)->Iterations(1);

// Loading the island's mesh from the cache, with the key's hash of every input.
void BM_LoadIslandFromCache(benchmark::State& state)
{
    NewMap map;
    engine::NavMeshSurface& surface = Surface(map);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(surface.Bake());
        // A round that didn't load from the cache would report the time of a bake, so it turns the
        // bench into an error.
        if (!surface.LoadedFromCache())
            state.SkipWithError("the cache was not used");
    }
}
BENCHMARK(BM_LoadIslandFromCache)->Unit(benchmark::kMillisecond)->Iterations(5);

// 1,000 path queries between random points on land 20 to 500 m apart, 10 % of them to goals that cannot be
// reached (partial paths), with the mesh's node pool; the figure is the p99 of single queries.
void BM_PathQueries(benchmark::State& state)
{
    NewMap map;
    engine::NavMeshSurface& surface = Surface(map);
    // The queries are told apart with a large pool, then timed with the one under test.
    surface.m_NodePool = 8192;
    surface.Bake();
    const engine::NavMesh* classifier = surface.Mesh();
    const engine::NavMesh& mesh = *classifier;
    // Seeded after the first bake, so each pool size draws the same points and is timed on
    // comparable queries.
    engine::Random::Seed(7);
    std::vector<std::pair<engine::Vector3, engine::Vector3>> reachable, unreachable;
    auto onLand = [&](engine::Vector3& at) {
        for (int tries = 0; tries < 50; ++tries)
        {
            const engine::Vector3 p(engine::Random::Range(-900.f, 900.f), 150.f, engine::Random::Range(-900.f, 900.f));
            engine::NavMeshHit hit;
            // The search box is narrow sideways and tall, so a hit stays near the drawn x and z
            // while the ground's height can differ widely from 150. A miss draws again, up to 50
            // times.
            if (mesh.Nearest(p, engine::Vector3(2.f, 150.f, 2.f), hit))
            {
                at = hit.position;
                return true;
            }
        }
        return false;
    };
    // Goes on until both groups are full or 200,000 pairs have been drawn. The groups can end up
    // short, which is why the counters report their real sizes.
    for (int guard = 0; guard < 200000 && (reachable.size() < 900 || unreachable.size() < 100); ++guard)
    {
        engine::Vector3 a, b;
        if (!onLand(a) || !onLand(b))
            continue;
        // The distance leaves out height: points 300 apart in x and 400 in z are 500 apart and
        // still just accepted.
        const float d = glm::length(engine::Vector3(a.x - b.x, 0.f, a.z - b.z));
        if (d < 20.f || d > 500.f)
            continue;
        engine::NavMeshPath path;
        mesh.CalculatePath(a, b, path);
        // Once a group is full, further paths of its kind match neither branch and are dropped,
        // which holds the mix to at most 900 and 100.
        if (path.status == engine::NavMeshPathStatus::Complete && reachable.size() < 900)
            reachable.emplace_back(a, b);
        else if (path.status == engine::NavMeshPathStatus::Partial && unreachable.size() < 100)
            unreachable.emplace_back(a, b);
    }
    std::vector<std::pair<engine::Vector3, engine::Vector3>> queries = reachable;
    queries.insert(queries.end(), unreachable.begin(), unreachable.end());
    // Bakes again with the pool size under test and then takes the mesh from the surface anew, so
    // the timed queries don't run on the large pool used for sorting them.
    surface.m_NodePool = static_cast<int>(state.range(0));
    surface.Bake();
    const engine::NavMesh& timed = *surface.Mesh();
    std::vector<double> times;
    int partial = 0;
    // One iteration runs the whole list, and the samples of all iterations are pooled: 1,000
    // queries over 3 iterations give 3,000 times.
    for (auto _ : state)
        for (const auto& [a, b] : queries)
        {
            const auto start = std::chrono::steady_clock::now();
            engine::NavMeshPath path;
            benchmark::DoNotOptimize(timed.CalculatePath(a, b, path));
            // Counts results that aren't complete over all iterations, hence the division at the
            // end. A figure above the unreachable count points to paths that the large pool
            // completed and this one didn't.
            partial += path.status != engine::NavMeshPathStatus::Complete;
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    state.counters["queries"] = double(queries.size());
    state.counters["unreachable"] = double(unreachable.size());
    state.counters["p50_ms"] = Percentile(times, 0.5);
    state.counters["p99_ms"] = Percentile(times, 0.99);
    state.counters["node_pool"] = timed.NodePool();
    state.counters["partial_per_run"] = double(partial) / double(state.iterations());
}
BENCHMARK(BM_PathQueries)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->Iterations(3);

// Frames of the island with `count` wolves around the player, chasing it (Arg 1) or switched off (Arg 0); the
// figures are the frame's median and p99 less those of the same island without them.
void BM_HundredWolves(benchmark::State& state)
{
    const bool chasing = state.range(0) == 1;
    NewMap map;
    PlayerEventHandler* player = GameController::Instance()->LocalPlayer();
    const engine::Vector3 centre = player->GetTransform().Position();
    auto frames = [&](int count) {
        std::vector<double> times;
        for (int i = 0; i < count; ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            map.engine.Step(kFrame);
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        return times;
    };
    // The baseline has to be measured before any wolf is created, on the same map that gets them
    // afterwards.
    const std::vector<double> before = frames(300);
    std::vector<engine::GameObject*> wolves;
    engine::NavMesh& mesh = *Surface(map).Mesh();
    for (int i = 0; i < 1000 && wolves.size() < 100; ++i)
    {
        // Spreads the wolves over nine rings, 15 to 55 from the player, turning 0.37 radians each
        // time: i = 10 gives an angle of 3.7 and a radius of 20.
        const float angle = float(i) * 0.37f;
        const float radius = 15.f + float(i % 9) * 5.f;
        engine::NavMeshHit hit;
        const engine::Vector3 want = centre + engine::Vector3(std::cos(angle) * radius, 0.f, std::sin(angle) * radius);
        // Spots with no mesh nearby are skipped, so up to 1,000 are tried for 100 wolves; the
        // counter shows how many were placed.
        if (!mesh.Nearest(want, engine::Vector3(6.f, 30.f, 6.f), hit))
            continue;
        engine::GameObject* wolf =
            engine::ContentLoader::Instantiate(map.Scene(), "Wolf_AI", hit.position, engine::Math::Identity());
        // Switched-off wolves still exist in the scene, so that case measures what their mere
        // presence costs.
        if (!chasing)
            wolf->SetActive(false);
        wolves.push_back(wolf);
    }
    // Runs the map on before measuring, to keep the wolves' first moments out of the samples.
    map.Play(1.f);
    std::vector<double> with;
    // Each iteration replaces the samples, so the counters describe the last 600 frames.
    for (auto _ : state)
        with = frames(600);
    int chasers = 0;
    // The logical or yields 0 or 1, so a wolf that both chases and attacks counts once.
    for (engine::GameObject* w : wolves)
        chasers +=
            w->GetComponent<AIEventHandler>()->Chase.Active() || w->GetComponent<AIEventHandler>()->Attack.Active();
    state.counters["wolves"] = double(wolves.size());
    state.counters["chasing_or_biting"] = chasers;
    // A difference of two percentiles, not a percentile of differences: a median of 5 ms with
    // wolves and 3 ms before gives 2 ms. Noise can make it negative.
    state.counters["median_extra_ms"] = Percentile(with, 0.5) - Percentile(before, 0.5);
    state.counters["p99_extra_ms"] = Percentile(with, 0.99) - Percentile(before, 0.99);
    state.counters["median_ms"] = Percentile(with, 0.5);
}
BENCHMARK(BM_HundredWolves)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
