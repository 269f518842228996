/*
 * Runs coroutines on a test component and checks when they resume, in which order, and what stops
 * them. The routines leave their traces in the Ticker's fields, which the tests read after
 * stepping the world by whole frames or by seconds. The engine's routine count shows whether ended
 * and stopped routines are really removed.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace vh::engine;
using vh::test::TestWorld;

namespace
{

class Ticker : public Component
{
public:
    int ticks = 0;
    bool finished = false;
    float startedAt = 0.f;
    std::vector<float> times;

    // Each pass waits for the period first, so nothing is counted on start. With a count of 0 it
    // finishes without waiting.
    Routine C_Tick(float period, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            co_await Wait(period);
            ++ticks;
            times.push_back(Time::Now());
        }
        finished = true;
    }
    Routine C_Inner()
    {
        co_await NextFrame();
        ++ticks;
    }
    // Awaits two inner routines in turn; each takes one frame, so finished is set on the second
    // frame.
    Routine C_Outer()
    {
        co_await C_Inner();
        co_await C_Inner();
        finished = true;
    }
    // The lambda copies the pointer, not the value, so that it sees later changes. The flag must
    // outlive the routine.
    Routine C_Until(bool* flag)
    {
        co_await Until([flag] { return *flag; });
        finished = true;
    }
};

class RoutineTest : public ::testing::Test
{
protected:
    Ticker* MakeTicker()
    {
        GameObject* go = world.Create("T");
        return go->AddComponent<Ticker>();
    }
    TestWorld world;
};

TEST_F(RoutineTest, ScaledWaitFollowsTheTimeScale)
{
    struct Case
    {
        float scale;
        float realSeconds;
        int expectedTicks;
    };
    // One tick per game second; at 0.01 a game second takes 100 real seconds; at 0 time stands still.
    const Case cases[] = {{1.f, 3.05f, 3}, {0.01f, 50.f, 0}, {0.01f, 101.f, 1}, {0.f, 500.f, 0}};
    for (const Case& c : cases)
    {
        // A world for each case keeps its clock and routines apart from the others. For example,
        // 50 real seconds at scale 0.01 are 0.5 game seconds and give no tick, while 101 give 1.01
        // and one tick.
        TestWorld w;
        Ticker* t = w.Create("T")->AddComponent<Ticker>();
        Time::SetTimeScale(c.scale);
        t->StartRoutine(t->C_Tick(1.f, 100));
        w.Advance(c.realSeconds);
        EXPECT_EQ(t->ticks, c.expectedTicks) << "scale " << c.scale << " after " << c.realSeconds << " s";
    }
}

TEST_F(RoutineTest, WaitResumesOnTheFrameItsTimeIsReached)
{
    Ticker* t = MakeTicker();
    t->StartRoutine(t->C_Tick(0.1f, 2));
    // At 60 frames a second, five frames make 0.083 s, short of the 0.1 s wait; the sixth reaches
    // it. The second wait takes six more.
    world.Step(5);
    EXPECT_EQ(t->ticks, 0);
    world.Step(1);
    EXPECT_EQ(t->ticks, 1);
    world.Step(6);
    EXPECT_TRUE(t->finished);
    EXPECT_NEAR(t->times[1] - t->times[0], 0.1f, 1e-4f);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToTheEndFirst)
{
    Ticker* t = MakeTicker();
    t->StartRoutine(t->C_Outer());
    // The first inner routine ends in this frame and the outer one goes straight on to the second,
    // which then waits for the next frame.
    world.Step(1);
    EXPECT_EQ(t->ticks, 1);
    EXPECT_FALSE(t->finished);
    world.Step(1);
    EXPECT_EQ(t->ticks, 2);
    EXPECT_TRUE(t->finished);
    EXPECT_EQ(world.GetEngine().Routines().Count(), 0u);
}

TEST_F(RoutineTest, UntilWaitsForItsCondition)
{
    Ticker* t = MakeTicker();
    bool flag = false;
    t->StartRoutine(t->C_Until(&flag));
    world.Step(3);
    EXPECT_FALSE(t->finished);
    flag = true;
    world.Step(1);
    EXPECT_TRUE(t->finished);
}

TEST_F(RoutineTest, RoutinesStopWhenTheObjectIsDeactivatedOrTheComponentDestroyed)
{
    Ticker* a = MakeTicker();
    a->StartRoutine(a->C_Tick(0.05f, 1000));
    Ticker* b = MakeTicker();
    b->StartRoutine(b->C_Tick(0.05f, 1000));
    world.Advance(0.2f);
    // Only a's count is kept: b is destroyed below, so its pointer must not be used after that and
    // the routine count speaks for it.
    const int aTicks = a->ticks;
    a->GetGameObject().SetActive(false);
    world.GetEngine().Destroy(b);
    world.Advance(1.f);
    EXPECT_EQ(a->ticks, aTicks);
    EXPECT_EQ(world.GetEngine().Routines().Count(), 0u);
    a->GetGameObject().SetActive(true);
    world.Advance(1.f);
    EXPECT_EQ(a->ticks, aTicks) << "a stopped routine does not come back with the object";
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesRunning)
{
    Ticker* t = MakeTicker();
    t->StartRoutine(t->C_Tick(0.05f, 1000));
    t->SetEnabled(false);
    world.Advance(0.5f);
    // Half a second has room for about ten periods of 0.05 s. Asking for more than five leaves
    // slack for waits that end on whole frames.
    EXPECT_GT(t->ticks, 5);
}

TEST_F(RoutineTest, StopRoutineStopsOnlyThatOne)
{
    Ticker* t = MakeTicker();
    RoutineHandle first = t->StartRoutine(t->C_Tick(0.05f, 1000));
    t->StartRoutine(t->C_Tick(0.05f, 1000));
    t->StopRoutine(first);
    EXPECT_FALSE(t->IsRunning(first));
    world.Advance(0.5f);
    EXPECT_EQ(world.GetEngine().Routines().Count(), 1u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectDoesNothing)
{
    Ticker* t = MakeTicker();
    t->GetGameObject().SetActive(false);
    // The returned handle tests false, which tells the caller that nothing was started.
    EXPECT_FALSE(t->StartRoutine(t->C_Tick(0.1f, 1)));
    EXPECT_EQ(world.GetEngine().Routines().Count(), 0u);
}

TEST(TimeTest, FixedStepsAccumulateScaledTime)
{
    TestWorld world;
    struct Physics : Component
    {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* p = world.Create("P")->AddComponent<Physics>();
    world.Step(1);
    world.Advance(1.f);
    // One game second holds 50 fixed steps, and at half scale 25. The tolerance of one covers time
    // left over between frames.
    EXPECT_NEAR(p->steps, 50, 1);
    Time::SetTimeScale(0.5f);
    const int before = p->steps;
    world.Advance(1.f);
    EXPECT_NEAR(p->steps - before, 25, 1);
}

} // namespace
