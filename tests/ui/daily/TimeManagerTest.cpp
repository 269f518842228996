/*
 * Runs a TimeManager in a world against a local server with a fixed reply, and checks that one
 * fetch fills its date and time and that a second TimeManager removes itself without a request.
 * Both tests set the URL before Build, so the fetch made at start goes to that server.
 */
#include "DailyWorld.h"

namespace vh::test
{
namespace
{

TEST(TimeManager, FetchesOnceAtStartAndLogsWhatItGot)
{
    auto server = Server("2026-05-01/12:00:00\n");
    ASSERT_TRUE(server);
    DailyWorld world;
    world.UseUrl(server->Url());
    ASSERT_TRUE(world.Build(R"({"name": "TimeManager", "components": [{"type": "TimeManager"}]})"));
    TimeManager* manager = TimeManager::sharedInstance();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(world.StepUntil([&] { return manager->Fetches() == 1; }));
    for (const char* line : {"TimeManager script is Ready.", "connecting to php", "got the php information",
                             "The date is : 2026-05-01", "The time is : 12:00:00"})
        EXPECT_LOGGED(world.Log(), line);
    EXPECT_EQ(manager->_timeData, "2026-05-01/12:00:00\n");
    // The date part packs into one number: 2026 * 10000 + 5 * 100 + 1 = 20260501. The time part
    // loses the trailing newline that _timeData keeps.
    EXPECT_EQ(manager->getCurrentDateNow(), 20260501);
    EXPECT_EQ(manager->getCurrentTimeNow(), "12:00:00");
    EXPECT_EQ(manager->_url, server->Url());
}

TEST(TimeManager, ASecondOneDestroysItselfAndNeverFetches)
{
    auto server = Server("2026-05-01/12:00:00");
    ASSERT_TRUE(server);
    DailyWorld world;
    world.UseUrl(server->Url());
    ASSERT_TRUE(world.Build(R"({"name": "TimeManager", "components": [{"type": "TimeManager"}]})"));
    TimeManager* first = TimeManager::sharedInstance();
    world.Step();
    engine::GameObject* second =
        world.Build(R"({"name": "Second TimeManager", "components": [{"type": "TimeManager"}]})");
    ASSERT_TRUE(second);
    // The raw pointer would dangle after the object destroys itself; the Ref turns false instead,
    // which the wait below relies on.
    engine::Ref<engine::GameObject> secondRef(second);
    ASSERT_TRUE(world.StepUntil([&] { return first->Fetches() == 1 && !secondRef; }));
    // Thirty more frames give a late second request time to show before the counts are checked.
    world.Step(30);
    EXPECT_EQ(TimeManager::sharedInstance(), first);
    EXPECT_EQ(world.Log().Count("TimeManager script is Ready."), 1);
    EXPECT_EQ(server->Requests(), 1);
}

} // namespace
} // namespace vh::test
