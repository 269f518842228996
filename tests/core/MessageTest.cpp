/*
 * Exercises Message, a list of listeners that Send calls in the order they were added, and above
 * all what happens when the list changes during a Send. A removed listener is skipped at once, an
 * added one waits for the next Send, and a listener may even send again or destroy the message.
 * Handles returned by AddListener identify a listener for its own message alone.
 */
#include "core/Message.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace vh
{
namespace
{

TEST(Message, CallsListenersInOrderWithTheArgument)
{
    Message<int> message;
    std::vector<std::string> calls;
    message.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
    message.AddListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
    message.Send(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7"}));
}

TEST(Message, RemovedListenerIsNotCalledAndHandlesOfOtherMessagesRemoveNothing)
{
    Message<> first;
    Message<> second;
    int a = 0, b = 0;
    const ListenerHandle ha = first.AddListener([&] { ++a; });
    const ListenerHandle hb = second.AddListener([&] { ++b; });
    EXPECT_FALSE(first.RemoveListener(hb));
    EXPECT_TRUE(first.RemoveListener(ha));
    EXPECT_FALSE(first.RemoveListener(ha));
    first.Send();
    second.Send();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(first.RemoveListener(ListenerHandle{}));
}

TEST(Message, ListenerRemovingItselfDuringSendRunsOnce)
{
    Message<> message;
    int calls = 0, after = 0;
    ListenerHandle self;
    // The lambda captures self by reference, so it sees the handle assigned after AddListener
    // returns.
    self = message.AddListener([&] {
        ++calls;
        message.RemoveListener(self);
    });
    message.AddListener([&] { ++after; });
    message.Send();
    message.Send();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(message.ListenerCount(), 1u);
}

TEST(Message, ListenerRemovedByAnEarlierOneDuringSendIsSkipped)
{
    Message<> message;
    int later = 0;
    ListenerHandle victim;
    // victim is still empty here and is filled by the next AddListener, before Send makes this
    // listener read it.
    message.AddListener([&] { message.RemoveListener(victim); });
    victim = message.AddListener([&] { ++later; });
    message.Send();
    EXPECT_EQ(later, 0);
}

TEST(Message, ListenerAddedDuringSendRunsFromTheNextSend)
{
    Message<> message;
    int added = 0;
    bool once = false;
    // Enough additions to force the list to grow while the first listener still runs.
    message.AddListener([&] {
        // Without this guard the second Send would add 64 more listeners.
        if (once)
            return;
        once = true;
        for (int i = 0; i < 64; ++i)
            message.AddListener([&] { ++added; });
    });
    message.Send();
    EXPECT_EQ(added, 0);
    message.Send();
    EXPECT_EQ(added, 64);
}

TEST(Message, ListenerAddedAndRemovedInTheSameSendIsGone)
{
    Message<> message;
    int calls = 0;
    message.AddListener([&] {
        const ListenerHandle h = message.AddListener([&] { ++calls; });
        EXPECT_TRUE(message.RemoveListener(h));
    });
    message.Send();
    message.Send();
    EXPECT_EQ(calls, 0);
    // Just the outer listener is left; those added and removed in the two sends leave no entry
    // behind.
    EXPECT_EQ(message.ListenerCount(), 1u);
}

TEST(Message, NestedSendReachesEveryListener)
{
    Message<int> message;
    std::vector<int> seen;
    message.AddListener([&](int depth) {
        // Send(0) records 0, then the nested Send(1) runs both listeners, giving 1 and 11, before
        // the outer Send goes on with 10.
        seen.push_back(depth);
        if (depth == 0)
            message.Send(1);
    });
    message.AddListener([&](int depth) { seen.push_back(10 + depth); });
    message.Send(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 11, 10}));
}

TEST(Message, ListenerMayDestroyTheMessageItBelongsTo)
{
    auto message = std::make_unique<Message<>>();
    int later = 0;
    // Destroys the message from inside its own Send. The second listener still runs, unlike after
    // RemoveAllListeners, so Send must not depend on the message object staying alive.
    message->AddListener([&] { message.reset(); });
    message->AddListener([&] { ++later; });
    message->Send();
    EXPECT_EQ(message, nullptr);
    EXPECT_EQ(later, 1);
}

TEST(Message, RemoveAllDuringSendStopsTheRest)
{
    Message<> message;
    int later = 0;
    message.AddListener([&] { message.RemoveAllListeners(); });
    message.AddListener([&] { ++later; });
    message.Send();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(message.ListenerCount(), 0u);
}

TEST(Message, ReferenceArgumentReachesListeners)
{
    // The argument type is a reference, so both listeners edit the caller's string in turn.
    Message<std::string&> message;
    message.AddListener([](std::string& s) { s += "x"; });
    message.AddListener([](std::string& s) { s += "y"; });
    std::string text;
    message.Send(text);
    EXPECT_EQ(text, "xy");
}

} // namespace
} // namespace vh
