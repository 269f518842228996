#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiPainter.h"
#include "items/ItemDatabase.h"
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

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace vh;

namespace
{

constexpr float kFrame = 1.f / 60.f;

struct NewMap : bench::HeadlessIsland
{
};

// One frame of the island with nothing happening.
void BM_IdleFrame(benchmark::State& state)
{
    NewMap map;
    for (auto _ : state)
        map.engine.Step(kFrame);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// One hatchet hit on a tree that never falls: damage, a weighted choice, logs into the inventory and a gather
// line in the feed. The inventory is emptied now and then, outside the timing.
void BM_HitWithLootAndLine(benchmark::State& state)
{
    NewMap map;
    MineableObject* tree = map.Scene().Find("terra")->GetComponent<TreeManager>()->TreeOf(0);
    tree->m_CurrentHealth = 1e30f;
    const std::vector<ToolPurpose> hatchet{ToolPurpose::CutWood};
    int hits = 0;
    for (auto _ : state)
    {
        tree->OnToolHit(hatchet, 15.f, 0.5f);
        if (++hits % 100 == 0)
        {
            state.PauseTiming();
            map.EmptyInventory();
            map.engine.Step(kFrame);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_HitWithLootAndLine)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Felling a tree. With `frame` 0, the hit alone: the count, the trunk made and dressed, the painted twin
// hidden. With `frame` 1, the frame after such a hit alone: the tree grid rebuilt without the hidden tree,
// the trunk's body entering physics (compare BM_IdleFrame). Each trunk is removed outside the timing, so that
// only one is ever falling.
void BM_FellTree(benchmark::State& state)
{
    const bool frame = state.range(0) == 1;
    NewMap map;
    TreeManager* manager = map.Scene().Find("terra")->GetComponent<TreeManager>();
    const std::vector<ToolPurpose> hatchet{ToolPurpose::CutWood};
    int next = 0;
    for (auto _ : state)
    {
        MineableObject* tree = nullptr;
        while (!tree)
            tree = manager->TreeOf(next++);
        engine::GameObject* trunk = nullptr;
        tree->DestroyedObjectCreated.AddListener([&trunk](engine::GameObject& t) { trunk = &t; });
        if (frame)
        {
            state.PauseTiming();
            tree->OnToolHit(hatchet, 1000.f, 0.5f);
            state.ResumeTiming();
            map.engine.Step(kFrame);
            state.PauseTiming();
        }
        else
        {
            tree->OnToolHit(hatchet, 1000.f, 0.5f);
            state.PauseTiming();
            map.engine.Step(kFrame);
        }
        if (trunk)
            map.engine.Destroy(trunk);
        map.engine.Step(kFrame);
        map.EmptyInventory();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FellTree)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(400);

// The frame in which 100 broken rocks come back together (their place checked for buildings and the player,
// their mesh and collider on again); frame_before_us is the frame before it, in which nothing comes back.
void BM_HundredRocksReturnInOneFrame(benchmark::State& state)
{
    NewMap map;
    std::vector<MineableStone*> rocks = map.Scene().FindObjectsOfType<MineableStone>();
    rocks.resize(100);
    const std::vector<ToolPurpose> pickaxe{ToolPurpose::BreakRocks};
    double before = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (MineableStone* rock : rocks)
            rock->OnToolHit(pickaxe, 1000.f, 0.5f);
        map.EmptyInventory();
        // Game time up to the frame before they are due, in long frames.
        while (rocks.front()->SecondsToRespawn() > 0.34f)
            map.engine.Step(1.f / 3.f);
        while (rocks.front()->SecondsToRespawn() > 2.f * kFrame)
            map.engine.Step(kFrame);
        // The frame before, in which nothing comes back, for comparison.
        const auto start = std::chrono::steady_clock::now();
        map.engine.Step(kFrame);
        before += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
        map.engine.Step(kFrame);
        if (rocks.front()->IsDestroyed())
            state.SkipWithError("the rocks did not come back in the measured frame");
    }
    state.counters["frame_before_us"] = before / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HundredRocksReturnInOneFrame)->Unit(benchmark::kMicrosecond)->Iterations(20);

// Taking all of a crate's eight full slots into an empty inventory.
void BM_LootAllOfEightSlots(benchmark::State& state)
{
    NewMap map;
    LootObject* crate = map.Scene().FindWithTag("Crate")->GetComponent<LootObject>();
    LootContainerOpener* opener = map.Scene().Singleton<LootContainerOpener>();
    map.Play(1.f);
    opener->Try_OpenLootContainer(crate);
    const ItemDatabase* database = map.Inventory().Database();
    const char* names[] = {"Log", "Stone", "Metal Hatchet", "Pistol", "Bandage", "Cloth", "Water Bottle", "Bone"};
    for (auto _ : state)
    {
        state.PauseTiming();
        map.EmptyInventory();
        for (std::size_t i = 0; i < 8; ++i)
            crate->ItemHolders[i]->SetItem(SavableItem::Create(*database->FindItemByName(names[i]), 5));
        state.ResumeTiming();
        opener->LootAll(map.Inventory());
    }
}
BENCHMARK(BM_LootAllOfEightSlots)->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace
