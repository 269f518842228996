/*
 * Checks how the daily panel decides from the stored claim ("_timer" and "_date") and a network
 * time whether a reward is due, and what it shows, logs and commits. A typical test starts a
 * server, points TimeUrl at it, commits a claim with Store, builds the menu and lets SettleCheck
 * step frames until no check is in flight. That order matters, since the menu checks on its own
 * once built. The stores are globals set up and closed by the current DailyWorld, so Store needs a
 * living world. Later checks come from a claim, a countdown's end, a resume or reopening the
 * panel.
 */
#include "DailyWorld.h"
#include "platform/net/NetResult.h"

#include <optional>

namespace vh::test
{
namespace
{

using Clock = std::chrono::steady_clock;

// Writes a stored claim and commits it, as an earlier run left it.
void Store(std::optional<std::string> timer, std::optional<int> date, std::optional<int> timerAsInt = {})
{
    // An empty argument leaves its key absent, which the decision table uses as a case of its own.
    SaveStore& store = SaveStore::Get();
    if (timer)
        store.SetString("_timer", *timer);
    // The same key written as an integer, to leave a claim time that is stored but is no text.
    if (timerAsInt)
        store.SetInt("_timer", *timerAsInt);
    if (date)
        store.SetInt("_date", *date);
    // Restart and the Committed readers see only flushed data; without this the claim would be
    // missing from the "before" copies.
    store.Flush();
}

// Counts the lines that begin with the prefix: rfind with position 0 can match only at the start
// of the text.
int FailureLines(const LogCapture& log)
{
    int n = 0;
    for (const auto& line : log.Lines())
        n += line.text.rfind("The time request failed: ", 0) == 0;
    return n;
}

// Returns the first matching line, or an empty string when there is none, which then fails the
// caller's prefix check.
std::string FailureLine(const LogCapture& log)
{
    for (const auto& line : log.Lines())
        if (line.text.rfind("The time request failed: ", 0) == 0)
            return line.text;
    return {};
}

// One row of the decision table. The stored claim, the server's answer and the wait go in; the
// label, readiness, log line, committed claim and request count are what must come out. A null
// logged means the row expects the unusable-claim warning instead.
struct Decision
{
    const char* name;
    std::optional<std::string> timer;
    std::optional<int> date;
    std::optional<int> timerAsInt;
    const char* answer;
    Wait wait;
    const char* label;
    bool ready;
    const char* logged;
    // What is committed after the check ("(none)" / -1: absent).
    std::string committedTimer;
    int committedDate;
    int requests;
};

// A later network date makes the reward due whatever the wait, the same date measures the wait
// from the claim time, and an earlier date leaves the stored claim alone with nothing due. With no
// claim stored the reward is due without a request. "Standby" or an unusable claim gets the
// network time recorded as the claim and does not make the reward due.
TEST(DailyReward, DecidesOnTheStoredClaimAndTheNetworkTime)
{
    // From 11:30:00 to 12:00:00 exactly 1800 s have passed, so the wait counts as over at
    // equality; from 11:50:00 only 600 s have passed.
    const Wait halfHour{0, 30, 0};
    // Two rows use this to separate the date rule from the wait: 23:59:30 to 00:00:10 is only 40
    // s, yet due because the date changed, while 0:00:00 to 23:59:59 is 86399 s of 86400 on one
    // date and not due.
    const Wait day{24, 0, 0};
    const std::string warning = "is not usable; it is taken as \"Standby\"";
    const Decision rows[] = {
        {"never claimed",
         {},
         {},
         {},
         "2026-05-01/12:00:00",
         halfHour,
         "Take Reward",
         true,
         "==> Enableing button",
         "(none)",
         -1,
         0},
        {"first launch",
         "Standby",
         {},
         {},
         "2026-05-01/12:00:00",
         halfHour,
         "Checking!",
         false,
         "==> Time check complete!",
         "12:00:00",
         20260501,
         1},
        {"a later date",
         "12:00:00",
         20260430,
         {},
         "2026-05-01/08:00:00",
         halfHour,
         "Take Reward",
         true,
         "Day has passed",
         "12:00:00",
         20260430,
         1},
        {"the same date, wait over",
         "11:30:00",
         20260501,
         {},
         "2026-05-01/12:00:00",
         halfHour,
         "Take Reward",
         true,
         "Same Day - configuring now",
         "11:30:00",
         20260501,
         1},
        {"the same date, waiting",
         "11:50:00",
         20260501,
         {},
         "2026-05-01/12:00:00",
         halfHour,
         "Not Yet!",
         false,
         "Same Day - configuring now",
         "11:50:00",
         20260501,
         1},
        {"an earlier date",
         "12:00:00",
         20260502,
         {},
         "2026-05-01/12:00:00",
         halfHour,
         "Checking!",
         false,
         "error with date",
         "12:00:00",
         20260502,
         1},
        {"claimed just before midnight",
         "23:59:30",
         20260501,
         {},
         "2026-05-02/00:00:10",
         day,
         "Take Reward",
         true,
         "Day has passed",
         "23:59:30",
         20260501,
         1},
        {"a 24-hour wait",
         "0:00:00",
         20260501,
         {},
         "2026-05-01/23:59:59",
         day,
         "Not Yet!",
         false,
         "Same Day - configuring now",
         "0:00:00",
         20260501,
         1},
        {"a broken claim time",
         "soon",
         20260501,
         {},
         "2026-05-01/12:00:00",
         halfHour,
         "Checking!",
         false,
         nullptr,
         "12:00:00",
         20260501,
         1},
        {"a claim time without its date",
         "11:00:00",
         {},
         {},
         "2026-05-01/12:00:00",
         halfHour,
         "Checking!",
         false,
         nullptr,
         "12:00:00",
         20260501,
         1},
        {"a claim time that is no text",
         {},
         20260501,
         5,
         "2026-05-01/12:00:00",
         halfHour,
         "Checking!",
         false,
         nullptr,
         "12:00:00",
         20260501,
         1},
    };
    // One server serves the whole table. Its answer is replaced before each world is built, and
    // its request count keeps growing, hence requestsBefore.
    auto server = Server("");
    ASSERT_TRUE(server);
    int requestsBefore = 0;
    for (const Decision& row : rows)
    {
        SCOPED_TRACE(row.name);
        server->SetAnswer(row.answer);
        // A new world brings fresh memory stores, so a key the row leaves out is truly absent and
        // not left over from the row before.
        DailyWorld world;
        world.UseUrl(server->Url());
        Store(row.timer, row.date, row.timerAsInt);
        DailyReward* daily = world.BuildMenu(row.wait);
        ASSERT_TRUE(daily);
        ASSERT_TRUE(world.SettleCheck());
        EXPECT_EQ(world.Label(), row.label);
        EXPECT_EQ(daily->RewardReady, row.ready);
        EXPECT_EQ(world.Chest(), row.ready ? "red" : "white");
        if (row.logged)
        {
            EXPECT_LOGGED(world.Log(), row.logged);
        }
        else
        {
            // An unusable claim must be reported, not silently replaced; one warning-level line
            // with this text is enough.
            bool warned = false;
            for (const auto& line : world.Log().Lines())
                warned |= line.level == engine::LogLevel::Warning && line.text.find(warning) != std::string::npos;
            EXPECT_TRUE(warned);
        }
        // Read from a reopened copy of the save, so a value that was set but not flushed would not
        // pass.
        EXPECT_EQ(world.CommittedTimer(), row.committedTimer);
        EXPECT_EQ(world.CommittedDate(), row.committedDate);
        EXPECT_EQ(server->Requests() - requestsBefore, row.requests);
        requestsBefore = server->Requests();
        // A check alone must not grant coins, even when it finds the reward due.
        EXPECT_EQ(world.CommittedCoins(), 0);
    }
}

TEST(DailyReward, TheRingShowsTheShareOfTheWaitLeft)
{
    auto server = Server("2026-05-01/12:00:00");
    ASSERT_TRUE(server);
    DailyWorld world;
    world.UseUrl(server->Url());
    // Claimed 600 s before the answer with a wait of 1800 s, so 1200 s are left.
    Store("11:50:00", 20260501);
    DailyReward* daily = world.BuildMenu({0, 30, 0});
    ASSERT_TRUE(world.SettleCheck());
    EXPECT_NEAR(world.Ring(), 1200.f / 1800.f, 1e-3);
    EXPECT_LOGGED(world.Log(), "Old + 20260501");
    EXPECT_LOGGED(world.Log(), "Now + 20260501");
    // Game time moves the ring on: the server still answers 12:00:00, yet a minute later 1140 s
    // are left. The wider tolerance of 2e-3 amounts to 3.6 s of the 1800.
    world.Advance(60.f);
    EXPECT_NEAR(world.Ring(), 1140.f / 1800.f, 2e-3);
    EXPECT_TRUE(daily->_timerIsReady);
}

TEST(DailyReward, AClaimGrantsOnceCommitsWithItsCoinsAndRecordsTheNetworkTime)
{
    auto server = Server("2026-05-01/08:00:00");
    ASSERT_TRUE(server);
    // Outlives the first world, whose stores must be closed before the second world opens its own
    // from this copy.
    Committed afterClaim;
    {
        DailyWorld world;
        world.UseUrl(server->Url());
        Store("12:00:00", 20260430);
        DailyReward* daily = world.BuildMenu({0, 0, 30});
        ASSERT_TRUE(world.SettleCheck());
        ASSERT_TRUE(daily->RewardReady);
        // Changed only after the first check has settled, so this later time can reach the save
        // only through the check that follows the claim.
        server->SetAnswer("2026-05-01/08:00:05");
        daily->rewardClicked();
        // Before the answer: the coins and "Standby" are committed together.
        EXPECT_EQ(world.CommittedCoins(), 100);
        EXPECT_EQ(world.CommittedTimer(), "Standby");
        EXPECT_EQ(world.menu->rewards, 1);
        EXPECT_EQ(world.Label(), "Checking!");
        // Nothing is due any more, so this click grants nothing and only closes the panel. The
        // fixture's Kapat just counts, which leaves the panel active for the rest of the test.
        daily->rewardClicked();
        EXPECT_EQ(world.menu->rewards, 1);
        EXPECT_EQ(world.menu->closes, 1);
        ASSERT_TRUE(world.SettleCheck());
        EXPECT_LOGGED(world.Log(), "==> Claim Button Clicked");
        EXPECT_LOGGED(world.Log(), "YOU EARN 100 REWARDS");
        EXPECT_EQ(world.CommittedTimer(), "08:00:05");
        EXPECT_EQ(world.CommittedDate(), 20260501);
        // Recording the claim time does not decide anew, so the label stays until a later check.
        EXPECT_EQ(world.Label(), "Checking!");
        afterClaim = world.Restart();
    }
    // The next start, 10 s later: the same date, 20 s still to wait.
    server->SetAnswer("2026-05-01/08:00:15");
    // The address is not set again: TimeUrl and the CA file come back with the committed settings.
    DailyWorld world(&afterClaim);
    DailyReward* daily = world.BuildMenu({0, 0, 30});
    ASSERT_TRUE(world.SettleCheck());
    EXPECT_EQ(world.Label(), "Not Yet!");
    daily->rewardClicked();
    EXPECT_EQ(world.menu->rewards, 0);
    EXPECT_EQ(world.menu->closes, 1);
    EXPECT_EQ(world.CommittedCoins(), 100);
    // The countdown runs on game time and ends with a fresh reading.
    server->SetAnswer("2026-05-01/08:00:36");
    // With 20 s left, 19 s stop short of the end and the next 1.5 s pass it at 20.5 s. The fresh
    // answer of 08:00:36 is 31 s after the claim, beyond the 30 s wait.
    world.Advance(19.f);
    EXPECT_EQ(world.Log().Count("==> Validating time to make sure no speed hack!"), 0);
    world.Advance(1.5f);
    EXPECT_EQ(world.Log().Count("==> Validating time to make sure no speed hack!"), 1);
    ASSERT_TRUE(world.SettleCheck());
    EXPECT_EQ(world.Label(), "Take Reward");
    EXPECT_TRUE(daily->RewardReady);
}

TEST(DailyReward, AClaimDuringTheCountdownsRecheckGrantsOnce)
{
    // The 0.7 s delay keeps the countdown's recheck in flight long enough for the click to land
    // inside it.
    auto server = Server("2026-05-01/08:00:25", TimeServer::Mode::Slow, TimeServer::Tls::Trusted, 0.7);
    ASSERT_TRUE(server);
    DailyWorld world;
    world.UseUrl(server->Url());
    // At the first answer 25 s of the 30 have passed, so the countdown ends about 5 s later and
    // starts the recheck that StepUntil waits for.
    Store("8:00:00", 20260501);
    DailyReward* daily = world.BuildMenu({0, 0, 30});
    ASSERT_TRUE(world.SettleCheck());
    ASSERT_EQ(world.Label(), "Not Yet!");
    server->SetAnswer("2026-05-01/08:00:31");
    ASSERT_TRUE(world.StepUntil([&] { return daily->CheckInFlight(); }, 20));
    // While the recheck runs the reward is not yet confirmed, so this click must not grant, and
    // asking for another check must not lead to a second grant.
    daily->rewardClicked();
    daily->StartCheck();
    ASSERT_TRUE(world.SettleCheck());
    ASSERT_TRUE(daily->RewardReady);
    // The first click grants and uses up the due reward; the second finds nothing due.
    daily->rewardClicked();
    daily->rewardClicked();
    ASSERT_TRUE(world.SettleCheck());
    EXPECT_EQ(world.menu->rewards, 1);
    EXPECT_EQ(world.CommittedCoins(), 100);
    EXPECT_EQ(world.CommittedTimer(), "08:00:31");
}

// In every failure the stored claim is left alone and a due reward stays due.
void ExpectFailureShown(DailyWorld& world, const Committed& before, const char* label, const char* kind)
{
    EXPECT_EQ(world.Label(), label);
    EXPECT_EQ(world.Chest(), "white");
    EXPECT_FALSE(world.daily->RewardReady);
    // Uses the same keys and defaults as the Committed readers, so an absent claim compares equal
    // too.
    EXPECT_EQ(world.CommittedTimer(), before.save.GetString("_timer", "(none)"));
    EXPECT_EQ(world.CommittedDate(), before.save.GetInt("_date", -1));
    EXPECT_LOGGED(world.Log(), "Error");
    // A check logs its failure once, however many attempts it made.
    EXPECT_EQ(FailureLines(world.Log()), 1);
    EXPECT_EQ(FailureLine(world.Log()).rfind("The time request failed: " + std::string(kind) + ": ", 0), 0u)
        << FailureLine(world.Log());
    EXPECT_EQ(world.daily->LastFailure() == platform::NetFailure::None, false);
}

TEST(DailyRewardFailures, ServerDownShowsNoConnectionAndTheNextOpeningAsksAgain)
{
    const int port = FreePort();
    DailyWorld world;
    world.UseUrl("http://127.0.0.1:" + std::to_string(port) + "/time");
    Store("12:00:00", 20260430);
    // Taken before the menu exists, so it holds the claim as it was before the check could touch
    // it.
    const Committed before = world.Restart();
    world.BuildMenu();
    const auto started = Clock::now();
    ASSERT_TRUE(world.SettleCheck());
    // The pauses of 1 s and 2 s between the attempts add up to 3 s; 100 ms are left as slack.
    EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(2900));
    ExpectFailureShown(world, before, "No Connection!", "Unreachable");

    // The server comes back; opening the panel again asks again, and the reward is still due.
    std::string failure;
    auto server =
        TimeServer::Start("2026-05-01/12:00:00", TimeServer::Mode::Normal, TimeServer::Tls::Trusted, &failure);
    ASSERT_TRUE(server) << failure;
    world.UseUrl(server->Url());
    // The new check reads TimeUrl again, so closing and opening the panel is enough to reach the
    // new server.
    world.daily->GetGameObject().SetActive(false);
    world.daily->GetGameObject().SetActive(true);
    ASSERT_TRUE(world.SettleCheck());
    EXPECT_EQ(world.Label(), "Take Reward");
    EXPECT_TRUE(world.daily->RewardReady);
}

TEST(DailyRewardFailures, ASlowServerShowsCheckingThenNoConnectionWhileFramesGoOn)
{
    // The 30 s delay is far beyond the 6 s an attempt may take, so the attempts time out instead
    // of ending in a late answer.
    auto server = Server("2026-05-01/12:00:00", TimeServer::Mode::Slow, TimeServer::Tls::Trusted, 30.0);
    ASSERT_TRUE(server);
    DailyWorld world;
    world.UseUrl(server->Url());
    Store("12:00:00", 20260430);
    const Committed before = world.Restart();
    world.BuildMenu();
    const auto started = Clock::now();
    world.Step(5);
    EXPECT_EQ(world.Label(), "Checking!");
    const engine::TimeState& time = world.GetEngine().GetTime();
    const auto framesBefore = time.frame;
    // Three attempts and the pauses make 3 * 6 + 1 + 2 = 21 s, more than the default limit of 15
    // s, so the limit is raised.
    ASSERT_TRUE(world.SettleCheck(25.0));
    const auto took = Clock::now() - started;
    // Three attempts of 6 s, 1 s and 2 s apart.
    EXPECT_LE(took, std::chrono::seconds(22));
    EXPECT_GE(took, std::chrono::seconds(18));
    // Shows that the requests do not block the frame loop; a blocking wait would leave only a
    // handful of frames.
    EXPECT_GT(time.frame - framesBefore, 1000u);
    EXPECT_EQ(server->Requests(), 3);
    ExpectFailureShown(world, before, "No Connection!", "TimedOut");
}

// One bad answer. The expected request count is 3 where the failure is retried and 1 where it is
// final.
struct WrongAnswer
{
    const char* name;
    TimeServer::Mode mode;
    std::string body;
    int requests;
    const char* excerpt; // nullptr: not checked
};

TEST(DailyRewardFailures, AWrongAnswerShowsServerErrorAndOnlyA5xxIsRetried)
{
    // The log quotes the answer with escapes: a line break shows as a backslash and n, an
    // unprintable byte as \x and two hex digits. The "bytes" row passes its length of 20 because
    // the text holds a zero byte that would otherwise end it.
    const WrongAnswer rows[] = {
        {"500", TimeServer::Mode::ServerError, "", 3, "<html><body>Internal Server Error</body></html>\\n"},
        {"HTML", TimeServer::Mode::Normal, "<!DOCTYPE html>\n<html><body>2026-05-01/12:00:00</body></html>\n", 1,
         "<!DOCTYPE html>\\n<html><body>2026-05-01/12:00:00</body></html>\\n"},
        {"impossible date and time", TimeServer::Mode::Normal, "2026-13-40/25:61:00", 1, "2026-13-40/25:61:00"},
        {"2 KB", TimeServer::Mode::Oversized, "", 1, nullptr},
        {"a date alone", TimeServer::Mode::Normal, "2026-12-25", 1, "2026-12-25"},
        {"a redirect", TimeServer::Mode::Redirect, "", 1, nullptr},
        {"bytes", TimeServer::Mode::Normal, std::string("2026-05-01/12:00:0\0\xff", 20), 1,
         "2026-05-01/12:00:0\\x00\\xFF"},
    };
    for (const WrongAnswer& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new server for each row starts its request count afresh, so the count can be compared
        // directly.
        auto server = Server(row.body, row.mode);
        ASSERT_TRUE(server);
        DailyWorld world;
        world.UseUrl(server->Url());
        Store("12:00:00", 20260430);
        const Committed before = world.Restart();
        world.BuildMenu();
        ASSERT_TRUE(world.SettleCheck());
        ExpectFailureShown(world, before, "Server Error!", "BadAnswer");
        EXPECT_EQ(server->Requests(), row.requests);
        const std::string line = FailureLine(world.Log());
        if (row.excerpt)
        {
            EXPECT_NE(line.find(std::string("(answer: \"") + row.excerpt + "\")"), std::string::npos) << line;
        }
        // The opening text is 10 characters long and the closing quote and bracket are 2, hence
        // the 12 taken off to leave the excerpt alone.
        const auto open = line.find("(answer: \"");
        if (open != std::string::npos)
        {
            // At most 64 bytes of the answer, each shown as at most four characters.
            EXPECT_LE(line.size() - open - 12, 64u * 4) << line;
        }
    }
}

TEST(DailyRewardFailures, AWrongCertificateShowsServerErrorWithNoRetryAndNoPlainFallBack)
{
    for (const auto tls : {TimeServer::Tls::SelfSigned, TimeServer::Tls::OtherHost})
    {
        auto server = Server("2026-05-01/12:00:00", TimeServer::Mode::Normal, tls);
        ASSERT_TRUE(server);
        DailyWorld world;
        world.UseUrl(server->Url());
        Store("12:00:00", 20260430);
        const Committed before = world.Restart();
        world.BuildMenu();
        ASSERT_TRUE(world.SettleCheck());
        ExpectFailureShown(world, before, "Server Error!", "Certificate");
        // The certificate is rejected during the handshake, before an HTTP request is sent, so the
        // server counts none.
        EXPECT_EQ(server->Requests(), 0);
    }
}

TEST(DailyRewardFailures, ARefusedOrMissingAddressShowsServerError)
{
    const std::pair<const char*, const char*> rows[] = {
        {"http://time.example.org/date.php", "Refused"},
        {"", "NotConfigured"},
    };
    for (const auto& [url, kind] : rows)
    {
        SCOPED_TRACE(kind);
        DailyWorld world;
        world.UseUrl(url);
        Store("12:00:00", 20260430);
        const Committed before = world.Restart();
        world.BuildMenu();
        ASSERT_TRUE(world.SettleCheck());
        ExpectFailureShown(world, before, "Server Error!", kind);
    }
}

TEST(DailyReward, EveryResumeStartsANewCheck)
{
    auto server = Server("2026-05-01/12:00:00");
    ASSERT_TRUE(server);
    DailyWorld world;
    world.UseUrl(server->Url());
    Store("11:50:00", 20260501);
    world.BuildMenu({0, 30, 0});
    ASSERT_TRUE(world.SettleCheck());
    EXPECT_EQ(world.Log().Count("==> Checking for new time"), 1);
    // Only the return from the pause starts a check, so the pair adds one to the count, not two.
    world.GetEngine().NotifyApplicationPause(true);
    world.GetEngine().NotifyApplicationPause(false);
    ASSERT_TRUE(world.SettleCheck());
    EXPECT_EQ(world.Log().Count("==> Checking for new time"), 2);
    EXPECT_EQ(server->Requests(), 2);
    // With the panel closed, the check waits for the panel to open.
    world.daily->GetGameObject().SetActive(false);
    world.GetEngine().NotifyApplicationPause(false);
    world.Step(3);
    EXPECT_EQ(world.Log().Count("==> Checking for new time"), 2);
    world.daily->GetGameObject().SetActive(true);
    ASSERT_TRUE(world.SettleCheck());
    EXPECT_EQ(world.Log().Count("==> Checking for new time"), 3);
    EXPECT_EQ(world.Label(), "Not Yet!");
}

TEST(DailyReward, AClaimOfflineIsRecordedAtTheNextGoodAnswer)
{
    DailyWorld world;
    world.UseUrl("http://127.0.0.1:" + std::to_string(FreePort()) + "/time");
    // With nothing stored the reward is due at once without the network, so it can be claimed
    // while the server cannot be reached.
    DailyReward* daily = world.BuildMenu();
    world.Step();
    ASSERT_TRUE(daily->RewardReady);
    daily->rewardClicked();
    ASSERT_TRUE(world.SettleCheck());
    EXPECT_EQ(world.Label(), "No Connection!");
    EXPECT_EQ(world.CommittedCoins(), 100);
    EXPECT_EQ(world.CommittedTimer(), "Standby");
    auto server = Server("2026-05-01/12:00:00");
    ASSERT_TRUE(server);
    world.UseUrl(server->Url());
    // The resume starts the check that turns "Standby" into a real claim time. The reward count
    // staying at 1 shows that recording it does not grant again.
    world.GetEngine().NotifyApplicationPause(false);
    ASSERT_TRUE(world.SettleCheck());
    EXPECT_EQ(world.CommittedTimer(), "12:00:00");
    EXPECT_EQ(world.CommittedDate(), 20260501);
    EXPECT_EQ(world.menu->rewards, 1);
}

TEST(DailyReward, AClaimIsRecordedEvenWhenThePanelClosesBeforeTheAnswer)
{
    // The half second leaves time to close the panel before the answer arrives.
    auto server = Server("2026-05-01/08:00:00", TimeServer::Mode::Slow, TimeServer::Tls::Trusted, 0.5);
    ASSERT_TRUE(server);
    DailyWorld world;
    world.UseUrl(server->Url());
    DailyReward* daily = world.BuildMenu();
    world.Step();
    ASSERT_TRUE(daily->RewardReady);
    daily->rewardClicked();
    world.Step();
    daily->GetGameObject().SetActive(false);
    // Waits on the save itself, as the recorded claim is what counts here and the panel is closed.
    // At the time limit StepUntil returns false and the test ends.
    ASSERT_TRUE(world.StepUntil([&] { return world.CommittedTimer() != "Standby"; }));
    EXPECT_EQ(world.CommittedTimer(), "08:00:00");
    EXPECT_EQ(world.CommittedDate(), 20260501);
    EXPECT_EQ(world.CommittedCoins(), 100);
}

TEST(DailyReward, TheContentCheckRefusesAZeroWait)
{
    DailyWorld world;
    // With all three parts zero the panel is not built and BuildMenu returns null; the log must
    // then name both the component and the field.
    EXPECT_FALSE(world.BuildMenu({0, 0, 0}));
    bool named = false;
    for (const auto& line : world.Log().Lines())
        named |= line.text.find("DailyReward") != std::string::npos && line.text.find("hours") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST(DailyReward, SpeaksTheCurrentLanguage)
{
    DailyWorld world;
    // Set before the menu is built, so the label is made in this language. No claim is stored, so
    // the text is that of "Take Reward" and no server is needed.
    SettingsStore::Get().SetString("Language", "TURKISH");
    world.BuildMenu();
    world.Step();
    EXPECT_EQ(world.Label(), "Ödülü Al");
}

} // namespace
} // namespace vh::test
