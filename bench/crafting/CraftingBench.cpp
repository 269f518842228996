// The stations and crafting on one core, headless (null renderer): what 50 lit stations add to a frame (their
// burn routines, fire presentation and particle simulation, against 50 unlit ones), building the workbench's
// list of every recipe, recalculating an anvil's needs, and one full save of a late game's 50 real stations
// on SQLite files under $TMPDIR (or /tmp).

#include "core/CoreComponents.h"
#include "core/GameController.h"
#include "crafting/Anvil.h"
#include "crafting/CraftingComponents.h"
#include "crafting/CraftingList.h"
#include "crafting/SmeltingStation.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiComponents.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseCache.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/inventory/InventoryComponents.h"
#include "items/ui/ItemsUiComponents.h"
#include "persistence/GameStores.h"
#include "persistence/PersistenceComponents.h"
#include "persistence/Save.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/SqliteKeyValueStore.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

using namespace vh;

void RegisterAll()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    engine::Log::SetPrintToStdout(false);
    engine::Content::SetDirectory(VH_CONTENT_DIR);
    RegisterCoreComponents();
    engine::RegisterUiComponents();
    engine::RegisterRenderComponents();
    engine::RegisterAudioComponents();
    engine::RegisterPhysicsComponents();
    RegisterItemsUiComponents();
    RegisterInventoryComponents();
    RegisterPersistenceComponents();
    RegisterCraftingComponents();
    ItemDatabaseCache::Install();
}

// A headless game scene: the game controller with the authored item database and a camera.
struct Game
{
    Game()
    {
        RegisterAll();
        engine.AddSystem(std::make_unique<engine::RenderSystem>(std::make_unique<engine::NullRenderer>()));
        engine.MakeCurrent();
        engine::Scene& scene = engine.ActiveScene();
        scene.CreateObject("GameController")->AddComponent<GameController>();
        engine::GameObject* eye = scene.CreateObject("Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<engine::Camera>();
        eye->GetTransform().SetPosition({0.f, 2.f, -10.f});
        engine.Step(1.f / 60.f);
        database = GameController::Instance()->GetItemDatabase();
    }

    const ItemData& Data(const char* name) const { return *database->FindItemByName(name); }

    engine::Engine engine;
    const ItemDatabase* database = nullptr;
};

SmeltingStation* AddStation(Game& game, int i)
{
    const bool furnace = i % 2 == 0;
    engine::GameObject* go = engine::ContentLoader::Instantiate(
        game.engine.ActiveScene(), furnace ? "Furnace" : "Campfire",
        engine::Vector3(static_cast<float>(i % 10) * 3.f, 0.f, static_cast<float>(i / 10) * 3.f),
        engine::Quaternion(1.f, 0.f, 0.f, 0.f));
    go->SetName(std::string(furnace ? "Furnace - " : "Campfire - ") + std::to_string(i));
    return go->GetComponent<SmeltingStation>();
}

// One frame with 50 stations; lit (argument 1) they burn 200 logs each and the furnaces smelt ore.
void BM_FiftyStationsFrame(benchmark::State& state)
{
    GameStores::UseMemory();
    Game game;
    std::vector<SmeltingStation*> stations;
    for (int i = 0; i < 50; ++i)
        stations.push_back(AddStation(game, i));
    game.engine.Step(1.f / 60.f);
    for (SmeltingStation* s : stations)
    {
        s->FuelSlot->SetItem(SavableItem::Create(game.Data("Log"), 200));
        if (s->m_Type == SmeltingStationType::Furnace)
            s->InputSlot->SetItem(SavableItem::Create(game.Data("Metal Ore"), 100));
        if (state.range(0))
        {
            s->turnedOn = true;
            s->TurnOnOff();
        }
    }
    for (int i = 0; i < 120; ++i)
        game.engine.Step(1.f / 60.f); // the fires have their particles up
    for (auto _ : state)
        game.engine.Step(1.f / 60.f);
    int burning = 0;
    for (SmeltingStation* s : stations)
        burning += s->IsBurning.Get() ? 1 : 0;
    state.counters["burning"] = burning;
    GameStores::Close();
}
BENCHMARK(BM_FiftyStationsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The workbench's list: a slot for every one of the 74 craftable items, made from the recipe slot template.
void BM_WorkbenchListBuild(benchmark::State& state)
{
    GameStores::UseMemory();
    Game game;
    std::size_t slots = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        engine::GameObject* go = game.engine.ActiveScene().CreateObject("Workbench List");
        auto* list = go->AddComponent<CraftingList>();
        list->isWorkbench = true;
        state.ResumeTiming();
        list->Generate();
        state.PauseTiming();
        slots = list->Slots().size();
        game.engine.Destroy(go);
        game.engine.Step(1.f / 60.f);
        state.ResumeTiming();
    }
    state.counters["slots"] = static_cast<double>(slots);
    GameStores::Close();
}
BENCHMARK(BM_WorkbenchListBuild)->Unit(benchmark::kMillisecond);

// An anvil recalculating what a worn "Metal Pickaxe" needs against an inventory it counts.
void BM_AnvilNeeds(benchmark::State& state)
{
    GameStores::UseMemory();
    Game game;
    auto* anvil = game.engine.ActiveScene().CreateObject("Anvil - 1")->AddComponent<Anvil>();
    game.engine.Step(1.f / 60.f);
    auto worn = SavableItem::Create(game.Data("Metal Pickaxe"));
    ItemProperty::Value* d = worn->GetPropertyValue("Durability");
    d->SetValue(ItemProperty::Type::Float, ItemProperty::Float(37.5f, d->m_Float.Default()));
    anvil->InputHolder->SetItem(worn);
    for (auto _ : state)
    {
        anvil->CalculateRequiredItems();
        benchmark::DoNotOptimize(anvil->RequiredItems.data());
    }
    GameStores::Close();
}
BENCHMARK(BM_AnvilNeeds)->Unit(benchmark::kNanosecond);

// One full save of 20 furnaces, 20 campfires (6 outputs each) and 10 anvils, every slot filled, with the real
// components, committed to SQLite files.
void BM_SaveFiftyRealStations(benchmark::State& state)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vh-crafting-bench-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const std::string dir = mkdtemp(buffer.data()) ? buffer.data() : "/tmp";
    GameStores::Use(std::make_unique<platform::SqliteKeyValueStore>(dir + "/settings.db"),
                    std::make_unique<platform::SqliteKeyValueStore>(dir + "/save.db"));
    {
        Game game;
        engine::Scene& scene = game.engine.ActiveScene();
        auto* save = scene.CreateObject("Save")->AddComponent<Save>();
        std::vector<SmeltingStation*> stations;
        std::vector<Anvil*> anvils;
        for (int i = 0; i < 40; ++i)
            stations.push_back(AddStation(game, i));
        for (int i = 0; i < 10; ++i)
        {
            engine::GameObject* go = engine::ContentLoader::Instantiate(scene, "Anvil");
            go->SetName("Anvil - " + std::to_string(i));
            anvils.push_back(go->GetComponent<Anvil>());
        }
        game.engine.Step(1.f / 60.f);
        for (SmeltingStation* s : stations)
        {
            s->FuelSlot->SetItem(SavableItem::Create(game.Data("Log"), 50));
            s->InputSlot->SetItem(SavableItem::Create(game.Data("Metal Ore"), 20));
            for (const auto& out : s->LootSlots)
                out->SetItem(SavableItem::Create(game.Data("Metal Fragment"), 10));
        }
        for (Anvil* a : anvils)
        {
            a->InputHolder->SetItem(SavableItem::Create(game.Data("Metal Hatchet")));
            a->ResultHolder->SetItem(SavableItem::Create(game.Data("Pistol")));
        }
        save->SaveGame();
        int round = 0;
        for (auto _ : state)
        {
            // Every fuel stack burnt a little since the last save: each station has keys to write.
            state.PauseTiming();
            ++round;
            for (SmeltingStation* s : stations)
                s->FuelSlot->CurrentItem()->SetCurrentInStack(1 + (round + s->LootSlots.size()) % 50);
            state.ResumeTiming();
            save->SaveGame();
        }
    }
    GameStores::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveFiftyRealStations)->Unit(benchmark::kMillisecond);

} // namespace
