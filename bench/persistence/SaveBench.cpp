// One full save of a late game: 24 + 6 + 4 player slots, 200 storage boxes of 8 slots, 50 stations (20
// furnaces, 20 campfires, 10 anvils) and a building storage naming all 250 placed parts, on SQLite files
// under $TMPDIR (or /tmp). Reported: the whole SaveGame() and, as counters, the part of it spent in the one
// flush and the keys that flush committed. "Unchanged" is an autosave after quiet play; "AllChanged" one
// where every item wore. "WithPlayerAndSky" is the quiet autosave with the game's own player saver (its
// position and vitals) and sky (hour, day and month) in place of the stand-in player: the difference is what
// they add. "WithAirdrop" is the quiet autosave with the airdrop's manager and two supply crates of 8 slots
// lying about.

#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "persistence/GameStores.h"
#include "persistence/IBuildingStorage.h"
#include "persistence/ISaveable.h"
#include "persistence/Save.h"
#include "persistence/SaveStore.h"
#include "persistence/SlotRecord.h"
#include "platform/sky/Sky.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "player/PlayerPersistence.h"
#include "world/LootObject.h"
#include "world/SkyController.h"
#include "world/Vantor_AirDrop.h"
#include "world/Vantor_PlaneDropManager.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace vh;

// Makes a Float property whose current value and default are the same. The second argument of
// ItemProperty::Float is the default, as Wear shows by passing Default() there.
ItemProperty::Value FloatValue(const char* name, float value)
{
    ItemProperty::Value v(name, ItemProperty::Type::Float);
    v.m_Float = ItemProperty::Float(value, value);
    return v;
}

// Builds the four items that Slots::Fill asks for by name. The names must stay the same in both
// places, because Fill dereferences the lookup's result without checking it. Between them the
// items cover Float, Int and None properties, and the log has no properties at all.
ItemDatabase MakeDatabase()
{
    ItemCategory all;
    all.m_Name = "All";
    ItemData pistol;
    pistol.m_Name = "Pistol";
    pistol.m_PropertyValues.push_back(FloatValue("Durability", 300.f));
    ItemProperty::Value ammo("Ammo", ItemProperty::Type::Int);
    ammo.m_Int = ItemProperty::Int(0, 12);
    pistol.m_PropertyValues.push_back(std::move(ammo));
    ItemData bottle;
    bottle.m_Name = "Refillable Bottle";
    bottle.m_PropertyValues.push_back(FloatValue("Container Amount", 1.f));
    bottle.m_PropertyValues.emplace_back("Refill", ItemProperty::Type::None);
    ItemData hatchet;
    hatchet.m_Name = "Metal Hatchet";
    hatchet.m_PropertyValues.push_back(FloatValue("Durability", 200.f));
    ItemData log;
    log.m_Name = "Log";
    // Fill gives the item in slot i an amount of 1 + i, so the largest one here is 24, well below
    // this limit.
    log.m_StackSize = 200;
    all.m_Items.push_back(std::move(pistol));
    all.m_Items.push_back(std::move(bottle));
    all.m_Items.push_back(std::move(hatchet));
    all.m_Items.push_back(std::move(log));
    std::vector<ItemCategory> categories;
    categories.push_back(std::move(all));
    return ItemDatabase(std::move(categories));
}

// Slots of one owner, each with an item that has one to three of the saved properties.
struct Slots
{
    std::vector<std::unique_ptr<ItemHolder>> holders;
    // Borrowed, and needed again whenever the owner writes its records, so the database must
    // outlive the saves.
    const ItemDatabase* database = nullptr;

    // Appends slots rather than replacing them, so a second call would make the owner longer. The
    // seed shifts the order of the items: with seed 1, slot 0 gets a bottle and slot 3 a pistol.
    // Any eight slots in a row hold each item twice, whatever the seed.
    void Fill(const ItemDatabase& items, int count, int seed)
    {
        database = &items;
        static const char* kNames[] = {"Pistol", "Refillable Bottle", "Metal Hatchet", "Log"};
        for (int i = 0; i < count; ++i)
        {
            holders.push_back(std::make_unique<ItemHolder>());
            holders.back()->SetItem(SavableItem::Create(*items.FindItemByName(kNames[(i + seed) % 4]), 1 + i));
        }
    }
    // Every item wears a little, so every value of every record changes.
    void Wear(int round)
    {
        // Current values follow the round while defaults stay. Round 13 sets every Float to 13 and
        // every Int to 1. Two rounds in a row always give different numbers, even where the
        // remainder wraps from 99 or 11 to 0, so a save after each round finds changed values.
        // None properties are left alone, and logs have nothing to wear.
        for (auto& holder : holders)
            for (ItemProperty::Value& v : holder->CurrentItem()->CurrentPropertyValues())
                if (v.m_Type == ItemProperty::Type::Float)
                    v.SetValue(ItemProperty::Type::Float,
                               ItemProperty::Float(static_cast<float>(round % 100), v.m_Float.Default()));
                else if (v.m_Type == ItemProperty::Type::Int)
                    v.SetValue(ItemProperty::Type::Int, ItemProperty::Int(round % 12, v.m_Int.Default()));
    }
};

// Writes one record per slot, keyed by the family, the object's name and the slot's position. The
// name is read at each save and not kept, so a box that has been renamed is saved under its
// current name.
class BoxOwner : public engine::Component, public ISaveable
{
public:
    Slots slots;
    void SaveGame() override
    {
        for (int i = 0; i < static_cast<int>(slots.holders.size()); ++i)
            SlotRecord(SlotRecordFamilies::StorageBox, GetGameObject().Name(), i)
                .Write(*slots.holders[i], *slots.database);
    }
};

class StationOwner : public engine::Component, public ISaveable
{
public:
    Slots slots;
    // Runs parallel to slots.holders: entry i says which kind of record slot i is written as.
    // SaveGame indexes both with the same i, so the two must have equal lengths.
    std::vector<const SlotRecordFamily*> families;
    void SaveGame() override
    {
        // Slots of indexed families are numbered by this counter and the others use 0. For a
        // furnace whose output family alone is indexed, the five slots get 0, 0, 0, 1 and 2. The
        // position in holders would not do, since the first output slot would then be number 2.
        // One counter serves the whole station, so two different indexed families would share its
        // sequence.
        int output = 0;
        for (std::size_t i = 0; i < slots.holders.size(); ++i)
        {
            const SlotRecordFamily& family = *families[i];
            SlotRecord(family, GetGameObject().Name(), family.m_Indexed ? output++ : 0)
                .Write(*slots.holders[i], *slots.database);
        }
    }
};

// Writes the three groups of player slots, each under its own family with an empty owner name.
class InventoryOwner : public engine::Component, public ISaveable
{
public:
    Slots inventory, hotbar, equipment;
    void SaveGame() override
    {
        // The counts 24, 6 and 4 are repeated in LateGame's Fill calls. If a group is filled with
        // fewer slots, the loop reads past the end of its vector.
        for (int i = 0; i < 24; ++i)
            SlotRecord(SlotRecordFamilies::Inventory, "", i).Write(*inventory.holders[i], *inventory.database);
        for (int i = 0; i < 6; ++i)
            SlotRecord(SlotRecordFamilies::Hotbar, "", i).Write(*hotbar.holders[i], *hotbar.database);
        for (int i = 0; i < 4; ++i)
            SlotRecord(SlotRecordFamilies::Equipment, "", i).Write(*equipment.holders[i], *equipment.database);
        SaveStore::Get().SetInt("Saved", 1);
    }
    SaveRole GetSaveRole() const override { return SaveRole::Inventory; }
};

// Writes seven float keys from the single value x, so changing x between saves changes exactly
// these seven values.
class PlayerOwner : public engine::Component, public ISaveable
{
public:
    float x = 0.f;
    void SaveGame() override
    {
        for (const char* key :
             {"PlayerX", "PlayerY", "PlayerZ", "HealthData", "HungerData", "ThirstData", "DefenseData"})
            SaveStore::Get().SetFloat(key, x);
        // The other savers defined here write their keys without asking for a flush.
        SaveStore::Get().Flush();
    }
    SaveRole GetSaveRole() const override { return SaveRole::Player; }
};

class PartsStorage : public engine::Component, public IBuildingStorage
{
public:
    // Borrowed from the scene; LateGame adds each box and station as it creates it.
    std::vector<engine::GameObject*> parts;
    bool SaveStorage(platform::KeyValueStore& store) override
    {
        // The whole list goes into one string value. It is built again from the parts' current
        // names on every call, so its cost grows with the number of parts even when none of them
        // changed; the pose is the same for all of them.
        std::string text = "[";
        for (engine::GameObject* part : parts)
            text += R"({"template":"Storage Box","name":")" + part->Name() +
                    R"(","appearance":0,"position":[12.5,3.25,-40.75],"rotation":[0,90,0],"scale":[1,1,1]},)";
        text += "]";
        store.SetString(StorageKey, text);
        return true;
    }
};

// Times the flushes of the save store that SaveGame makes.
class TimedStore final : public platform::KeyValueStore
{
public:
    // Takes over the real store and passes each call on to it; Flush alone adds something of its
    // own.
    explicit TimedStore(std::unique_ptr<platform::KeyValueStore> inner) : m_Inner(std::move(inner)) {}
    int GetInt(std::string_view k, int d) const override { return m_Inner->GetInt(k, d); }
    float GetFloat(std::string_view k, float d) const override { return m_Inner->GetFloat(k, d); }
    std::string GetString(std::string_view k, std::string_view d) const override { return m_Inner->GetString(k, d); }
    void SetInt(std::string_view k, int v) override { m_Inner->SetInt(k, v); }
    void SetFloat(std::string_view k, float v) override { m_Inner->SetFloat(k, v); }
    void SetString(std::string_view k, std::string_view v) override { m_Inner->SetString(k, v); }
    bool HasKey(std::string_view k) const override { return m_Inner->HasKey(k); }
    void DeleteKey(std::string_view k) override { m_Inner->DeleteKey(k); }
    void DeleteAll() override { m_Inner->DeleteAll(); }
    bool Flush() override
    {
        // The cast is unchecked, so the inner store has to be a SqliteKeyValueStore, as the one
        // LateGame passes in is. The pending state is asked for before the clock starts and before
        // the flush can alter it.
        auto* sqlite = static_cast<platform::SqliteKeyValueStore*>(m_Inner.get());
        lastChanges = sqlite->HasPendingChanges();
        const auto start = std::chrono::steady_clock::now();
        const bool ok = m_Inner->Flush();
        // Failed flushes are timed and counted too; the result goes back to the caller unchanged.
        flushSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++flushes;
        return ok;
    }
    std::vector<std::string> Keys() const override { return m_Inner->Keys(); }
    platform::ValueType TypeOf(std::string_view k) const override { return m_Inner->TypeOf(k); }

    // These totals run from the store's construction and are never reset, so they include the save
    // made during setup. Readers take the values before their loop and subtract them.
    double flushSeconds = 0.0;
    int flushes = 0;
    bool lastChanges = false;

private:
    std::unique_ptr<platform::KeyValueStore> m_Inner;
};

// Holds a complete scene with its two SQLite files for one benchmark. The constructor installs the
// stores, fills the scene and makes a first save, so the timed saves start from a store that
// already has its keys. The slots add up to 1600 in boxes, 220 in stations (40 * 5 + 10 * 2) and
// 34 on the player. GameStores is shared by the whole process, so two of these must not be alive
// at once.
class LateGame
{
public:
    explicit LateGame(bool realPlayerAndSky = false, bool airdrop = false)
    {
        engine::Log::SetPrintToStdout(false);
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vh-save-bench-XXXXXX";
        // mkdtemp writes the directory's real name over the six X characters, so it needs a
        // writable buffer with a terminating zero, which the vector's copy of the string does not
        // bring along.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        m_Dir = mkdtemp(buffer.data()) ? buffer.data() : "/tmp";
        auto store = std::make_unique<TimedStore>(std::make_unique<platform::SqliteKeyValueStore>(m_Dir + "/save.db"));
        // Taken before the move below, after which GameStores owns the store. The pointer is good
        // for as long as that store stays installed.
        timed = store.get();
        GameStores::Use(std::make_unique<platform::SqliteKeyValueStore>(m_Dir + "/settings.db"), std::move(store));

        engine::Scene& scene = m_Engine.ActiveScene();
        auto* kit = scene.CreateObject("Building Kit")->AddComponent<PartsStorage>();
        for (int b = 0; b < 200; ++b)
        {
            // The remainder is 0 for every fourth box, which makes 50 metal boxes and 150 plain
            // ones.
            engine::GameObject* go = scene.CreateObject(b % 4 ? "Storage Box(Clone)" : "Metal Storage Box(Clone)");
            go->SetTag("StorageBox");
            auto* box = go->AddComponent<BoxOwner>();
            box->slots.Fill(m_Database, 8, b);
            // The owners list lets the benchmarks wear all the slots without searching the scene.
            // It points into the components, which live as long as the engine.
            owners.push_back(&box->slots);
            kit->parts.push_back(go);
        }
        namespace F = SlotRecordFamilies;
        for (int s = 0; s < 50; ++s)
        {
            // Stations 0 to 19 are furnaces, 20 to 39 campfires and 40 to 49 anvils.
            const bool anvil = s >= 40;
            const bool furnace = s < 20;
            engine::GameObject* go = scene.CreateObject(anvil     ? "Anvil(Clone)"
                                                        : furnace ? "Furnace(Clone)"
                                                                  : "Campfire(Clone)");
            go->SetTag(anvil ? "Anvil" : furnace ? "Furnace" : "Campfire");
            auto* station = go->AddComponent<StationOwner>();
            // One entry per slot: a family named three times stands for three slots of that kind,
            // told apart by the counter in StationOwner::SaveGame.
            if (anvil)
                station->families = {&F::AnvilInput, &F::AnvilResult};
            else if (furnace)
                station->families = {&F::FurnaceFuel, &F::FurnaceInput, &F::FurnaceOutput, &F::FurnaceOutput,
                                     &F::FurnaceOutput};
            else
                station->families = {&F::CampfireFuel, &F::CampfireInput, &F::CampfireOutput, &F::CampfireOutput,
                                     &F::CampfireOutput};
            // The slot count comes from the family list, which keeps the two the same length.
            station->slots.Fill(m_Database, static_cast<int>(station->families.size()), s);
            owners.push_back(&station->slots);
            kit->parts.push_back(go);
        }
        auto* inventory = scene.CreateObject("Inventory")->AddComponent<InventoryOwner>();
        inventory->inventory.Fill(m_Database, 24, 0);
        inventory->hotbar.Fill(m_Database, 6, 1);
        inventory->equipment.Fill(m_Database, 4, 2);
        owners.push_back(&inventory->inventory);
        owners.push_back(&inventory->hotbar);
        owners.push_back(&inventory->equipment);
        // Exactly one of player and realPlayer is set, and a benchmark has to move the one that
        // matches its flag.
        if (realPlayerAndSky)
        {
            realPlayer = scene.CreateObject("FPSController");
            realPlayer->AddComponent<PlayerEventHandler>();
            realPlayer->AddComponent<PlayerPersistence>();
            engine::GameObject* sky = scene.CreateObject("Sky");
            sky->AddComponent<platform::Sky>()->m_Progress = false;
            sky->AddComponent<SkyController>();
        }
        else
            player = scene.CreateObject("Player")->AddComponent<PlayerOwner>();
        if (airdrop)
        {
            // The crates read their items' names from the game's database.
            scene.CreateObject("Game")->AddComponent<GameController>()->SetItemDatabase(
                std::make_shared<ItemDatabase>(MakeDatabase()));
            scene.CreateObject("Airdrop Manager")->AddComponent<Vantor_PlaneDropManager>();
            for (int c = 0; c < 2; ++c)
            {
                // Crates are neither in owners nor among the building's parts, so Wear does not
                // touch them and the parts' list does not name them.
                engine::GameObject* go = scene.CreateObject("Supply Crate(Clone)");
                auto* loot = go->AddComponent<LootObject>();
                loot->isAirdrop = true;
                Slots filled;
                filled.Fill(m_Database, 8, c);
                // Drops whatever holders the crate came with, so that it has just the eight filled
                // here.
                loot->ItemHolders.clear();
                // Each holder moves from the unique_ptr into a shared_ptr. What is left in filled
                // is eight null pointers, so its end at the close of this block frees no item.
                for (auto& holder : filled.holders)
                    loot->ItemHolders.push_back(std::shared_ptr<ItemHolder>(std::move(holder)));
                go->AddComponent<Vantor_AirDrop>()->Landed = true;
            }
        }
        save = scene.CreateObject("Save")->AddComponent<Save>();
        // The first save numbers every box and station.
        save->SaveGame();
    }
    ~LateGame()
    {
        // Runs before the members are destroyed, so the stores are closed while the engine and its
        // components still exist. After it, timed must not be used.
        GameStores::Close();
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }

    std::vector<Slots*> owners;
    // Null when the game was built with the real player and sky.
    PlayerOwner* player = nullptr;
    // Null unless the game was built with the real player and sky.
    engine::GameObject* realPlayer = nullptr;
    Save* save = nullptr;
    TimedStore* timed = nullptr;

private:
    std::string m_Dir;
    engine::Engine m_Engine;
    // Initialised before the constructor's body runs, so the Fill calls there can already use it.
    ItemDatabase m_Database = MakeDatabase();
};

// Turns the store's running totals into an average per flush made since the two starting values
// were read. For example, 0.03 s spread over 10 flushes gives 0.03 * 1000 / 10 = 3 ms. With no
// flush at all the divisor is 1, which avoids dividing by zero. The keys counter is the size of
// the save store at the end, not a figure per save.
void Report(benchmark::State& state, const LateGame& game, double flushBefore, int flushesBefore)
{
    const double flushes = game.timed->flushes - flushesBefore;
    state.counters["flush_ms"] = (game.timed->flushSeconds - flushBefore) * 1e3 / (flushes > 0 ? flushes : 1);
    state.counters["keys"] = static_cast<double>(SaveStore::Get().Keys().size());
}

void BM_SaveGame_Unchanged(benchmark::State& state)
{
    LateGame game;
    // Read after the constructor, whose first save also flushes; otherwise that large write would
    // be averaged into the result.
    const double flushBefore = game.timed->flushSeconds;
    const int flushesBefore = game.timed->flushes;
    // Incremented before use, so the first iteration writes 1 while setup saved 0, and each later
    // save differs from the one before.
    int round = 0;
    for (auto _ : state)
    {
        // Only the player moved.
        game.player->x = static_cast<float>(++round);
        benchmark::DoNotOptimize(game.save->SaveGame());
    }
    Report(state, game, flushBefore, flushesBefore);
}
BENCHMARK(BM_SaveGame_Unchanged)->Unit(benchmark::kMillisecond);

void BM_SaveGame_WithPlayerAndSky(benchmark::State& state)
{
    // With this flag game.player is null, which is why the loop moves realPlayer's transform
    // instead.
    LateGame game(true);
    const double flushBefore = game.timed->flushSeconds;
    const int flushesBefore = game.timed->flushes;
    int round = 0;
    for (auto _ : state)
    {
        // Only the player moved.
        game.realPlayer->GetTransform().SetPosition({static_cast<float>(++round), 0.f, 0.f});
        benchmark::DoNotOptimize(game.save->SaveGame());
    }
    Report(state, game, flushBefore, flushesBefore);
}
BENCHMARK(BM_SaveGame_WithPlayerAndSky)->Unit(benchmark::kMillisecond);

void BM_SaveGame_WithAirdrop(benchmark::State& state)
{
    // The player is still PlayerOwner here, so the loop is the same as in the unchanged case and
    // the difference in time comes from the manager and its crates.
    LateGame game(false, true);
    const double flushBefore = game.timed->flushSeconds;
    const int flushesBefore = game.timed->flushes;
    int round = 0;
    for (auto _ : state)
    {
        // Only the player moved.
        game.player->x = static_cast<float>(++round);
        benchmark::DoNotOptimize(game.save->SaveGame());
    }
    Report(state, game, flushBefore, flushesBefore);
}
BENCHMARK(BM_SaveGame_WithAirdrop)->Unit(benchmark::kMillisecond);

// What the game's player saver and sky add to a save by themselves: their keys written into memory stores,
// without the file's commit (which the two benchmarks above share).
void BM_PlayerAndSkyKeys(benchmark::State& state)
{
    engine::Log::SetPrintToStdout(false);
    // Has to come before the first save, as the savers write to whichever stores are installed.
    GameStores::UseMemory();
    engine::Engine engine;
    engine::Scene& scene = engine.ActiveScene();
    engine::GameObject* player = scene.CreateObject("FPSController");
    player->AddComponent<PlayerEventHandler>();
    auto* saver = player->AddComponent<PlayerPersistence>();
    engine::GameObject* skyObject = scene.CreateObject("Sky");
    skyObject->AddComponent<platform::Sky>()->m_Progress = false;
    auto* sky = skyObject->AddComponent<SkyController>();
    int round = 0;
    for (auto _ : state)
    {
        player->GetTransform().SetPosition({static_cast<float>(++round), 0.f, 0.f});
        // Opened before the savers run and committed after them, so each iteration is one group of
        // writes, and the cost of the commit is part of the measured time.
        SaveStore::SaveScope scope;
        saver->SaveGame();
        sky->SaveGame();
        benchmark::DoNotOptimize(scope.Commit());
    }
    GameStores::Close();
}
BENCHMARK(BM_PlayerAndSkyKeys)->Unit(benchmark::kMicrosecond);

// What the airdrop's manager adds to a save by itself: the timer and two crates' places, states and slots
// written into memory stores, without the file's commit.
void BM_AirdropKeys(benchmark::State& state)
{
    engine::Log::SetPrintToStdout(false);
    GameStores::UseMemory();
    {
        engine::Engine engine;
        engine::Scene& scene = engine.ActiveScene();
        // The crates' items are made from this database while the controller gets another one from
        // the same function, so the names agree in both.
        const ItemDatabase database = MakeDatabase();
        scene.CreateObject("Game")->AddComponent<GameController>()->SetItemDatabase(
            std::make_shared<ItemDatabase>(MakeDatabase()));
        auto* manager = scene.CreateObject("Airdrop Manager")->AddComponent<Vantor_PlaneDropManager>();
        for (int c = 0; c < 2; ++c)
        {
            engine::GameObject* go = scene.CreateObject("Supply Crate(Clone)");
            auto* loot = go->AddComponent<LootObject>();
            loot->isAirdrop = true;
            Slots filled;
            filled.Fill(database, 8, c);
            loot->ItemHolders.clear();
            for (auto& holder : filled.holders)
                loot->ItemHolders.push_back(std::shared_ptr<ItemHolder>(std::move(holder)));
            go->AddComponent<Vantor_AirDrop>()->Landed = true;
        }
        for (auto _ : state)
        {
            SaveStore::SaveScope scope;
            // The manager is called by itself, without a Save component, so no other saver's keys
            // are in the time. Nothing changes between iterations: the same crates and slots are
            // written again.
            manager->SaveGame();
            benchmark::DoNotOptimize(scope.Commit());
        }
    }
    GameStores::Close();
}
BENCHMARK(BM_AirdropKeys)->Unit(benchmark::kMicrosecond);

// The opposite of the unchanged case: all 253 groups of slots are worn before each save, while the
// player stays where it was.
void BM_SaveGame_AllChanged(benchmark::State& state)
{
    LateGame game;
    const double flushBefore = game.timed->flushSeconds;
    const int flushesBefore = game.timed->flushes;
    int round = 0;
    for (auto _ : state)
    {
        // Changing the items is preparation and is kept out of the measured time. It has to happen
        // before each save, since a second save of the same round would find the values already
        // stored.
        state.PauseTiming();
        ++round;
        for (Slots* slots : game.owners)
            slots->Wear(round);
        state.ResumeTiming();
        benchmark::DoNotOptimize(game.save->SaveGame());
    }
    // The flush totals come from the store's own clock, so pausing the benchmark's timer does not
    // affect them.
    Report(state, game, flushBefore, flushesBefore);
}
BENCHMARK(BM_SaveGame_AllChanged)->Unit(benchmark::kMillisecond);

} // namespace
