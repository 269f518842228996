// A game that saves again and again is killed with SIGKILL at random moments. After every kill the save store on
// disk must hold exactly one complete save: the slot records of every box and furnace, the player's keys and the
// building storage that names the boxes, all from one generation. Every value a save writes carries its
// generation (durability, ammo and fill equal it; count and item name follow from it).

#include "PersistenceTestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "items/SavableItem.h"
#include "persistence/OwnerNames.h"
#include "persistence/Save.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/store/StoreTestFiles.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vh::test
{
namespace
{

constexpr int kBoxes = 10;
constexpr int kFurnaces = 3;
constexpr int kBoxSlots = 8;
constexpr int kFurnaceSlots = 5; // fuel, input, three outputs
constexpr std::array<const char*, 3> kItemNames = {"Flask A", "Flask B", "Flask C"};

ItemDatabase MakeCrashDatabase()
{
    auto item = [](const char* name) {
        return With(With(With(With(Item(name, 100), FloatValue("Durability", 1.f, 1.f)), IntValue("Ammo", 0, 1)),
                         FloatValue("Container Amount", 0.f, 1.f)),
                    MarkerValue("Refill"));
    };
    return MakeDatabase(Category("Flasks", item(kItemNames[0]), item(kItemNames[1]), item(kItemNames[2])));
}

// Owner `owner` (boxes first, then furnaces), slot `slot`, holds an item in save `g` when this is true, so every
// save also empties slots that the one before filled.
bool Filled(int owner, int slot, int g) { return (owner + slot + g) % 3 != 0; }
int CountOf(int g) { return g % 97 + 1; }
const char* NameOf(int owner, int slot, int g)
{
    return kItemNames[static_cast<std::size_t>((owner * 7 + slot + g) % 3)];
}

SlotRecord FurnaceRecord(const std::string& owner, int slot)
{
    if (slot == 0)
        return SlotRecord(SlotRecordFamilies::FurnaceFuel, owner);
    if (slot == 1)
        return SlotRecord(SlotRecordFamilies::FurnaceInput, owner);
    return SlotRecord(SlotRecordFamilies::FurnaceOutput, owner, slot - 2);
}

SlotRecord RecordOf(int owner, const std::string& name, int slot)
{
    return owner < kBoxes ? SlotRecord(SlotRecordFamilies::StorageBox, name, slot) : FurnaceRecord(name, slot);
}

int SlotsOf(int owner) { return owner < kBoxes ? kBoxSlots : kFurnaceSlots; }

// Holders of one box or furnace, filled for a generation and saved through slot records.
class GenerationSlots : public engine::Component, public ISaveable
{
public:
    int m_Owner = 0;
    const ItemDatabase* m_Database = nullptr;
    std::vector<std::unique_ptr<ItemHolder>> m_Holders;

    void Fill(const ItemDatabase& database, int g)
    {
        for (int i = 0; i < static_cast<int>(m_Holders.size()); ++i)
        {
            ItemHolder& holder = *m_Holders[static_cast<std::size_t>(i)];
            if (!Filled(m_Owner, i, g))
            {
                holder.SetItem(nullptr);
                continue;
            }
            auto item = SavableItem::Create(*database.FindItemByName(NameOf(m_Owner, i, g)), CountOf(g));
            const float gf = static_cast<float>(g);
            item->GetPropertyValue("Durability")->SetValue(ItemProperty::Type::Float, ItemProperty::Float(gf, 1.f));
            item->GetPropertyValue("Ammo")->SetValue(ItemProperty::Type::Int, ItemProperty::Int(g, 1));
            item->GetPropertyValue("Container Amount")
                ->SetValue(ItemProperty::Type::Float, ItemProperty::Float(gf, 1.f));
            holder.SetItem(std::move(item));
        }
    }
    void SaveGame() override
    {
        for (int i = 0; i < static_cast<int>(m_Holders.size()); ++i)
            RecordOf(m_Owner, GetGameObject().Name(), i).Write(*m_Holders[static_cast<std::size_t>(i)], *m_Database);
    }
};

// The player: writes the generation and flushes on its own, as the real one does.
class GenerationPlayer : public engine::Component, public ISaveable
{
public:
    int m_Generation = 0;
    void SaveGame() override
    {
        SaveStore::Get().SetInt("Generation", m_Generation);
        SaveStore::Get().SetFloat("PlayerX", static_cast<float>(m_Generation));
        SaveStore::Get().Flush();
    }
    SaveRole GetSaveRole() const override { return SaveRole::Player; }
};

// The kit's storage: the generation, then the owners' names, one per line.
class GenerationStorage : public engine::Component, public IBuildingStorage
{
public:
    int m_Generation = 0;
    std::vector<GenerationSlots*> m_Owners;
    bool SaveStorage(platform::KeyValueStore& store) override
    {
        std::string text = std::to_string(m_Generation) + "\n";
        for (GenerationSlots* owner : m_Owners)
            text += owner->GetGameObject().Name() + "\n";
        store.SetString(StorageKey, text);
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

// The child: a scene of boxes and furnaces that the kit names as it last saved them, saved forever; each
// generation is reported once SaveGame has committed it.
[[noreturn]] void RunGame(const std::string& dir, int reportFd)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    engine::Log::SetPrintToStdout(false);
    GameStores::OpenFiles(dir);
    {
        const ItemDatabase database = MakeCrashDatabase();
        TestWorld world(static_cast<std::uint64_t>(getpid()));
        const std::vector<std::string> kept = SplitLines(SaveStore::Get().GetString(IBuildingStorage::StorageKey));
        auto* storage = world.Create("Kit")->AddComponent<GenerationStorage>();
        for (int owner = 0; owner < kBoxes + kFurnaces; ++owner)
        {
            const bool box = owner < kBoxes;
            const std::size_t line = static_cast<std::size_t>(owner) + 1;
            engine::GameObject* go = world.Create(line < kept.size() ? kept[line]
                                                  : box              ? "Storage Box(Clone)"
                                                                     : "Furnace");
            go->SetTag(box ? "StorageBox" : "Furnace");
            auto* slots = go->AddComponent<GenerationSlots>();
            slots->m_Owner = owner;
            slots->m_Database = &database;
            for (int i = 0; i < SlotsOf(owner); ++i)
                slots->m_Holders.push_back(std::make_unique<ItemHolder>());
            storage->m_Owners.push_back(slots);
        }
        auto* player = world.Create("Player")->AddComponent<GenerationPlayer>();
        Save* save = world.Create("Save")->AddComponent<Save>();

        int g = SaveStore::Get().GetInt("Generation");
        // Ready: the kill is timed from here, so that it meets saves whatever the speed of the build.
        const int ready = 0;
        if (write(reportFd, &ready, sizeof ready) != static_cast<ssize_t>(sizeof ready))
            _exit(4);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < giveUp)
        {
            ++g;
            for (GenerationSlots* owner : storage->m_Owners)
                owner->Fill(database, g);
            player->m_Generation = g;
            storage->m_Generation = g;
            if (save->SaveGame() && write(reportFd, &g, sizeof g) != static_cast<ssize_t>(sizeof g))
                break;
        }
    }
    _exit(3);
}

testing::AssertionResult HoldsOneCompleteSave(const platform::KeyValueStore& store)
{
    if (!store.HasKey("Generation"))
    {
        if (!store.Keys().empty())
            return testing::AssertionFailure() << store.Keys().size() << " keys but no generation";
        return testing::AssertionSuccess();
    }
    const int g = store.GetInt("Generation");
    const float gf = static_cast<float>(g);
    if (store.GetFloat("PlayerX") != gf)
        return testing::AssertionFailure() << "PlayerX is not from save " << g;
    const std::vector<std::string> storage = SplitLines(store.GetString(IBuildingStorage::StorageKey));
    if (storage.size() != kBoxes + kFurnaces + 1 || storage[0] != std::to_string(g))
        return testing::AssertionFailure() << "the building storage is not from save " << g;

    std::size_t expected = 3;
    for (int owner = 0; owner < kBoxes + kFurnaces; ++owner)
    {
        const std::string& name = storage[static_cast<std::size_t>(owner) + 1];
        int number = 0;
        if (!OwnerNames::ParseNumbered(name, owner < kBoxes ? "Storage - " : "Furnace - ", number))
            return testing::AssertionFailure() << "\"" << name << "\" is not a numbered name";
        for (int i = 0; i < SlotsOf(owner); ++i)
        {
            const SlotRecord record = RecordOf(owner, name, i);
            if (!Filled(owner, i, g))
            {
                if (store.HasKey(record.NameKey()) || store.HasKey(record.AmmoKey()))
                    return testing::AssertionFailure() << record.NameKey() << " should be empty in save " << g;
                continue;
            }
            expected += 5;
            if (store.GetString(record.NameKey()) != NameOf(owner, i, g) ||
                store.GetInt(record.AmountKey()) != CountOf(g) || store.GetFloat(record.DurabilityKey()) != gf ||
                store.GetInt(record.AmmoKey()) != g || store.GetFloat(record.ContainerAmountKey()) != gf)
                return testing::AssertionFailure() << record.NameKey() << " is not from save " << g;
        }
    }
    if (store.Keys().size() != expected)
        return testing::AssertionFailure() << store.Keys().size() << " keys, save " << g << " has " << expected;
    return testing::AssertionSuccess();
}

TEST(SaveCrash, AKilledSaveLeavesThePreviousOrTheNewSaveWhole)
{
    TempDirectory dir;
    const std::string copy = dir.File("after-kill.db");
    engine::Random::Seed(20261223);

    int flushed = 0; // the newest generation a child reported as committed
    int onDisk = 0;  // the generation found after the last kill
    long long saveMicroseconds = 0;
    const int kills = test::KillCount(300);
    for (int kill = 0; kill < kills; ++kill)
    {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(fds[0]);
            RunGame(dir.Path(), fds[1]);
        }
        close(fds[1]);
        int ready = -1;
        ASSERT_EQ(read(fds[0], &ready, sizeof ready), static_cast<ssize_t>(sizeof ready)) << "kill " << kill;
        if (saveMicroseconds == 0)
        {
            // The first game measures how long a save takes here; later kills fall within a few saves.
            const auto start = std::chrono::steady_clock::now();
            int g = 0;
            for (int i = 0; i < 5; ++i)
                ASSERT_EQ(read(fds[0], &g, sizeof g), static_cast<ssize_t>(sizeof g)) << "the game saved nothing";
            flushed = g;
            saveMicroseconds = std::max<long long>(
                1000, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                              .count() /
                          5);
        }
        else
            std::this_thread::sleep_for(
                std::chrono::microseconds(engine::Random::Range(0, static_cast<int>(3 * saveMicroseconds))));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended by itself, kill " << kill;
        const int reported = LastReport(fds[0]);
        close(fds[0]);
        if (reported > 0)
            flushed = reported;

        CopyStoreAsLeft(dir.File("save.db"), copy);
        platform::SqliteKeyValueStore store(copy);
        ASSERT_TRUE(store.GetOpenResult() == platform::SqliteKeyValueStore::OpenResult::Opened ||
                    (store.GetOpenResult() == platform::SqliteKeyValueStore::OpenResult::Created && flushed == 0))
            << "kill " << kill;
        ASSERT_TRUE(HoldsOneCompleteSave(store)) << "kill " << kill;
        const int g = store.GetInt("Generation");
        ASSERT_GE(g, flushed) << "a committed save was lost, kill " << kill;
        ASSERT_GE(g, onDisk) << "the store went back to an older save, kill " << kill;
        onDisk = g;
    }
    // The kills must have met games at work, not only games starting.
    EXPECT_GT(onDisk, kills / 2);
    RecordProperty("kills", kills);
    RecordProperty("generations", onDisk);
    RecordProperty("save_microseconds", static_cast<int>(saveMicroseconds));
}

} // namespace
} // namespace vh::test
