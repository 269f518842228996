// The save torture: a late game (hundreds of boxes and stations, the player's full inventory, the settings)
// saves again and again, a fifth of its slots changing between two saves, and is killed with SIGKILL at
// random instants (TORTURE_KILLS times, 10,000 unless told otherwise), each new run starting from what the
// last one left on disk. After every kill both stores must pass SQLite's integrity check and hold exactly one
// save: the last one the game reported complete, or the one it was committing when it died; every key of that
// save and no other. The settings must agree with that save: committed a step before or after it, and no key
// moved between the two ever lost.
//
// Every value a save writes is a function of the slot and of the generation in which the slot last changed,
// so the parent knows the whole expected store of any generation and finds a single key from another save.

#include "FuzzGame.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseCache.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/inventory/InventoryController.h"
#include "persistence/GameStores.h"
#include "persistence/IBuildingStorage.h"
#include "persistence/ISaveable.h"
#include "persistence/OwnerNames.h"
#include "persistence/Save.h"
#include "persistence/SaveStore.h"
#include "persistence/SettingsStore.h"
#include "persistence/SlotRecord.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/store/StoreTestFiles.h"
#include "player/PlayerPersistence.h"
#include "support/TestWorld.h"
#include "world/SkyController.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vh::test
{
namespace
{

constexpr int kDefaultKills = 10000;
constexpr std::array<const char*, 5> kItems = {"Log", "Pistol", "Refillable Bottle", "Metal Hatchet", "Stone"};

// One kind of slot owner: its tag, the name it starts with, its single slots and its numbered ones.
struct OwnerKind
{
    const char* tag;
    const char* freshName;
    const char* prefix;
    std::array<const SlotRecordFamily*, 2> single;
    const SlotRecordFamily* numbered;
    int numberedSlots;
    int count;

    int Slots() const { return (single[0] ? 1 : 0) + (single[1] ? 1 : 0) + numberedSlots; }
    SlotRecord Record(const std::string& owner, int slot) const
    {
        const int singles = (single[0] ? 1 : 0) + (single[1] ? 1 : 0);
        if (slot < singles)
            return SlotRecord(*single[static_cast<std::size_t>(slot)], owner);
        return SlotRecord(*numbered, owner, slot - singles);
    }
};

const std::array<OwnerKind, 4> kKinds = {{
    {"StorageBox", "Storage Box(Clone)", "Storage - ", {nullptr, nullptr}, &SlotRecordFamilies::StorageBox, 12, 200},
    {"Furnace",
     "Furnace(Clone)",
     "Furnace - ",
     {&SlotRecordFamilies::FurnaceFuel, &SlotRecordFamilies::FurnaceInput},
     &SlotRecordFamilies::FurnaceOutput,
     3,
     40},
    {"Campfire",
     "Campfire(Clone)",
     "Campfire - ",
     {&SlotRecordFamilies::CampfireFuel, &SlotRecordFamilies::CampfireInput},
     &SlotRecordFamilies::CampfireOutput,
     3,
     40},
    {"Anvil",
     "Anvil(Clone)",
     "Anvil - ",
     {&SlotRecordFamilies::AnvilInput, &SlotRecordFamilies::AnvilResult},
     nullptr,
     0,
     20},
}};

int OwnerCount()
{
    int n = 0;
    for (const OwnerKind& kind : kKinds)
        n += kind.count;
    return n;
}

const OwnerKind& KindOf(int owner)
{
    for (const OwnerKind& kind : kKinds)
    {
        if (owner < kind.count)
            return kind;
        owner -= kind.count;
    }
    return kKinds[0];
}

// The inventory's three collections come after the boxes and stations as owners of their own.
constexpr std::array<const SlotRecordFamily*, 3> kInventoryFamilies = {
    &SlotRecordFamilies::Inventory, &SlotRecordFamilies::Hotbar, &SlotRecordFamilies::Equipment};

std::uint64_t Mix(std::uint64_t a, std::uint64_t b, std::uint64_t c)
{
    std::uint64_t x = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull) * 0xBF58476D1CE4E5B9ull ^ c;
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 29);
}

// Generation 1 fills every slot; after it, a slot changes in about one save in five.
bool ChangesAt(int owner, int slot, int g)
{
    return g == 1 || (g > 1 && Mix(static_cast<std::uint64_t>(owner), static_cast<std::uint64_t>(slot),
                                   static_cast<std::uint64_t>(g)) %
                                       5 ==
                                   0);
}

int LastChange(int owner, int slot, int g)
{
    for (int h = g; h >= 1; --h)
        if (ChangesAt(owner, slot, h))
            return h;
    return 0;
}

// What a slot holds once it last changed in generation h: now and then nothing, else an item whose count and
// values carry h.
std::shared_ptr<SavableItem> ContentOf(const ItemDatabase& database, int owner, int slot, int h)
{
    if (h == 0)
        return nullptr;
    const std::uint64_t r =
        Mix(static_cast<std::uint64_t>(owner) + 7777, static_cast<std::uint64_t>(slot), static_cast<std::uint64_t>(h));
    if (r % 6 == 0)
        return nullptr;
    const ItemData* data = database.FindItemByName(kItems[(r / 6) % kItems.size()]);
    if (!data)
        return nullptr;
    auto item = SavableItem::Create(*data, h % std::max(1, data->m_StackSize) + 1);
    const float hf = static_cast<float>(h);
    if (ItemProperty::Value* v = item->GetPropertyValue("Durability"))
        v->SetValue(ItemProperty::Type::Float, ItemProperty::Float(hf, v->m_Float.Default()));
    if (ItemProperty::Value* v = item->GetPropertyValue("Ammo"))
        v->SetValue(ItemProperty::Type::Int, ItemProperty::Int(h, v->m_Int.Default()));
    if (ItemProperty::Value* v = item->GetPropertyValue("Container Amount"))
        v->SetValue(ItemProperty::Type::Float, ItemProperty::Float(hf, v->m_Float.Default()));
    return item;
}

std::string MovedKey(int g) { return "TortureMoved" + std::to_string(g); }
bool MovesAt(int g) { return g % 7 == 0; }

// Where the child is, for the parent to read after the kill.
enum class Phase : int
{
    Starting,
    Playing,
    Writing,
    Committing,
    Reporting,
    Count,
};
constexpr std::array<const char*, 5> kPhaseNames = {"starting", "playing", "writing a save", "inside a commit",
                                                    "after a commit"};
struct Shared
{
    std::atomic<int> phase;
};

// A box or station: its slots, saved under its object name.
class TortureOwner : public engine::Component, public ISaveable
{
public:
    const OwnerKind* m_Kind = nullptr;
    int m_Index = 0;
    std::vector<std::unique_ptr<ItemHolder>> m_Slots;

    void SaveGame() override
    {
        const std::shared_ptr<const ItemDatabase> database = ItemDatabaseCache::Get("items.json");
        for (int i = 0; i < static_cast<int>(m_Slots.size()); ++i)
            m_Kind->Record(GetGameObject().Name(), i).Write(*m_Slots[static_cast<std::size_t>(i)], *database);
    }
};

// The player: its generation and position, and the take-over of a key the settings held.
class TorturePlayer : public engine::Component, public ISaveable
{
public:
    int m_Generation = 0;
    std::string m_Layout;
    void SaveGame() override
    {
        SaveStore& save = SaveStore::Get();
        save.SetInt("Generation", m_Generation);
        save.SetFloat("PlayerX", static_cast<float>(m_Generation) * 0.5f);
        save.SetString("TortureLayout", m_Layout);
        if (MovesAt(m_Generation))
            save.GetInt(MovedKey(m_Generation));
        save.Flush();
    }
    SaveRole GetSaveRole() const override { return SaveRole::Player; }
};

// The building kit: the generation, then every owner's name, one a line. Saved last, just before the commit.
class TortureStorage : public engine::Component, public IBuildingStorage
{
public:
    int m_Generation = 0;
    std::vector<TortureOwner*> m_Owners;
    Shared* m_Shared = nullptr;
    bool SaveStorage(platform::KeyValueStore& store) override
    {
        std::string text = std::to_string(m_Generation) + "\n";
        for (TortureOwner* owner : m_Owners)
            text += owner->GetGameObject().Name() + "\n";
        store.SetString(StorageKey, text);
        m_Shared->phase = static_cast<int>(Phase::Committing);
        return true;
    }
};

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

const std::vector<std::shared_ptr<ItemHolder>>& InventoryCollection(const InventoryController& inventory, int which)
{
    return which == 0   ? inventory.InventoryHolders()
           : which == 1 ? inventory.HotbarHolders()
                        : inventory.GetEquipmentHolders();
}

void Report(int fd, int value)
{
    if (write(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value))
        _exit(4);
}

// The child: the island's player with its inventory, the boxes and stations named as the kit last saved them,
// saved forever; every generation is reported once its save has returned.
[[noreturn]] void RunGame(const std::string& dir, int reportFd, Shared& shared)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    shared.phase = static_cast<int>(Phase::Starting);
    GameStores::OpenFiles(dir);
    {
        const std::shared_ptr<const ItemDatabase> database = ItemDatabaseCache::Get("items.json");
        TestWorld world(static_cast<std::uint64_t>(getpid()));
        fuzz::AddHeadlessSystems(world.GetEngine(), false);
        if (!database || !fuzz::BuildIslandPlayer(world.GetScene()))
            _exit(5);
        // The island brings a box and stations of its own, and the real player's and sky's saves; a save here
        // must hold exactly the keys the torture can foresee, so it keeps only its own owners and player.
        engine::Engine& engine = world.GetEngine();
        for (const char* tag : {"StorageBox", "Furnace", "Campfire", "Anvil"})
            for (engine::GameObject* go : world.GetScene().FindGameObjectsWithTag(tag))
                engine.DestroyImmediate(go);
        for (engine::Component* own :
             {static_cast<engine::Component*>(world.GetScene().FindObjectOfType<PlayerPersistence>(true)),
              static_cast<engine::Component*>(world.GetScene().FindObjectOfType<SkyController>(true))})
            if (own)
                engine.Destroy(own);
        const std::vector<std::string> kept = SplitLines(SaveStore::Get().GetString(IBuildingStorage::StorageKey));
        const int g0 = SaveStore::Get().GetInt("Generation");

        auto* storage = world.Create("Kit")->AddComponent<TortureStorage>();
        storage->m_Shared = &shared;
        for (int owner = 0; owner < OwnerCount(); ++owner)
        {
            const OwnerKind& kind = KindOf(owner);
            const std::size_t line = static_cast<std::size_t>(owner) + 1;
            engine::GameObject* go = world.Create(line < kept.size() ? kept[line] : kind.freshName);
            go->SetTag(kind.tag);
            auto* slots = go->AddComponent<TortureOwner>();
            slots->m_Kind = &kind;
            slots->m_Index = owner;
            for (int i = 0; i < kind.Slots(); ++i)
            {
                slots->m_Slots.push_back(std::make_unique<ItemHolder>());
                slots->m_Slots.back()->SetItem(ContentOf(*database, owner, i, LastChange(owner, i, g0)));
            }
            storage->m_Owners.push_back(slots);
        }
        auto* player = world.Create("TorturePlayer")->AddComponent<TorturePlayer>();
        world.Step(2);
        InventoryController* inventory = world.GetScene().Singleton<InventoryController>();
        Save* save = world.GetScene().FindObjectOfType<Save>();
        if (!inventory || !save)
            _exit(6);
        player->m_Layout = std::to_string(inventory->InventoryHolders().size()) + " " +
                           std::to_string(inventory->HotbarHolders().size()) + " " +
                           std::to_string(inventory->GetEquipmentHolders().size());
        auto eachInventorySlot = [&](auto&& f) {
            for (int which = 0; which < 3; ++which)
            {
                const auto& holders = InventoryCollection(*inventory, which);
                for (std::size_t i = 0; i < holders.size(); ++i)
                    f(OwnerCount() + which, static_cast<int>(i), *holders[i]);
            }
        };
        eachInventorySlot([&](int owner, int slot, ItemHolder& holder) {
            holder.SetItem(ContentOf(*database, owner, slot, LastChange(owner, slot, g0)));
        });

        // Ready: the kill is timed from here, so that it meets saves whatever the speed of the build.
        Report(reportFd, -1);
        shared.phase = static_cast<int>(Phase::Playing);
        for (int g = g0 + 1;; ++g)
        {
            for (TortureOwner* owner : storage->m_Owners)
                for (int i = 0; i < static_cast<int>(owner->m_Slots.size()); ++i)
                    if (ChangesAt(owner->m_Index, i, g))
                        owner->m_Slots[static_cast<std::size_t>(i)]->SetItem(
                            ContentOf(*database, owner->m_Index, i, g));
            eachInventorySlot([&](int owner, int slot, ItemHolder& holder) {
                if (ChangesAt(owner, slot, g))
                    holder.SetItem(ContentOf(*database, owner, slot, g));
            });
            // A key for the save to take over, committed in the settings before the save starts.
            if (MovesAt(g))
            {
                SettingsStore::Get().SetInt(MovedKey(g), g);
                SettingsStore::Get().Flush();
            }
            SettingsStore::Get().SetInt("SettingsGeneration", g);
            SettingsStore::Get().SetInt("Quality", g % 3);
            player->m_Generation = g;
            storage->m_Generation = g;
            world.Step(2);

            shared.phase = static_cast<int>(Phase::Writing);
            const bool saved = save->SaveGame();
            shared.phase = static_cast<int>(Phase::Reporting);
            if (!saved)
                _exit(7);
            Report(reportFd, g);
            shared.phase = static_cast<int>(Phase::Playing);
        }
    }
}

std::string Describe(const platform::KeyValueStore& store, const std::string& key)
{
    switch (store.TypeOf(key))
    {
    case platform::ValueType::Int:
        return "int " + std::to_string(store.GetInt(key));
    case platform::ValueType::Float:
        return "float " + std::to_string(std::bit_cast<std::uint32_t>(store.GetFloat(key)));
    case platform::ValueType::String:
        return "string " + store.GetString(key);
    case platform::ValueType::Unreadable:
        return "unreadable";
    case platform::ValueType::None:
        break;
    }
    return "none";
}

std::string IntegrityOf(const std::string& path)
{
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK)
        {
            result.clear();
            while (sqlite3_step(statement) == SQLITE_ROW)
                result += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

// The whole save store generation g must leave, built by writing it into a memory store as the game does.
testing::AssertionResult HoldsExactly(const platform::KeyValueStore& store, const ItemDatabase& database, int g)
{
    const std::vector<std::string> names = SplitLines(store.GetString(IBuildingStorage::StorageKey));
    if (names.size() != static_cast<std::size_t>(OwnerCount()) + 1 || names[0] != std::to_string(g))
        return testing::AssertionFailure() << "the building storage is not from save " << g;
    int inventorySlots[3] = {0, 0, 0};
    if (std::sscanf(store.GetString("TortureLayout").c_str(), "%d %d %d", &inventorySlots[0], &inventorySlots[1],
                    &inventorySlots[2]) != 3)
        return testing::AssertionFailure() << "no inventory layout in save " << g;

    platform::MemoryKeyValueStore expected;
    for (int owner = 0; owner < OwnerCount(); ++owner)
    {
        const OwnerKind& kind = KindOf(owner);
        const std::string& name = names[static_cast<std::size_t>(owner) + 1];
        int number = 0;
        if (!OwnerNames::ParseNumbered(name, kind.prefix, number))
            return testing::AssertionFailure() << "\"" << name << "\" is not a numbered name";
        for (int i = 0; i < kind.Slots(); ++i)
        {
            ItemHolder holder;
            holder.SetItem(ContentOf(database, owner, i, LastChange(owner, i, g)));
            kind.Record(name, i).Write(holder, database, expected);
        }
    }
    for (int which = 0; which < 3; ++which)
        for (int i = 0; i < inventorySlots[which]; ++i)
        {
            ItemHolder holder;
            holder.SetItem(ContentOf(database, OwnerCount() + which, i, LastChange(OwnerCount() + which, i, g)));
            SlotRecord(*kInventoryFamilies[static_cast<std::size_t>(which)], {}, i).Write(holder, database, expected);
        }
    expected.SetInt("Generation", g);
    expected.SetFloat("PlayerX", static_cast<float>(g) * 0.5f);
    for (const char* key : {"TortureLayout", "Saved", IBuildingStorage::StorageKey.data()})
        if (store.HasKey(key))
            expected.SetString(key, "");

    for (const std::string& key : expected.Keys())
    {
        if (key == "TortureLayout" || key == "Saved" || key == IBuildingStorage::StorageKey)
            continue;
        if (Describe(store, key) != Describe(expected, key))
            return testing::AssertionFailure() << "\"" << key << "\" holds " << Describe(store, key) << ", save " << g
                                               << " wrote " << Describe(expected, key);
    }
    for (const std::string& key : store.Keys())
        if (!expected.HasKey(key) && !key.starts_with("TortureMoved"))
            return testing::AssertionFailure()
                   << "\"" << key << "\" (" << Describe(store, key) << ") is not a key of save " << g;
    return testing::AssertionSuccess();
}

// The settings are committed just before the save they belong to, or just after it when the save took a key
// over from them; a key moved from the settings is never in neither store.
testing::AssertionResult Agree(const platform::KeyValueStore& settings, const platform::KeyValueStore& save, int g)
{
    const int s = settings.GetInt("SettingsGeneration");
    const bool agree = s == g || (s == g + 1 && !MovesAt(s)) || (s == g - 1 && MovesAt(g));
    if (!agree)
        return testing::AssertionFailure() << "the settings are from save " << s << ", the save store from " << g;
    for (int h = 7; h <= std::max(g, s) + 1; h += 7)
    {
        const bool inSave = save.GetInt(MovedKey(h)) == h;
        const bool inSettings = settings.GetInt(MovedKey(h)) == h;
        if (h <= g && !inSave)
            return testing::AssertionFailure()
                   << MovedKey(h) << " was taken over by save " << h << " but the save store does not hold it";
        if (h > g && save.HasKey(MovedKey(h)))
            return testing::AssertionFailure() << MovedKey(h) << " is in the save store before its save";
        if (h <= s && !inSave && !inSettings)
            return testing::AssertionFailure() << MovedKey(h) << " is in neither store";
    }
    return testing::AssertionSuccess();
}

int KillsToRun()
{
    const char* text = std::getenv("TORTURE_KILLS");
    const int kills = text ? std::atoi(text) : kDefaultKills;
    return kills > 0 ? kills : kDefaultKills;
}

TEST(SaveTorture, TenThousandKillsLeaveOneWholeSaveEachTime)
{
    engine::Log::SetPrintToStdout(false);
    fuzz::ScratchContent();
    fuzz::RegisterGameComponents();
    // Loaded once here, so that every game starts with the parsed database, as it would from the run's cache.
    const std::shared_ptr<const ItemDatabase> database = ItemDatabaseCache::Get("items.json");
    ASSERT_TRUE(database);

    TempDirectory dir;
    TempDirectory copies;
    auto* shared =
        static_cast<Shared*>(mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(shared, MAP_FAILED);
    engine::Random::Seed(20261225);

    const int kills = KillsToRun();
    int reported = 0; // the newest generation a game reported saved
    int onDisk = 0;   // the generation found after the last kill
    int integrityFailures = 0, wrongSaves = 0, lostSaves = 0, disagreements = 0, unreported = 0;
    std::array<int, static_cast<std::size_t>(Phase::Count)> phases{};
    long long startMicroseconds = 0, cycleMicroseconds = 0;
    const auto began = std::chrono::steady_clock::now();
    auto fail = [&](int& counter, int kill, const std::string& what) {
        if (++counter <= 5)
            ADD_FAILURE() << "kill " << kill << ": " << what;
    };

    for (int kill = 0; kill < kills; ++kill)
    {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const auto forked = std::chrono::steady_clock::now();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(fds[0]);
            RunGame(dir.Path(), fds[1], *shared);
        }
        close(fds[1]);

        if (cycleMicroseconds == 0)
        {
            // The first game measures how long starting and one save cycle take here.
            int value = 0;
            ASSERT_EQ(read(fds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value))
                << "the game never started";
            const auto ready = std::chrono::steady_clock::now();
            for (int i = 0; i < 5; ++i)
                ASSERT_EQ(read(fds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value)) << "no save";
            reported = value;
            using std::chrono::microseconds, std::chrono::duration_cast;
            startMicroseconds = duration_cast<microseconds>(ready - forked).count();
            cycleMicroseconds = std::max<long long>(
                1000, duration_cast<microseconds>(std::chrono::steady_clock::now() - ready).count() / 5);
        }
        else if (kill % 10 == 0)
            // Now and then a game dies while it starts, opening the stores and reading them back.
            std::this_thread::sleep_for(
                std::chrono::microseconds(engine::Random::Range(0, static_cast<int>(startMicroseconds))));
        else
        {
            int ready = 0;
            ASSERT_EQ(read(fds[0], &ready, sizeof ready), static_cast<ssize_t>(sizeof ready)) << "kill " << kill;
            std::this_thread::sleep_for(
                std::chrono::microseconds(engine::Random::Range(0, static_cast<int>(3 * cycleMicroseconds))));
        }
        ::kill(child, SIGKILL);
        const int phase = shared->phase.load();
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the game ended by itself (status " << status << "), kill " << kill;
        ++phases[static_cast<std::size_t>(std::clamp(phase, 0, static_cast<int>(Phase::Count) - 1))];
        const int last = LastReport(fds[0]);
        close(fds[0]);
        if (last > 0)
            reported = last;

        const std::string save = copies.File("save.db");
        const std::string settings = copies.File("settings.db");
        CopyStoreAsLeft(dir.File("save.db"), save);
        CopyStoreAsLeft(dir.File("settings.db"), settings);
        {
            platform::SqliteKeyValueStore saveStore(save);
            platform::SqliteKeyValueStore settingsStore(settings);
            using Result = platform::SqliteKeyValueStore::OpenResult;
            if (saveStore.GetOpenResult() != Result::Opened && saveStore.GetOpenResult() != Result::Created)
                fail(integrityFailures, kill, "the save store did not open");
            const int g = saveStore.GetInt("Generation");
            if (g < reported)
                fail(lostSaves, kill,
                     "save " + std::to_string(reported) + " was reported but the store holds " + std::to_string(g));
            else if (g > reported + 1)
                fail(wrongSaves, kill, "the store holds save " + std::to_string(g) + ", newer than the one in flight");
            unreported += g == reported + 1 ? 1 : 0;
            if (g > 0)
                if (const auto exact = HoldsExactly(saveStore, *database, g); !exact)
                    fail(wrongSaves, kill, exact.message());
            if (const auto agree = Agree(settingsStore, saveStore, g); !agree)
                fail(disagreements, kill, agree.message());
            if (g > reported)
                reported = g;
            onDisk = g;
        }
        for (const std::string& path : {save, settings})
            if (const std::string check = IntegrityOf(path); check != "ok")
                fail(integrityFailures, kill, path + ": " + check);
        if ((kill + 1) % 1000 == 0)
        {
            const double soFar = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            std::printf("  %d kills in %.0f s, save %d on disk, %d failures\n", kill + 1, soFar, onDisk,
                        integrityFailures + wrongSaves + lostSaves + disagreements);
            std::fflush(stdout);
        }
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("save torture: %d kills in %.0f s (%.1f kills/s); the last save on disk is generation %d\n", kills,
                seconds, kills / seconds, onDisk);
    std::printf("  a save cycle takes %lld us here, a start %lld us\n", cycleMicroseconds, startMicroseconds);
    std::printf("  integrity failures %d, mixed or wrong saves %d, lost saves %d, settings disagreeing %d\n",
                integrityFailures, wrongSaves, lostSaves, disagreements);
    std::printf("  kills");
    for (std::size_t i = 0; i < phases.size(); ++i)
        std::printf("%s %s %d", i ? "," : "", kPhaseNames[i], phases[i]);
    std::printf("\n  commits on disk that the game had not reported yet: %d\n", unreported);
    std::fflush(stdout);
    munmap(shared, sizeof(Shared));

    EXPECT_EQ(integrityFailures, 0);
    EXPECT_EQ(wrongSaves, 0);
    EXPECT_EQ(lostSaves, 0);
    EXPECT_EQ(disagreements, 0);
    // The kills must have met games at work, not only games starting.
    EXPECT_GT(onDisk, kills / 4);
}

} // namespace
} // namespace vh::test
