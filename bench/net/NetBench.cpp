// The network's cost to the frame loop: NetSystem's main-thread work per frame with a transfer in flight, the
// time answer's parser, the main menu's frames against a slow server and idle, and how long quitting takes
// with a transfer in flight.

#include "engine/core/Log.h"
#include "engine/ui/UiComponents.h"
#include "persistence/GameStores.h"
#include "persistence/SaveStore.h"
#include "persistence/SettingsStore.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetPolicy.h"
#include "platform/net/NetSystem.h"
#include "support/NetTestServers.h"
#include "support/TestWorld.h"
#include "ui/daily/DailyReward.h"
#include "ui/daily/TimeAnswer.h"
#include "ui/daily/UiDailyComponents.h"
#include "ui/feedback/FeedbackWorld.h"
#include "ui/feedback/MailSettings.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using namespace vh;
using Clock = std::chrono::steady_clock;

// Sorts its own copy, so the caller's samples keep their order. The index is p * size cut to a
// whole number: for 1000 samples p = 0.99 reads index 990, and p = 1.0 would give 1000, which the
// clamp turns into 999, the largest sample. No samples give 0.
double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

// Starts a TLS server in its slow mode, which leaves a request waiting long enough to measure
// around it. The test CA is registered first, so that the client can accept the server's
// certificate. The result may be null, and callers have to check it.
std::unique_ptr<test::TimeServer> SlowServer()
{
    platform::NetPolicy::SetExtraCaFile(test::TestCertificates::Get().caFile);
    return test::TimeServer::Start("2026-05-01/12:00:00", test::TimeServer::Mode::Slow, test::TimeServer::Tls::Trusted,
                                   nullptr, 120.0);
}

void NetSystemFrameWithATransferInFlight(benchmark::State& state)
{
    engine::Log::SetPrintToStdout(false);
    auto server = SlowServer();
    if (!server)
        return state.SkipWithError("the time server did not start");
    test::TestWorld world;
    auto* net = world.GetEngine().AddSystem(std::make_unique<platform::NetSystem>());
    engine::Object owner;
    net->Get(server->Url(), owner, [](const platform::NetResult&) {});
    // Waits until the server has counted the request; otherwise the first samples could be taken
    // before the transfer is under way. The wait has no time limit.
    while (server->Requests() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::vector<double> micros;
    for (auto _ : state)
    {
        // Each iteration starts a new set of samples, so the counters after the loop describe the
        // last 1000 frames.
        micros.clear();
        for (int frame = 0; frame < 1000; ++frame)
        {
            const auto start = Clock::now();
            // Called directly instead of stepping the world, which keeps the other systems' work
            // out of the samples.
            net->BeginFrame(world.GetEngine());
            micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["max_us"] = Percentile(micros, 1.0);
}
// The count is fixed because an iteration is already 1000 frames, and letting the library choose
// could outlast the slow transfer.
BENCHMARK(NetSystemFrameWithATransferInFlight)->Iterations(5)->Unit(benchmark::kMicrosecond);

void TimeAnswerParse(benchmark::State& state)
{
    // Two well-formed answers, one with a one-digit hour and a CRLF ending, then one with month,
    // day, hour and minute out of range, and an HTML error page. The mask in the loop, i++ & 3,
    // walks indices 0 to 3 and so depends on there being four.
    const std::string answers[] = {"2026-05-01/12:00:00\n", "2026-12-31/9:05:07\r\n", "2026-13-40/25:61:00",
                                   "<html><body>Internal Server Error</body></html>"};
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(TimeAnswer::Parse(answers[i++ & 3]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TimeAnswerParse);

// The main menu's daily panel, frame by frame: idle after its check, or with its check waiting on a slow
// server.
void MenuFrames(benchmark::State& state)
{
    const bool slow = state.range(0) == 1;
    engine::Log::SetPrintToStdout(false);
    engine::RegisterUiComponents();
    RegisterUiDailyComponents();
    // Memory stores keep the run away from real save files; they are set before the first use of
    // either store below.
    GameStores::UseMemory();
    std::unique_ptr<test::TimeServer> server = slow ? SlowServer() : nullptr;
    if (slow && !server)
        return state.SkipWithError("the time server did not start");
    SettingsStore::Get().SetString("TimeUrl", slow ? server->Url() : std::string());
    SaveStore::Get().SetString("_timer", "12:00:00");
    // The stored day is the one before the day the slow server is started with.
    SaveStore::Get().SetInt("_date", 20260430);
    {
        // The world has a block of its own so that it is destroyed before GameStores::Close, while
        // its components can still reach the stores.
        test::TestWorld world;
        world.GetEngine().AddSystem(std::make_unique<platform::NetSystem>());
        world.Build(R"({"name": "TimeManager", "components": [{"type": "TimeManager"}]})");
        world.Build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "DailyReward", "components": [{"type": "RectTransform"},
                {"type": "DailyReward", "timeLabel": "Label", "_progress": "Ring", "Chest": "Chest"}],
             "children": [
                {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                {"name": "Ring", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                {"name": "Chest", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})");
        // Ten untimed steps take the start of the scene out of the samples.
        world.Step(10);
        std::vector<double> micros;
        for (auto _ : state)
        {
            micros.clear();
            for (int frame = 0; frame < 1000; ++frame)
            {
                const auto start = Clock::now();
                world.Step();
                micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            }
        }
        state.counters["p99_us"] = Percentile(micros, 0.99);
        state.counters["median_us"] = Percentile(micros, 0.5);
    }
    GameStores::Close();
}
BENCHMARK(MenuFrames)->Arg(0)->Arg(1)->ArgNames({"slow"})->Iterations(3)->Unit(benchmark::kMillisecond);

// The rating panel's frames while its mail waits on a server that never greets: the panel's own work (one
// atomic load) and the whole frame of its small scene.
void RatingFramesWithAMailInFlight(benchmark::State& state)
{
    engine::Log::SetPrintToStdout(false);
    // The password given here has to match the one put into the settings below.
    auto server = test::MailTestServer::Start(test::MailTestServer::Mode::Slow, "pw");
    if (!server)
        return state.SkipWithError("the mail server did not start");
    // The port is known only once the server runs, so the services text is put together here.
    const std::string services = R"({"mailFrom": "game@127.0.0.1", "mailTo": "feedback@127.0.0.1", "SmtpPort": )" +
                                 std::to_string(server->Port()) + "}";
    test::FeedbackWorld world(services);
    SettingsStore::Get().SetString(MailSettings::kPasswordKey, "pw");
    world.Panel().RateUs();
    world.Panel().SendMail();
    // Without a mail on its way the loop would measure an idle panel, so the run is given up
    // instead.
    if (world.Panel().State() != RatingPanel::MailState::Sending)
        return state.SkipWithError("the mail did not start");
    std::vector<double> panel, frames;
    for (auto _ : state)
    {
        panel.clear();
        frames.clear();
        for (int frame = 0; frame < 1000; ++frame)
        {
            auto start = Clock::now();
            // The panel's update is timed by itself and then the whole step, in separate series;
            // the frame figures do not contain this direct call.
            world.Panel().Update();
            panel.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            start = Clock::now();
            world.Step();
            frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    // Checked again after the loop, because a mail that ended on the way would mix idle frames
    // into the samples.
    if (world.Panel().State() != RatingPanel::MailState::Sending)
        return state.SkipWithError("the mail ended during the measurement");
    state.counters["panel_p99_us"] = Percentile(panel, 0.99);
    state.counters["panel_max_us"] = Percentile(panel, 1.0);
    state.counters["frame_median_us"] = Percentile(frames, 0.5);
    state.counters["frame_p99_us"] = Percentile(frames, 0.99);
}
BENCHMARK(RatingFramesWithAMailInFlight)->Iterations(3)->Unit(benchmark::kMillisecond);

void QuitWithATransferInFlight(benchmark::State& state)
{
    auto server = SlowServer();
    if (!server)
        return state.SkipWithError("the time server did not start");
    std::vector<double> millis;
    for (auto _ : state)
    {
        // Creating the client and getting its transfer under way are setup; just Stop is measured.
        state.PauseTiming();
        platform::HttpClient client;
        // One server serves all the iterations and its count keeps growing, so the wait looks for
        // a change from this value rather than for a non-zero count.
        const int before = server->Requests();
        client.Get(server->Url(), [](platform::NetResult) {});
        while (server->Requests() == before)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        state.ResumeTiming();
        const auto start = Clock::now();
        client.Stop();
        // The library reports an average over the iterations; these samples are kept to show the
        // slowest of the 20 stops as well.
        millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    state.counters["max_ms"] = Percentile(millis, 1.0);
}
BENCHMARK(QuitWithATransferInFlight)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
