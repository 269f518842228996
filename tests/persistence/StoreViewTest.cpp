/*
 * Checks the game's two stores through SaveStore and SettingsStore, the way the game reaches them,
 * while world.save and world.settings show what lies beneath. A typed read through SaveStore moves
 * a key that only the settings hold, and flushes made during a save are gathered into one commit.
 * The last group opens real files in a temporary folder, or no stores at all, and calls
 * GameStores::Close so that nothing stays installed for the next test.
 */
#include "PersistenceTestWorld.h"
#include "persistence/SettingsStore.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/store/StoreTestFiles.h"

#include <functional>
#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

// Pairs a write of one type with the matching typed read. Both are functions so that the stores
// are reached when the test runs, after the fixture has installed them, and not while the table is
// built.
struct TakeOverCase
{
    const char* label;
    std::function<void(platform::KeyValueStore&)> put;
    // Reads through SaveStore and says whether it returned what was put.
    std::function<bool()> readBack;
};

class SaveStoreTakeOver : public testing::TestWithParam<TakeOverCase>
{
protected:
    // Built before the test body and torn down after it, so each type starts with both stores
    // empty.
    PersistenceWorld world;
};

TEST_P(SaveStoreTakeOver, AKeyOnlyTheSettingsHoldIsReadAndMovedIntoTheSaveStore)
{
    // Written straight to the store beneath, past SaveStore, so the key starts out in the settings
    // alone.
    GetParam().put(*world.settings);
    EXPECT_TRUE(GetParam().readBack());
    EXPECT_TRUE(world.save->HasKey("Basladi"));
    EXPECT_FALSE(world.settings->HasKey("Basladi"));
    // Read again, now from the save store.
    EXPECT_TRUE(GetParam().readBack());
}

INSTANTIATE_TEST_SUITE_P(
    EveryType, SaveStoreTakeOver,
    testing::Values(TakeOverCase{"Int", [](platform::KeyValueStore& s) { s.SetInt("Basladi", 1); },
                                 [] { return SaveStore::Get().GetInt("Basladi") == 1; }},
                    TakeOverCase{"Float", [](platform::KeyValueStore& s) { s.SetFloat("Basladi", 2.5f); },
                                 [] { return SaveStore::Get().GetFloat("Basladi") == 2.5f; }},
                    TakeOverCase{"String", [](platform::KeyValueStore& s) { s.SetString("Basladi", "yes"); },
                                 [] { return SaveStore::Get().GetString("Basladi") == "yes"; }}),
    [](const testing::TestParamInfo<TakeOverCase>& info) { return info.param.label; });

TEST(SaveStoreTakeOverRules, OnlyATypedReadOfAKeyMissingHereMovesAValueOfThatType)
{
    PersistenceWorld world;
    // When both stores have the key, the save store's 2 wins and nothing moves: the settings keep
    // their 1.
    world.settings->SetInt("Both", 1);
    world.save->SetInt("Both", 2);
    EXPECT_EQ(SaveStore::Get().GetInt("Both"), 2);
    EXPECT_EQ(world.settings->GetInt("Both"), 1);

    world.settings->SetString("Text", "kept");
    // The settings hold text, so a read as int finds nothing to take over. It returns the caller's
    // -1 and must leave the text where it is.
    EXPECT_EQ(SaveStore::Get().GetInt("Text", -1), -1);
    EXPECT_EQ(world.settings->GetString("Text"), "kept");
    EXPECT_FALSE(world.save->HasKey("Text"));

    world.settings->SetInt("Asked", 3);
    // HasKey looks in the save store alone and moves nothing, so it can answer false for a key
    // that a typed read would still find.
    EXPECT_FALSE(SaveStore::Get().HasKey("Asked"));
    EXPECT_TRUE(world.settings->HasKey("Asked"));
    EXPECT_EQ(SaveStore::Get().GetString("Missing", "default"), "default");
}

TEST(SaveStoreTakeOverRules, AMovedKeyIsNeverLostBetweenTheTwoFlushes)
{
    PersistenceWorld world;
    world.settings->SetInt("Basladi", 1);
    world.settings->Flush();
    EXPECT_EQ(SaveStore::Get().GetInt("Basladi"), 1);

    // The settings commit first in a save; a crash right after it must still find the key somewhere.
    ASSERT_TRUE(SettingsStore::Get().Flush());
    EXPECT_FALSE(world.settings->Reopened().HasKey("Basladi"));
    // The test never flushes the save store itself, yet its committed copy must already hold the
    // key once the settings have committed the removal.
    EXPECT_EQ(world.save->Reopened().GetInt("Basladi"), 1);
}

TEST(SaveStoreScope, FlushesAskedForDuringASaveWaitForItsOneCommit)
{
    PersistenceWorld world;
    {
        SaveStore::SaveScope scope;
        SaveStore::Get().SetInt("A", 1);
        // Answers true although nothing is committed yet; the flush count below is still 0.
        EXPECT_TRUE(SaveStore::Get().Flush());
        SaveStore::Get().SetInt("B", 2);
        {
            // An inner scope's Commit also reports success without committing. Only the outermost
            // scope writes, so saves can be nested without splitting the commit.
            SaveStore::SaveScope inner;
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_EQ(world.save->FlushCount(), 0);
        EXPECT_FALSE(world.save->Reopened().HasKey("A"));
        // The one real commit: each of the two stores is flushed exactly once, with A and B
        // together.
        EXPECT_TRUE(scope.Commit());
    }
    EXPECT_EQ(world.save->FlushCount(), 1);
    EXPECT_EQ(world.settings->FlushCount(), 1);
    EXPECT_EQ(world.save->Reopened().GetInt("B"), 2);

    // A scope left without Commit flushes only what was asked for.
    {
        // A value was set but nobody asked for a flush, so leaving this scope commits nothing and
        // the count stays at 1.
        SaveStore::SaveScope scope;
        SaveStore::Get().SetInt("C", 3);
    }
    EXPECT_EQ(world.save->FlushCount(), 1);
    {
        // The flush asked for inside is carried out when the scope ends, raising the count to 2.
        // It concerns the save store only, so the settings stay at 1.
        SaveStore::SaveScope scope;
        SaveStore::Get().Flush();
    }
    EXPECT_EQ(world.save->FlushCount(), 2);
    EXPECT_EQ(world.settings->FlushCount(), 1);
}

TEST(SettingsStoreLanguage, IsTurkishExactlyForTheStoredWordTurkish)
{
    PersistenceWorld world;
    EXPECT_FALSE(SettingsStore::IsTurkish());
    struct Case
    {
        const char* stored;
        bool turkish;
    };
    // The comparison is exact and case-sensitive, so "turkish" does not count.
    for (const Case c : {Case{"TURKISH", true}, Case{"turkish", false}, Case{"ENGLISH", false}, Case{"", false}})
    {
        world.settings->SetString("Language", c.stored);
        EXPECT_EQ(SettingsStore::IsTurkish(), c.turkish) << c.stored;
    }
    // A value of another type is read as if no language were stored, and that gives false.
    world.settings->SetInt("Language", 1);
    EXPECT_FALSE(SettingsStore::IsTurkish());
}

TEST(GameStoreFiles, AreSettingsAndSaveInTheDataFolderAndOutliveTheRun)
{
    TempDirectory dir;
    GameStores::OpenFiles(dir.Path());
    SettingsStore::Get().SetString("Language", "TURKISH");
    SaveStore::Get().SetInt("Coins", 40);
    SettingsStore::Get().Flush();
    SaveStore::Get().Flush();
    GameStores::Close();
    // The platforms' own store sits beside the game's two.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"platform.db", "save.db", "settings.db"}));

    // Opening the same folder after Close can only find the values through the files, since the
    // first stores are gone.
    GameStores::OpenFiles(dir.Path());
    EXPECT_TRUE(SettingsStore::IsTurkish());
    EXPECT_EQ(SaveStore::Get().GetInt("Coins"), 40);
    GameStores::Close();
}

TEST(GameStoreFiles, ADamagedSaveIsMovedAsideAndTheGameStartsEmpty)
{
    TempDirectory dir;
    LogCapture log;
    // 4096 bytes of 'x' lack the header a SQLite file starts with, so this cannot be opened as a
    // database.
    WriteFile(dir.File("save.db"), std::string(4096, 'x'));
    GameStores::OpenFiles(dir.Path());
    EXPECT_FALSE(SaveStore::Get().HasKey("Saved"));
    SaveStore::Get().SetInt("Saved", 1);
    EXPECT_TRUE(SaveStore::Get().Flush());
    GameStores::Close();

    // Matched by prefix because more follows it in the name. Exactly one such file must exist, so
    // the damaged data is neither lost nor copied twice.
    int movedAside = 0;
    for (const std::string& name : dir.Names())
        movedAside += name.starts_with("save.db.corrupt-") ? 1 : 0;
    EXPECT_EQ(movedAside, 1);
    bool logged = false;
    for (const engine::LogLine& line : log.Lines())
        logged = logged ||
                 (line.level == engine::LogLevel::Error && line.text.find("save.db.corrupt-") != std::string::npos);
    EXPECT_TRUE(logged) << "no error names where the damaged file went";
    // Opened after Close, to show that the new save.db under the old name is usable and kept the
    // value.
    platform::SqliteKeyValueStore reopened(dir.File("save.db"));
    EXPECT_EQ(reopened.GetInt("Saved"), 1);
}

TEST(GameStoreFiles, WithNothingInstalledTheGameRunsOnMemoryStoresAndSaysSo)
{
    // Drops whatever stores are installed, so the next use has to fall back to memory. The Close
    // at the end removes the fallback again.
    GameStores::Close();
    LogCapture log;
    SaveStore::Get().SetInt("Coins", 1);
    EXPECT_EQ(SaveStore::Get().GetInt("Coins"), 1);
    EXPECT_LOGGED(log, "No game stores are open; using memory stores (nothing will be kept after this run)");
    GameStores::Close();
}

} // namespace
} // namespace vh::test
