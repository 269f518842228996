/*
 * Exercises Value, which holds a current and a last value and tells listeners about changes. A set
 * passes the new value through the optional filter first, and the filtered result is what is
 * compared, stored and sent. The plain Set stays silent when the result equals the value held; of
 * the two other forms, one notifies regardless and one does not notify. Tests also cover what
 * listeners receive when one of them sets the value again.
 */
#include "core/Value.h"

#include "engine/math/Math.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace vh
{
namespace
{

TEST(Value, StartsWithTheInitialValueAsCurrentAndLast)
{
    Value<float> health(100.f);
    EXPECT_EQ(health.Get(), 100.f);
    EXPECT_EQ(health.GetLastValue(), 100.f);
    EXPECT_TRUE(health.Is(100.f));
}

TEST(Value, SetFormsCallListenersAsDocumented)
{
    enum class Form
    {
        Set,
        Force,
        DontUpdate
    };
    struct Case
    {
        const char* name;
        Form form;
        int newValue;
        int expectedCalls;
    };
    const Case cases[] = {
        {"Set with a new value", Form::Set, 7, 1},
        {"Set with the value held", Form::Set, 5, 0},
        {"SetAndForceUpdate with the value held", Form::Force, 5, 1},
        {"SetAndForceUpdate with a new value", Form::Force, 7, 1},
        {"SetAndDontUpdate with a new value", Form::DontUpdate, 7, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Value<int> value(5);
        std::vector<int> seen;
        value.AddChangeListener([&](const int& v) { seen.push_back(v); });
        switch (c.form)
        {
        case Form::Set:
            value.Set(c.newValue);
            break;
        case Form::Force:
            value.SetAndForceUpdate(c.newValue);
            break;
        case Form::DontUpdate:
            value.SetAndDontUpdate(c.newValue);
            break;
        }
        EXPECT_EQ(value.Get(), c.newValue);
        // The last value is 5 in all the cases: it is the value held before the set, whether or
        // not listeners were told.
        EXPECT_EQ(value.GetLastValue(), 5);
        EXPECT_EQ(static_cast<int>(seen.size()), c.expectedCalls);
        for (int v : seen)
            EXPECT_EQ(v, c.newValue);
    }
}

TEST(Value, ClampingFilterStoresTheClampedValueBeforeListenersSeeIt)
{
    Value<float> health(80.f);
    // The filter's return value is stored in place of the requested one, so 150 becomes 100 and
    // listeners are sent 100.
    health.SetFilter([](const float&, const float& next) { return std::clamp(next, 0.f, 100.f); });
    std::vector<float> seen;
    health.AddChangeListener([&](const float& v) { seen.push_back(v); });
    health.Set(150.f);
    EXPECT_EQ(health.Get(), 100.f);
    EXPECT_EQ(seen, std::vector<float>{100.f});
    // Clamped onto the value held: nothing changed, nobody is called.
    health.Set(120.f);
    EXPECT_EQ(seen.size(), 1u);
    // After the first Set the last value was 80; the silent second one still moves it up to the
    // value held, 100.
    EXPECT_EQ(health.GetLastValue(), 100.f);
}

TEST(Value, FilterReceivesTheLastAndTheNewValue)
{
    Value<int> v(10);
    int lastSeen = -1, newSeen = -1;
    v.SetFilter([&](const int& last, const int& next) {
        lastSeen = last;
        newSeen = next;
        return next;
    });
    v.Set(3);
    EXPECT_EQ(lastSeen, 10);
    EXPECT_EQ(newSeen, 3);
}

TEST(Value, ListenersRunInOrderAndTheArgumentlessFormIsAccepted)
{
    Value<bool> grounded(true);
    std::vector<int> order;
    grounded.AddChangeListener([&](const bool&) { order.push_back(1); });
    grounded.AddChangeListener([&] { order.push_back(2); });
    grounded.Set(false);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(Value, RemovedListenerIsNotCalled)
{
    Value<int> v;
    int calls = 0;
    const ListenerHandle h = v.AddChangeListener([&] { ++calls; });
    EXPECT_TRUE(v.RemoveChangeListener(h));
    v.Set(1);
    EXPECT_EQ(calls, 0);
}

TEST(Value, ListenerSettingTheValueAgainDoesNotChangeWhatLaterListenersReceive)
{
    Value<int> v(0);
    std::vector<int> second;
    v.AddChangeListener([&](const int& x) {
        // Reacts to 1 alone, so the nested Set(2) does not recurse further.
        if (x == 1)
            v.Set(2);
    });
    v.AddChangeListener([&](const int& x) { second.push_back(x); });
    v.Set(1);
    EXPECT_EQ(v.Get(), 2);
    // The nested Set(2) finishes first and hands 2 to the second listener; the outer Set then
    // still hands over its own 1. A later listener's final argument can thus differ from Get,
    // which gives 2.
    EXPECT_EQ(second, (std::vector<int>{2, 1}));
}

TEST(Value, VectorValuesCompareByContent)
{
    Value<engine::Vector3> velocity;
    int calls = 0;
    velocity.AddChangeListener([&] { ++calls; });
    // The default vector is zero already, so this set changes nothing and the single call comes
    // from the next one.
    velocity.Set(engine::Vector3(0.f));
    velocity.Set(engine::Vector3(1.f, 0.f, 0.f));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(velocity.Is(engine::Vector3(1.f, 0.f, 0.f)));
}

} // namespace
} // namespace vh
