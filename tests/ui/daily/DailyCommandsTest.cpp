/*
 * Drives the console through the daily-reward commands and compares the text they print. Each test
 * builds a DailyWorld with its own memory stores, registers the commands on a Console and feeds
 * lines to RunLine, which steps the world until a pending command ends. The first test goes
 * through a local time server and reads the panel's state back; the second needs no server and
 * watches which settings reach the store.
 */
#include "DailyWorld.h"
#include "console/Console.h"
#include "console/PendingCommand.h"
#include "persistence/ServiceSettings.h"
#include "ui/daily/DailyConsoleCommands.h"

namespace vh::test
{
namespace
{

// Runs one line to its end, stepping the world while it is pending; returns every line it printed.
std::string RunLine(DailyWorld& world, Console& console, const std::string& line)
{
    // Filled by reference through print, so it is declared before the pending command and outlives
    // it.
    std::string out;
    auto print = [&out](std::string_view text) { out += std::string(text) + "\n"; };
    std::unique_ptr<PendingCommand> pending = console.Run(line, print);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // A command that finishes at once leaves pending null and skips the loop. One still pending
    // after 20 s is given up, so the test does not hang.
    while (pending && std::chrono::steady_clock::now() < deadline)
    {
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (pending->Tick())
            pending.reset();
    }
    return out;
}

TEST(DailyCommands, CheckAndPrintTheDailyReward)
{
    auto server = Server("2026-05-01/12:00:00");
    ASSERT_TRUE(server);
    DailyWorld world;
    Console console(world.GetEngine());
    RegisterDailyCommands(console);
    EXPECT_EQ(RunLine(world, console, "setting TimeUrl " + server->Url()), "ok\n");
    EXPECT_EQ(SettingsStore::Get().GetString("TimeUrl"), server->Url());
    // Claimed at 11:50 with a 30-minute wait and read at 12:00: 20 minutes remain, which gives the
    // ring 1200 / 1800 = 0.667 below.
    SaveStore::Get().SetString("_timer", "11:50:00");
    SaveStore::Get().SetInt("_date", 20260501);
    ASSERT_TRUE(world.BuildMenu({0, 30, 0}));
    EXPECT_EQ(RunLine(world, console, "daily check"), "ok\n");
    EXPECT_EQ(RunLine(world, console, "print daily"), "_timer \"11:50:00\"\n"
                                                      "_date 20260501\n"
                                                      "ready false\n"
                                                      "label \"Not Yet!\"\n"
                                                      "ring 0.667 counting down\n"
                                                      "chest white\n"
                                                      "checking false\n"
                                                      "last failure None\n"
                                                      "ok\n");
    EXPECT_EQ(RunLine(world, console, "print nettime"), "nettime 2026-05-01/12:00:00 date 20260501\nok\n");
}

TEST(DailyCommands, TheSettingCommandWritesOnlyOperatorSettingsAndNeverThePassword)
{
    DailyWorld world;
    Console console(world.GetEngine());
    RegisterDailyCommands(console);
    EXPECT_EQ(RunLine(world, console, "setting TimeUrl https://127.0.0.1:1/time"), "ok\n");
    EXPECT_EQ(ServiceSettings::String("TimeUrl"), "https://127.0.0.1:1/time");
    // Reopened holds only committed data, so this shows that the command also flushes the setting.
    EXPECT_EQ(world.settings->Reopened().GetString("TimeUrl"), "https://127.0.0.1:1/time");
    EXPECT_EQ(RunLine(world, console, "setting Bogus 1").rfind("error: there is no operator setting 'Bogus'", 0), 0u);
    EXPECT_FALSE(SettingsStore::Get().HasKey("Bogus"));
    const std::string refused = RunLine(world, console, "setting mailFromPassword hunter2");
    EXPECT_EQ(refused.rfind("error: ", 0), 0u) << refused;
    EXPECT_EQ(refused.find("hunter2"), std::string::npos);
    EXPECT_FALSE(SettingsStore::Get().HasKey("mailFromPassword"));
}

} // namespace
} // namespace vh::test
