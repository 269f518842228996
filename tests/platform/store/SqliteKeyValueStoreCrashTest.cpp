// A saver process is killed with SIGKILL at random moments, again and again. After every kill the files on disk
// must open as a store that holds exactly one complete save, and never an older save than one already flushed.

#include "StoreTestFiles.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "platform/store/SqliteKeyValueStore.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vh::platform
{
namespace
{

constexpr int kKeys = 100;

std::string KeyName(int i) { return "Key_" + std::to_string(i); }

// Save g holds the keys i with (i + g) % 7 != 0, so every save also deletes some keys of the one before; every
// tenth save starts with a delete-all.
bool InSave(int i, int g) { return (i + g) % 7 != 0; }
float FloatOf(int i, int g) { return static_cast<float>(g) + static_cast<float>(i % 8) * 0.125f; }
std::string TextOf(int i, int g) { return "save " + std::to_string(g) + " key " + std::to_string(i); }

void WriteSave(KeyValueStore& store, int g)
{
    if (g % 10 == 0)
        store.DeleteAll();
    for (int i = 0; i < kKeys; ++i)
    {
        const std::string key = KeyName(i);
        if (!InSave(i, g))
            store.DeleteKey(key);
        else if (i % 3 == 0)
            store.SetInt(key, g * 1000 + i);
        else if (i % 3 == 1)
            store.SetFloat(key, FloatOf(i, g));
        else
            store.SetString(key, TextOf(i, g));
    }
    store.SetInt("Generation", g);
}

testing::AssertionResult HoldsOneCompleteSave(const KeyValueStore& store)
{
    if (!store.HasKey("Generation"))
    {
        if (!store.Keys().empty())
            return testing::AssertionFailure() << store.Keys().size() << " keys but no generation";
        return testing::AssertionSuccess();
    }
    const int g = store.GetInt("Generation");
    std::size_t expectedKeys = 1;
    for (int i = 0; i < kKeys; ++i)
    {
        const std::string key = KeyName(i);
        if (!InSave(i, g))
        {
            if (store.HasKey(key))
                return testing::AssertionFailure() << key << " should be deleted in save " << g;
            continue;
        }
        ++expectedKeys;
        const bool right = i % 3 == 0   ? store.GetInt(key, -1) == g * 1000 + i
                           : i % 3 == 1 ? store.GetFloat(key, -1.0f) == FloatOf(i, g)
                                        : store.GetString(key) == TextOf(i, g);
        if (!right)
            return testing::AssertionFailure() << key << " is not from save " << g;
    }
    if (store.Keys().size() != expectedKeys)
        return testing::AssertionFailure() << store.Keys().size() << " keys, save " << g << " has " << expectedKeys;
    return testing::AssertionSuccess();
}

// The child: saves forever, reporting each generation once its flush has returned.
[[noreturn]] void RunSaver(const std::string& path, int reportFd)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    engine::Log::SetPrintToStdout(false);
    SqliteKeyValueStore store(path);
    int g = store.GetInt("Generation");
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < giveUp)
    {
        WriteSave(store, ++g);
        if (store.Flush() && write(reportFd, &g, sizeof g) != static_cast<ssize_t>(sizeof g))
            break;
    }
    _exit(3);
}

TEST(SqliteKeyValueStoreCrash, AKilledSaveLeavesThePreviousOrTheNewSaveWhole)
{
    test::TempDirectory dir;
    const std::string path = dir.File("save.db");
    const std::string copy = dir.File("after-kill.db");
    engine::Random::Seed(20240611);

    int flushed = 0;  // the newest generation a child reported as flushed
    int onDisk = 0;   // the generation found after the last kill
    int inFlight = 0; // kills that fell after a commit had been written but before the child reported it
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
            RunSaver(path, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(engine::Random::Range(0, 12000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saver ended by itself, kill " << kill;
        const int reported = test::LastReport(fds[0]);
        close(fds[0]);
        if (reported > 0)
            flushed = reported;

        // Look at a copy of the files as the kill left them, so the next saver meets the log it left unfolded.
        test::CopyStoreAsLeft(path, copy);
        SqliteKeyValueStore store(copy);
        ASSERT_TRUE(store.GetOpenResult() == SqliteKeyValueStore::OpenResult::Opened ||
                    (store.GetOpenResult() == SqliteKeyValueStore::OpenResult::Created && flushed == 0))
            << "kill " << kill;
        ASSERT_TRUE(HoldsOneCompleteSave(store)) << "kill " << kill;
        const int g = store.GetInt("Generation");
        ASSERT_GE(g, flushed) << "a flushed save was lost, kill " << kill;
        ASSERT_GE(g, onDisk) << "the store went back to an older save, kill " << kill;
        ASSERT_LE(g, std::max(flushed, onDisk) + 1) << "kill " << kill;
        inFlight += g > flushed ? 1 : 0;
        onDisk = g;
    }
    SqliteKeyValueStore store(path);
    EXPECT_EQ(store.GetOpenResult(), SqliteKeyValueStore::OpenResult::Opened);
    EXPECT_TRUE(HoldsOneCompleteSave(store));
    // The kills must have met savers at work, not only savers opening the file.
    EXPECT_GT(onDisk, kills / 2);
    RecordProperty("kills", kills);
    RecordProperty("generations", onDisk);
    RecordProperty("kills_between_a_commit_and_its_report", inFlight);
}

} // namespace
} // namespace vh::platform
