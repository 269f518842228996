/*
 * Sends health changes through the ChangeHealth attempt of an AIEventHandler and checks how the
 * vitals component on the same object answers. A change is approved or refused by the health held,
 * a hit is reduced by the resistance, and the result is kept within 0 to 100. Creatures are built
 * from JSON text, so reading Resistance from content is covered too.
 */
#include "core/AIEventHandler.h"
#include "core/CoreComponents.h"
#include "core/CustomGenericVitals.h"
#include "core/HealthEventData.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace vh;
using vh::test::TestWorld;

namespace
{

// Both creature health handlers answer the hub's ChangeHealth by the same rules.
TEST(CreatureVitals, BothHandlersApproveByTheSameRules)
{
    struct Case
    {
        float start;
        float delta;
        bool approved;
        float after;
    };
    const Case cases[] = {
        {100.f, 5.f, false, 100.f},                           // full health ignores healing
        {100.f, -20.f, true, 82.f},                           // resistance 0.1: a hit of 20 removes 18
        {0.f, 10.f, false, 0.f},                              // the dead ignore every change
        {0.f, -10.f, false, 0.f},   {10.f, -50.f, true, 0.f}, // clamped at 0
        {99.5f, 5.f, true, 100.f},                            // clamped at 100
    };
    for (const char* type : {"GenericVitals", "CustomGenericVitals"})
        for (const Case& c : cases)
        {
            RegisterCoreComponents();
            // A fresh world per case keeps health left by one case out of the next.
            TestWorld world;
            // No Resistance is given, so both types run on their default.
            engine::GameObject* creature = world.Build(std::string(R"({"name": "Boar", "components": [
                {"type": "AIEventHandler"}, {"type": ")") +
                                                       type + R"("}]})");
            ASSERT_TRUE(creature) << type;
            auto* entity = creature->GetComponent<AIEventHandler>();
            // Setting Health directly bypasses ChangeHealth, so no resistance applies to the
            // starting value.
            entity->Health.Set(c.start);
            EXPECT_EQ(entity->ChangeHealth.Try(HealthEventData(c.delta)), c.approved)
                << type << " " << c.start << " " << c.delta;
            EXPECT_FLOAT_EQ(entity->Health.Get(), c.after) << type << " " << c.start << " " << c.delta;
        }
}

TEST(CustomGenericVitals, TakesItsResistanceFromContentAndFromItsOwner)
{
    RegisterCoreComponents();
    TestWorld world;
    engine::GameObject* wall = world.Build(R"({"name": "Wall", "components": [
        {"type": "AIEventHandler"}, {"type": "CustomGenericVitals", "Resistance": 0.5}]})");
    ASSERT_TRUE(wall);
    auto* vitals = wall->GetComponent<CustomGenericVitals>();
    auto* entity = wall->GetComponent<AIEventHandler>();
    EXPECT_FLOAT_EQ(vitals->Resistance(), 0.5f);
    EXPECT_FALSE(vitals->Container);
    entity->ChangeHealth.Try(HealthEventData(-20.f));
    // Half of the hit is resisted: 100 - 20 * (1 - 0.5) = 90.
    EXPECT_FLOAT_EQ(entity->Health.Get(), 90.f);
    vitals->SetResistance(2.f);
    // With the resistance clamped to 1 the hit removes nothing; an unclamped 2 would turn the hit
    // into healing.
    entity->ChangeHealth.Try(HealthEventData(-20.f));
    EXPECT_FLOAT_EQ(entity->Health.Get(), 90.f) << "a resistance above 1 is clamped to 1";
    // Content is held to a stricter rule than SetResistance: 1.5 is not clamped but makes the
    // whole build fail.
    EXPECT_EQ(world.Build(R"({"name": "Bad", "components": [
        {"type": "AIEventHandler"}, {"type": "CustomGenericVitals", "Resistance": 1.5}]})"),
              nullptr);
}

} // namespace
