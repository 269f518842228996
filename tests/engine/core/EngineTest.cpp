#include "engine/core/Layers.h"
#include "engine/core/NumberText.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace vh::engine;
using vh::test::TestWorld;

namespace
{

TEST(CurrentEngine, NeverPointsAtAnEngineThatWent)
{
    // Engines made in the order A, B (B current), then destroyed in the order given; after each the current
    // engine is expected to be the one named ('-' for none).
    struct Case
    {
        const char* order;
        const char* makeCurrentFirst;
        const char* currentAfter;
    };
    const Case cases[] = {
        {"BA", "", "A-"},  // last made, first gone
        {"AB", "", "B-"},  // the first one goes while the second is current
        {"BA", "A", "A-"}, // A was made current again: it stays
        {"AB", "A", "B-"}, // the current one goes: the other takes over
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("destroy ") + c.order + ", current " + c.makeCurrentFirst);
        std::unique_ptr<Engine> engines[2] = {std::make_unique<Engine>(), std::make_unique<Engine>()};
        const Engine* raw[2] = {engines[0].get(), engines[1].get()};
        EXPECT_EQ(Engine::CurrentOrNull(), raw[1]);
        if (*c.makeCurrentFirst)
            engines[*c.makeCurrentFirst - 'A']->MakeCurrent();
        for (int i = 0; i < 2; ++i)
        {
            engines[c.order[i] - 'A'].reset();
            const char expected = c.currentAfter[i];
            EXPECT_EQ(Engine::CurrentOrNull(), expected == '-' ? nullptr : raw[expected - 'A']) << "step " << i;
        }
    }
}

class FixedCounter : public Component
{
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

TEST(FrameTime, AHugeTimeScaleRunsABoundedNumberOfFixedSteps)
{
    TestWorld world;
    auto* counter = world.Create("Counter")->AddComponent<FixedCounter>();
    world.Step();
    counter->steps = 0;
    TimeState& time = world.GetEngine().GetTime();
    const double before = time.now;
    time.timeScale = 1e8f;
    world.Step();
    const int cap = static_cast<int>(time.maximumScaledDelta / time.fixedDelta + 0.5f);
    EXPECT_NEAR(counter->steps, cap, 1);
    EXPECT_FLOAT_EQ(time.delta, time.maximumScaledDelta);
    EXPECT_NEAR(time.now - before, time.maximumScaledDelta, 1e-6) << "the rest of the frame is dropped";
    const std::string warning = "A frame of " + NumberText::Fixed(1e8 * static_cast<double>(TestWorld::kFrame), 3) +
                                " s of game time was cut to 2.000 s: game time runs slower than the time scale "
                                "asks (said once)";
    EXPECT_TRUE(world.Log().Contains(LogLevel::Warning, warning)) << warning;
    world.Step(10);
    EXPECT_EQ(world.Log().Count(warning), 1);

    // The fastest scale the console allows still runs at full speed at 60 frames a second.
    time.timeScale = 100.f;
    counter->steps = 0;
    world.Step(3);
    EXPECT_NEAR(counter->steps, 3 * 100 / 60.0 / time.fixedDelta, 1.0);
}

#ifndef NDEBUG
TEST(EngineAssertsDeathTest, ProgrammingMistakesStopAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            FixedCounter detached;
            (void)detached.GetGameObject();
        },
        "not attached to a game object");
    EXPECT_DEATH(
        {
            TestWorld world;
            world.Create("Far")->SetLayer(Layers::kCount);
        },
        "layers are 0 to 31");
    EXPECT_DEATH(
        {
            TestWorld world;
            world.Create("Below")->SetLayer(-1);
        },
        "layers are 0 to 31");
}
#endif

} // namespace
