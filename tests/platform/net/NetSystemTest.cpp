/*
 * Checks how NetSystem carries HTTP results into the engine. A transfer runs on in real time, its
 * result waits, and a later frame calls the completion on the thread that steps the world. An
 * owner object goes with each request and decides whether the completion is still called. The
 * tests therefore control when frames are stepped and when the owner or the engine is destroyed.
 */
#include "platform/net/NetSystem.h"

#include "NetTestHelpers.h"
#include "engine/core/Engine.h"
#include "support/TestWorld.h"

#include <thread>

namespace vh::platform
{
namespace
{

using test::TimeServer;
using Clock = std::chrono::steady_clock;

struct Owner : engine::Object
{
};

// Steps frames until `done` or the real-time limit.
template <class F>
bool StepUntil(test::TestWorld& world, F done, double seconds = 10.0)
{
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && Clock::now() < deadline)
    {
        world.Step();
        // Transfers take real time, so the pause lets them go on between frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asked once more, so a condition met by the last frame still counts after the limit.
    return done();
}

TEST(NetSystem, HandsCompletionsBackOnTheFrameLoop)
{
    TrustTestCa trust;
    std::string failure;
    auto server =
        TimeServer::Start("2026-05-01/12:00:00", TimeServer::Mode::Normal, TimeServer::Tls::Trusted, &failure);
    ASSERT_TRUE(server) << failure;
    test::TestWorld world;
    auto* net = world.GetEngine().AddSystem(std::make_unique<NetSystem>());
    Owner owner;
    std::thread::id calledOn;
    std::string body;
    net->Get(server->Url(), owner, [&](const NetResult& r) {
        calledOn = std::this_thread::get_id();
        body = r.body;
    });
    EXPECT_EQ(net->InFlight(), 1);
    // Nothing arrives outside a frame, however long the transfer has been done.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    // Waits without stepping: the client's own count falls to 0 when the transfer is over, while
    // the system's count holds until the completion has been handed out.
    while (net->Client().InFlight() > 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(body, "");
    world.Step();
    EXPECT_EQ(body, "2026-05-01/12:00:00");
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_EQ(net->InFlight(), 0);
}

TEST(NetSystem, DropsACompletionWhoseOwnerIsGone)
{
    TrustTestCa trust;
    std::string failure;
    auto server =
        TimeServer::Start("2026-05-01/12:00:00", TimeServer::Mode::Normal, TimeServer::Tls::Trusted, &failure);
    ASSERT_TRUE(server) << failure;
    test::TestWorld world;
    auto* net = world.GetEngine().AddSystem(std::make_unique<NetSystem>());
    auto gone = std::make_unique<Owner>();
    Owner kept;
    int goneCalls = 0;
    int keptCalls = 0;
    net->Get(server->Url(), *gone, [&](const NetResult&) { ++goneCalls; });
    net->Get(server->Url(), kept, [&](const NetResult&) { ++keptCalls; });
    // No frame has run since the two requests, so neither completion has been called yet. The
    // dropped request still has to leave InFlight, or the wait below would run into its limit.
    gone.reset();
    EXPECT_TRUE(StepUntil(world, [&] { return net->InFlight() == 0; }));
    EXPECT_EQ(goneCalls, 0);
    EXPECT_EQ(keptCalls, 1);
}

TEST(NetSystem, AnEngineThatGoesAbandonsItsTransfers)
{
    TrustTestCa trust;
    std::string failure;
    auto slow =
        TimeServer::Start("2026-05-01/12:00:00", TimeServer::Mode::Slow, TimeServer::Tls::Trusted, &failure, 30.0);
    ASSERT_TRUE(slow) << failure;
    // Declared outside the block so that it outlives the world: the missing call is then due to
    // the engine's end and not to a lost owner.
    Owner owner;
    int calls = 0;
    const auto before = Clock::now();
    {
        test::TestWorld world;
        auto* net = world.GetEngine().AddSystem(std::make_unique<NetSystem>());
        net->Get(slow->Url(), owner, [&](const NetResult&) { ++calls; });
        EXPECT_TRUE(StepUntil(world, [&] { return slow->Requests() == 1; }));
    }
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(10));
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace vh::platform
