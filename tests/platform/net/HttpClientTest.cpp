/*
 * Runs HttpClient against small local time servers and checks what its completions report: the
 * kind of failure, the number of attempts, the body, and how many requests the server saw. Four
 * tests turn the completion into a future through a promise and wait for it, while the stop test
 * counts completions, as none may come. Which CA is trusted is static state in NetPolicy, so a
 * test sets it before it sends anything.
 */
#include "NetTestHelpers.h"

#include <memory>
#include <vector>

namespace vh::platform
{
namespace
{

using test::TimeServer;
using Clock = std::chrono::steady_clock;

// One expected outcome. The failure kind alone does not tell whether a request is retried: a 500
// and a redirect are both BadAnswer, yet the first takes 3 attempts and the second 1.
struct Row
{
    const char* name;
    TimeServer::Mode mode;
    TimeServer::Tls tls;
    NetFailure failure;
    int attempts;
    int requests; // -1: not checked
};

// Every row runs at once on one client: its worker carries them side by side.
TEST(HttpClient, GivesEachFailureItsKindAndRetriesOnlyWhatMayPass)
{
    TrustTestCa trust;
    // The two certificate rows expect 0 requests: the handshake fails before any HTTP is sent, and
    // a second attempt would meet the same certificate.
    const Row rows[] = {
        {"answer", TimeServer::Mode::Normal, TimeServer::Tls::Trusted, NetFailure::None, 1, 1},
        {"plain http to this machine", TimeServer::Mode::Normal, TimeServer::Tls::None, NetFailure::None, 1, 1},
        {"500", TimeServer::Mode::ServerError, TimeServer::Tls::Trusted, NetFailure::BadAnswer, 3, 3},
        {"redirect", TimeServer::Mode::Redirect, TimeServer::Tls::Trusted, NetFailure::BadAnswer, 1, 1},
        {"oversized", TimeServer::Mode::Oversized, TimeServer::Tls::Trusted, NetFailure::BadAnswer, 1, 1},
        {"self-signed", TimeServer::Mode::Normal, TimeServer::Tls::SelfSigned, NetFailure::Certificate, 1, 0},
        {"another host's", TimeServer::Mode::Normal, TimeServer::Tls::OtherHost, NetFailure::Certificate, 1, 0},
    };
    HttpClient client;
    struct Pending
    {
        const Row* row;
        std::unique_ptr<TimeServer> server;
        std::string url;
        std::promise<NetResult> promise;
        std::future<NetResult> result;
    };
    std::vector<std::unique_ptr<Pending>> pending;
    auto ask = [&](const Row* row, std::unique_ptr<TimeServer> server, std::string url) {
        auto p = std::make_unique<Pending>();
        p->row = row;
        p->server = std::move(server);
        p->url = std::move(url);
        p->result = p->promise.get_future();
        // The completion captures the plain pointer, because the unique_ptr itself moves into the
        // vector below. The Pending keeps its address when the vector grows.
        client.Get(p->url, [raw = p.get()](NetResult r) { raw->promise.set_value(std::move(r)); });
        pending.push_back(std::move(p));
    };
    for (const Row& row : rows)
    {
        std::string failure;
        auto server = TimeServer::Start("2026-05-01/12:00:00\n", row.mode, row.tls, &failure);
        ASSERT_TRUE(server) << failure;
        // Read before the call below: that call moves the server away, and the order in which
        // arguments are evaluated is not fixed.
        const std::string url = server->Url();
        ask(&row, std::move(server), url);
    }
    // A TLS request to a plain server: no fall-back to plain http.
    const Row plainServer{
        "https to a plain server", TimeServer::Mode::Normal, TimeServer::Tls::None, NetFailure::Certificate, 1, 0};
    {
        std::string failure;
        auto server = TimeServer::Start("2026-05-01/12:00:00\n", plainServer.mode, plainServer.tls, &failure);
        ASSERT_TRUE(server) << failure;
        const std::string url = "https://127.0.0.1:" + std::to_string(server->Port()) + "/time";
        ask(&plainServer, std::move(server), url);
    }
    // No server object stands behind this row and the next two, so requests is -1 and the loop
    // below leaves the null server alone.
    const Row down{"nothing listens", TimeServer::Mode::Normal, TimeServer::Tls::None, NetFailure::Unreachable, 3, -1};
    ask(&down, nullptr, "https://127.0.0.1:" + std::to_string(test::FreePort()) + "/time");
    const Row elsewhere{
        "plain http elsewhere", TimeServer::Mode::Normal, TimeServer::Tls::None, NetFailure::Refused, 1, -1};
    ask(&elsewhere, nullptr, "http://time.example.org/date.php");
    const Row unset{"no address", TimeServer::Mode::Normal, TimeServer::Tls::None, NetFailure::NotConfigured, 1, -1};
    ask(&unset, nullptr, "");

    const auto started = Clock::now();
    for (auto& p : pending)
    {
        // The limit leaves room for the slowest rows, which wait 1 s and 2 s between three
        // attempts. It also turns a completion that never comes into a failed test instead of a
        // hang.
        ASSERT_EQ(p->result.wait_for(std::chrono::seconds(30)), std::future_status::ready) << p->row->name;
        const NetResult r = p->result.get();
        EXPECT_EQ(NetFailureName(r.failure), NetFailureName(p->row->failure)) << p->row->name << ": " << r.detail;
        EXPECT_EQ(r.attempts, p->row->attempts) << p->row->name;
        if (p->row->requests >= 0)
        {
            EXPECT_EQ(p->server->Requests(), p->row->requests) << p->row->name;
        }
        if (r.Ok())
        {
            EXPECT_EQ(r.body, "2026-05-01/12:00:00\n") << p->row->name;
        }
        else
        {
            EXPECT_NE(r.detail, "") << p->row->name;
        }
    }
    // Three refused connects, 1 s and 2 s apart.
    EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(2900));
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST(HttpClient, KeepsTheStartOfAWrongAnswerForTheLog)
{
    TrustTestCa trust;
    std::string failure;
    auto server = TimeServer::Start("", TimeServer::Mode::Oversized, TimeServer::Tls::Trusted, &failure);
    ASSERT_TRUE(server) << failure;
    HttpClient client;
    std::promise<NetResult> promise;
    client.Get(server->Url(), [&](NetResult r) { promise.set_value(std::move(r)); });
    const NetResult r = promise.get_future().get();
    EXPECT_EQ(r.failure, NetFailure::BadAnswer);
    // An oversized answer is cut, not dropped: its first 1024 bytes stay in the body although the
    // request failed.
    EXPECT_EQ(r.body.size(), 1024u);
    EXPECT_EQ(r.body.rfind("2026-05-01/12:00:00xxx", 0), 0u);
}

TEST(HttpClient, RetriesATimeOutAndGivesUpAfterTheLastAttempt)
{
    TrustTestCa trust;
    std::string failure;
    auto server =
        TimeServer::Start("2026-05-01/12:00:00", TimeServer::Mode::Slow, TimeServer::Tls::Trusted, &failure, 30.0);
    ASSERT_TRUE(server) << failure;
    // Three attempts of 600 ms with waits of 100 ms and 200 ms between them come to about 2.1 s.
    HttpClient client(QuickRetries());
    std::promise<NetResult> promise;
    client.Get(server->Url(), [&](NetResult r) { promise.set_value(std::move(r)); });
    const NetResult r = promise.get_future().get();
    EXPECT_EQ(r.failure, NetFailure::TimedOut) << r.detail;
    EXPECT_EQ(r.attempts, 3);
    EXPECT_EQ(server->Requests(), 3);
}

TEST(HttpClient, TrustsOnlyWhatVerifiesWithoutTheTestCa)
{
    // Sets the extra CA file itself, so the result does not hang on what an earlier test left
    // behind.
    NetPolicy::SetExtraCaFile("");
    std::string failure;
    auto server =
        TimeServer::Start("2026-05-01/12:00:00", TimeServer::Mode::Normal, TimeServer::Tls::Trusted, &failure);
    ASSERT_TRUE(server) << failure;
    HttpClient client;
    std::promise<NetResult> promise;
    client.Get(server->Url(), [&](NetResult r) { promise.set_value(std::move(r)); });
    const NetResult r = promise.get_future().get();
    EXPECT_EQ(r.failure, NetFailure::Certificate) << r.detail;
    EXPECT_EQ(server->Requests(), 0);
}

TEST(HttpClient, StopAbandonsTransfersAndRetryWaits)
{
    TrustTestCa trust;
    std::string failure;
    auto slow =
        TimeServer::Start("2026-05-01/12:00:00", TimeServer::Mode::Slow, TimeServer::Tls::Trusted, &failure, 30.0);
    ASSERT_TRUE(slow) << failure;
    HttpClient client;
    // Atomic, since completions may be run by the client's worker while the test reads the count.
    std::atomic<int> completed{0};
    client.Get(slow->Url(), [&](NetResult) { ++completed; });
    client.Get("https://127.0.0.1:" + std::to_string(test::FreePort()) + "/time", [&](NetResult) { ++completed; });
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    // Stop has to meet a transfer that is really under way, so wait until the server has seen the
    // request. The other request, to a port nobody listens on, is there for the wait between
    // attempts.
    while (slow->Requests() == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(slow->Requests(), 1);
    const auto before = Clock::now();
    client.Stop();
    // The 100 ms figure is bench/net's; here: it never waits for the server or the retry.
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(1));
    EXPECT_EQ(completed.load(), 0);
    client.Get(slow->Url(), [&](NetResult) { ++completed; });
    EXPECT_EQ(completed.load(), 0);
}

} // namespace
} // namespace vh::platform
