/*
 * Exercises Attempt, an action that at most one tryer may approve and that listeners hear about
 * once approved. Try passes its arguments to the tryer first and, on approval, to the listeners in
 * the order they were added. With no tryer set an attempt succeeds, the reverse of Activity.
 */
#include "core/Attempt.h"

#include <gtest/gtest.h>
#include <vector>

namespace vh
{
namespace
{

TEST(Attempt, WithoutApproverApprovesAndCallsListeners)
{
    Attempt<> attempt;
    int calls = 0;
    attempt.AddListener([&] { ++calls; });
    EXPECT_TRUE(attempt.Try());
    EXPECT_EQ(calls, 1);
}

TEST(Attempt, RefusingApproverStopsListeners)
{
    Attempt<int> attempt;
    std::vector<int> seen;
    attempt.SetTryer([](int v) { return v > 0; });
    attempt.AddListener([&](int v) { seen.push_back(v); });
    EXPECT_FALSE(attempt.Try(-1));
    EXPECT_TRUE(attempt.Try(3));
    EXPECT_EQ(seen, std::vector<int>{3});
}

TEST(Attempt, SecondTryerReplacesTheFirstAndAnEmptyOneRemovesIt)
{
    Attempt<> attempt;
    int firstAsked = 0;
    attempt.SetTryer([&] {
        ++firstAsked;
        return true;
    });
    attempt.SetTryer([] { return false; });
    EXPECT_FALSE(attempt.Try());
    EXPECT_EQ(firstAsked, 0);
    attempt.SetTryer(nullptr);
    EXPECT_FALSE(attempt.HasTryer());
    EXPECT_TRUE(attempt.Try());
}

TEST(Attempt, TwoArgumentsReachTryerAndListenersInOrder)
{
    Attempt<int, bool> reload;
    std::vector<int> order;
    reload.SetTryer([&](int amount, bool flag) {
        order.push_back(0);
        return amount == 30 && flag;
    });
    reload.AddListener([&](int, bool) { order.push_back(1); });
    reload.AddListener([&](int, bool) { order.push_back(2); });
    EXPECT_TRUE(reload.Try(30, true));
    EXPECT_FALSE(reload.Try(30, false));
    // The first Try logs 0, 1, 2; the refused second one logs just the tryer's 0.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
}

TEST(Attempt, TryerMayReplaceItselfWhileRunning)
{
    Attempt<> attempt;
    attempt.SetTryer([&] {
        // The running tryer is replaced from within itself. Its own true still decides the current
        // Try, and the replacement's false decides the next.
        attempt.SetTryer([] { return false; });
        return true;
    });
    EXPECT_TRUE(attempt.Try());
    EXPECT_FALSE(attempt.Try());
}

TEST(Attempt, RemovedListenerIsNotCalled)
{
    Attempt<> attempt;
    int calls = 0;
    const ListenerHandle h = attempt.AddListener([&] { ++calls; });
    EXPECT_TRUE(attempt.RemoveListener(h));
    EXPECT_TRUE(attempt.Try());
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace vh
