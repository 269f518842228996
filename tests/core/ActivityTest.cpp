/*
 * Exercises Activity, an on/off state whose changes are approved by tryers and announced to
 * listeners. TryStart and TryStop ask the tryers and fail when there is none; ForceStart and
 * ForceStop skip them. Either way listeners run only when the state really changes, and they run
 * after it has changed. LogCapture shows when a refusal also writes a warning.
 */
#include "core/Activity.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <vector>

namespace vh
{
namespace
{

TEST(Activity, WithoutStartTryerRefusesAndWarnsOnEveryCall)
{
    test::LogCapture log;
    Activity activity;
    int started = 0;
    activity.AddStartListener([&] { ++started; });
    EXPECT_FALSE(activity.TryStart());
    EXPECT_FALSE(activity.TryStart());
    EXPECT_FALSE(activity.Active());
    EXPECT_EQ(started, 0);
    EXPECT_EQ(log.Count(Activity::NoTryerWarning), 2);
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Warning,
        "[Activity] - You tried to start an activity which has no tryer (if no one checks if the activity can "
        "start, it won't start)."));
}

TEST(Activity, ActiveWithoutStopTryerRefusesToStopQuietlyAndForceStopStops)
{
    Activity activity;
    activity.AddStartTryer([] { return true; });
    int stopped = 0;
    activity.AddStopListener([&] { ++stopped; });
    ASSERT_TRUE(activity.TryStart());
    // Capturing begins after the start, so an empty log speaks for TryStop alone: a missing stop
    // tryer is not warned about, unlike a missing start tryer.
    test::LogCapture log;
    EXPECT_FALSE(activity.TryStop());
    EXPECT_TRUE(activity.Active());
    EXPECT_TRUE(log.Lines().empty());
    activity.ForceStop();
    EXPECT_FALSE(activity.Active());
    EXPECT_EQ(stopped, 1);
    // Already stopped, so this call must not notify the listener again.
    activity.ForceStop();
    EXPECT_EQ(stopped, 1);
}

TEST(Activity, FirstRefusingApproverEndsTheChain)
{
    struct Case
    {
        const char* name;
        bool stop;
    };
    for (const Case& c : {Case{"start", false}, Case{"stop", true}})
    {
        SCOPED_TRACE(c.name);
        Activity activity;
        int secondAsked = 0;
        auto refuse = [] { return false; };
        auto count = [&] {
            ++secondAsked;
            return true;
        };
        if (c.stop)
        {
            // TryStart would fail here for want of a start tryer, so the activity is made active
            // by force.
            activity.ForceStart();
            activity.AddStopTryer(refuse);
            activity.AddStopTryer(count);
            EXPECT_FALSE(activity.TryStop());
            EXPECT_TRUE(activity.Active());
        }
        else
        {
            activity.AddStartTryer(refuse);
            activity.AddStartTryer(count);
            EXPECT_FALSE(activity.TryStart());
            EXPECT_FALSE(activity.Active());
        }
        EXPECT_EQ(secondAsked, 0);
    }
}

TEST(Activity, StartAndStopRunListenersInOrderOnlyOnRealTransitions)
{
    Activity activity;
    std::vector<int> calls;
    activity.AddStartTryer([] { return true; });
    activity.AddStopTryer([] { return true; });
    activity.AddStartListener([&] { calls.push_back(1); });
    activity.AddStartListener([&] { calls.push_back(2); });
    activity.AddStopListener([&] { calls.push_back(-1); });

    // Refused although the stop tryer approves, because the activity is not active yet.
    EXPECT_FALSE(activity.TryStop());
    EXPECT_TRUE(activity.TryStart());
    EXPECT_FALSE(activity.TryStart());
    // Forcing an active activity to start is no transition, so 1 and 2 appear once in calls.
    activity.ForceStart();
    EXPECT_TRUE(activity.TryStop());
    EXPECT_EQ(calls, (std::vector<int>{1, 2, -1}));
}

TEST(Activity, ForceStartSkipsApprovers)
{
    Activity activity;
    activity.AddStartTryer([] { return false; });
    test::LogCapture log;
    activity.ForceStart();
    EXPECT_TRUE(activity.Active());
    EXPECT_TRUE(log.Lines().empty());
}

TEST(Activity, ListenersSeeTheNewStateAndMayStopFromAStartListener)
{
    Activity activity;
    activity.AddStartTryer([] { return true; });
    activity.AddStopTryer([] { return true; });
    bool sawActive = false;
    // The listener stops the activity while TryStart is still running. TryStart still reports
    // true, since the start did happen, though the activity is inactive when it returns.
    activity.AddStartListener([&] {
        sawActive = activity.Active();
        activity.TryStop();
    });
    EXPECT_TRUE(activity.TryStart());
    EXPECT_TRUE(sawActive);
    EXPECT_FALSE(activity.Active());
}

TEST(Activity, RemovedStartTryerLeavesNoTryer)
{
    test::LogCapture log;
    Activity activity;
    const ListenerHandle h = activity.AddStartTryer([] { return true; });
    EXPECT_TRUE(activity.RemoveStartTryer(h));
    EXPECT_FALSE(activity.TryStart());
    EXPECT_EQ(log.Count(Activity::NoTryerWarning), 1);
}

} // namespace
} // namespace vh
