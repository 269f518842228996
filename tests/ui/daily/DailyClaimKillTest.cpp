// A game claiming the daily reward against the test server is killed with SIGKILL at random moments between
// the click and the recording of the claim's network time. After every kill the stores on disk must give
// exactly one of two outcomes: the 100 coins and a claim that is no longer offered, or neither.

#include "DailyWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "platform/store/StoreTestFiles.h"

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vh::test
{
namespace
{

constexpr const char* kOldTimer = "12:00:00";
constexpr int kOldDate = 20260430;
constexpr const char* kAnswer = "2026-05-01/08:00:00";

template <class F>
bool StepWhile(TestWorld& world, F busy, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (busy() && std::chrono::steady_clock::now() < deadline)
    {
        world.Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return !busy();
}

void Report(int fd, int what)
{
    if (write(fd, &what, sizeof what) != static_cast<ssize_t>(sizeof what))
        _exit(4);
}

// The child: the main menu of a player whose reward is due; it claims at once and reports 0 just before the
// click and 1 once the claim's time is recorded.
[[noreturn]] void RunClaim(const std::string& dir, int reportFd)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    engine::Log::SetPrintToStdout(false);
    RegisterDailyFixture();
    GameStores::OpenFiles(dir);
    {
        TestWorld world(static_cast<std::uint64_t>(getpid()));
        world.GetEngine().AddSystem(std::make_unique<platform::NetSystem>());
        DailyReward* daily = BuildDailyMenu(world, {0, 0, 30});
        if (!daily)
            _exit(5);
        world.Step();
        if (!StepWhile(
                world, [&] { return daily->CheckInFlight(); }, 10) ||
            !daily->RewardReady)
            _exit(6);
        Report(reportFd, 0);
        daily->rewardClicked();
        world.Step();
        if (StepWhile(
                world, [&] { return daily->CheckInFlight(); }, 10))
            Report(reportFd, 1);
    }
    GameStores::Close();
    _exit(3);
}

struct OnDisk
{
    int coins = 0;
    std::string timer;
    int date = 0;
};

OnDisk Read(const std::string& dir)
{
    GameStores::OpenFiles(dir);
    const platform::KeyValueStore& save = GameStores::SaveBacking();
    OnDisk found{save.GetInt("Coins"), save.GetString("_timer"), save.GetInt("_date")};
    GameStores::Close();
    return found;
}

void Reset(const std::string& dir, const std::string& url)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove(entry.path(), ec);
    GameStores::OpenFiles(dir);
    SettingsStore::Get().SetString("TimeUrl", url);
    SettingsStore::Get().SetString("NetCaFile", TestCertificates::Get().caFile);
    SaveStore::Get().SetString("_timer", kOldTimer);
    SaveStore::Get().SetInt("_date", kOldDate);
    SaveStore::Get().SetInt("Coins", 0);
    SettingsStore::Get().Flush();
    SaveStore::Get().Flush();
    GameStores::Close();
}

TEST(DailyClaimKill, AKillBetweenTheClickAndTheRecordingGrantsTheRewardExactlyOnceOrNotAtAll)
{
    auto server = Server(kAnswer);
    ASSERT_TRUE(server);
    TempDirectory dir;
    engine::Random::Seed(20261225);

    long long windowMicroseconds = 0;
    int granted = 0;
    int untouched = 0;
    const int kills = KillCount(200);
    for (int kill = 0; kill <= kills; ++kill)
    {
        Reset(dir.Path(), server->Url());
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(fds[0]);
            RunClaim(dir.Path(), fds[1]);
        }
        close(fds[1]);
        int ready = -1;
        ASSERT_EQ(read(fds[0], &ready, sizeof ready), static_cast<ssize_t>(sizeof ready)) << "kill " << kill;
        const auto clicked = std::chrono::steady_clock::now();
        if (kill == 0)
        {
            // The first run is not killed: it measures the window from the click to the recording.
            int recorded = -1;
            ASSERT_EQ(read(fds[0], &recorded, sizeof recorded), static_cast<ssize_t>(sizeof recorded));
            windowMicroseconds =
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - clicked)
                    .count();
            int status = 0;
            waitpid(child, &status, 0);
        }
        else
        {
            const int delay = engine::Random::Range(0, static_cast<int>(windowMicroseconds * 6 / 5) + 1);
            std::this_thread::sleep_until(clicked + std::chrono::microseconds(delay));
            ::kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
        }
        close(fds[0]);

        const OnDisk found = Read(dir.Path());
        const bool claimed =
            found.coins == 100 && (found.timer == "Standby" || (found.timer == "08:00:00" && found.date == 20260501));
        const bool stillOffered = found.coins == 0 && found.timer == kOldTimer && found.date == kOldDate;
        ASSERT_TRUE(claimed != stillOffered) << "kill " << kill << ": coins " << found.coins << ", _timer \""
                                             << found.timer << "\", _date " << found.date;
        granted += claimed;
        untouched += stillOffered;
    }
    std::printf("click to recording: %lld us; %d kills left the reward granted, %d left it offered\n",
                windowMicroseconds, granted - 1, untouched);
    // Kills landed on both sides of the claim's commit, so the window was really met.
    EXPECT_GT(granted - 1, 0);
    EXPECT_GT(untouched, 0);
}

} // namespace
} // namespace vh::test
