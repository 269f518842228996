/*
 * Checks how damage reaches a creature's health from two sources: a hit on one body part, and an
 * area that hurts what stands inside it. A hit goes to the part's HitBox, which scales it and
 * hands it to the AIEventHandler above, whose Health then changes under the GenericVitals rules.
 * Each test builds its own TestWorld and adds a PhysicsWorld before it creates objects. Pushes and
 * area damage are read only after the engine has been stepped, while a direct hit shows in Health
 * at once.
 */
#include "core/AIEventHandler.h"
#include "core/CoreComponents.h"
#include "core/GenericVitals.h"
#include "core/HealthEventData.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "equipment/DamageArea.h"
#include "equipment/HitBox.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

// A creature hub with health rules that take a hit whole, and one body part below it.
struct Creature
{
    // The part is created below the root because the HitBox looks for its creature above itself.
    // Zero resistance and no regeneration keep the sums exact, and with gravity off any speed the
    // body gains must come from a hit.
    explicit Creature(TestWorld& world, float multiplier = 1.f)
    {
        root = world.Create("Creature");
        entity = root->AddComponent<AIEventHandler>();
        vitals = root->AddComponent<GenericVitals>();
        vitals->m_Resistance = 0.f;
        vitals->m_HealthRegeneration.m_Enabled = false;
        part = world.Create("Head", root);
        part->AddComponent<engine::BoxCollider>();
        body = part->AddComponent<engine::Rigidbody>();
        body->m_UseGravity = false;
        hitBox = part->AddComponent<HitBox>();
        hitBox->m_DamageMultiplier = multiplier;
        world.Step();
    }
    engine::GameObject* root = nullptr;
    engine::GameObject* part = nullptr;
    AIEventHandler* entity = nullptr;
    GenericVitals* vitals = nullptr;
    engine::Rigidbody* body = nullptr;
    HitBox* hitBox = nullptr;
};

// A negative delta takes health. The direction is +Z, so a push from the impulse shows as a
// positive z velocity.
HealthEventData Hit(float delta, float impulse = 0.f)
{
    return HealthEventData(delta, nullptr, engine::Vector3(0.f), engine::Vector3(0.f, 0.f, 1.f), impulse);
}

TEST(HitBox, ScalesTheHitByItsMultiplierAndFindsItsCreatureAbove)
{
    // Health starts at 100, so the first case gives 100 - 15 * 2 = 70 and the last 100 - 10 * 0.5
    // = 95.
    const struct
    {
        float multiplier, delta, healthAfter;
    } cases[] = {{2.f, -15.f, 70.f}, {1.f, -15.f, 85.f}, {0.5f, -10.f, 95.f}};
    for (const auto& c : cases)
    {
        TestWorld world;
        RegisterCoreComponents();
        world.GetEngine().AddSystem(std::make_unique<engine::PhysicsWorld>());
        Creature creature(world, c.multiplier);
        EXPECT_EQ(creature.hitBox->m_ParentEntity.Get(), creature.entity);
        IDamageable* receiver = FindDamageable(*creature.part);
        ASSERT_NE(receiver, nullptr);
        receiver->ReceiveDamage(Hit(c.delta));
        EXPECT_FLOAT_EQ(creature.entity->Health.Get(), c.healthAfter) << "multiplier " << c.multiplier;
    }
}

TEST(HitBox, IgnoresHitsWhileDisabledOrOnADeadCreature)
{
    TestWorld world;
    world.GetEngine().AddSystem(std::make_unique<engine::PhysicsWorld>());
    Creature creature(world);
    creature.hitBox->SetEnabled(false);
    EXPECT_EQ(FindDamageable(*creature.part), nullptr) << "a disabled receiver is no receiver";
    // Calling the hit box directly goes round the lookup, so the box itself has to refuse the hit
    // as well.
    creature.hitBox->ReceiveDamage(Hit(-15.f));
    EXPECT_FLOAT_EQ(creature.entity->Health.Get(), 100.f);

    creature.hitBox->SetEnabled(true);
    // Setting Health directly kills the creature without a blow, so no push is pending when the
    // velocity is measured.
    creature.entity->Health.Set(0.f);
    int asked = 0;
    creature.entity->ChangeHealth.AddListener([&](const HealthEventData&) { ++asked; });
    creature.hitBox->ReceiveDamage(Hit(-15.f, 20.f));
    EXPECT_EQ(asked, 0);
    world.Step();
    EXPECT_FLOAT_EQ(glm::length(creature.body->Velocity()), 0.f) << "a dead body is pushed by the killing blow only";
}

TEST(HitBox, TheKillingBlowPushesTheBodyPart)
{
    TestWorld world;
    world.GetEngine().AddSystem(std::make_unique<engine::PhysicsWorld>());
    Creature creature(world);
    // The first 50 points leave 50 and must not push; the second 50 reach 0 and are the killing
    // blow.
    creature.hitBox->ReceiveDamage(Hit(-50.f, 10.f));
    world.Step();
    EXPECT_FLOAT_EQ(glm::length(creature.body->Velocity()), 0.f) << "a blow that leaves health does not push";
    creature.hitBox->ReceiveDamage(Hit(-50.f, 10.f));
    EXPECT_FLOAT_EQ(creature.entity->Health.Get(), 0.f);
    world.Step();
    EXPECT_GT(creature.body->Velocity().z, 1.f);
}

// The health lost per second in a damage area is the same whatever the frame rate: it is paid per physics step.
TEST(DamageArea, HurtsByThePhysicsStepNotTheFrame)
{
    // Runs a fresh world at the given frame rate and returns the average health lost per second
    // over ten seconds.
    auto lostPerSecond = [](float framesPerSecond) {
        TestWorld world;
        world.GetEngine().AddSystem(std::make_unique<engine::PhysicsWorld>());
        engine::GameObject* area = world.Create("Fire");
        area->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(4.f));
        area->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
        DamageArea* damage = area->AddComponent<DamageArea>();
        // Equal ends leave a single possible rate, so the expected loss is known.
        damage->m_MinDamagePerSecond = damage->m_MaxDamagePerSecond = 4.f;
        engine::GameObject* victim = world.Create("Victim");
        victim->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(0.5f));
        auto* body = victim->AddComponent<engine::Rigidbody>();
        body->m_IsKinematic = true;
        auto* entity = victim->AddComponent<AIEventHandler>();
        auto* vitals = victim->AddComponent<GenericVitals>();
        vitals->m_Resistance = 0.f;
        vitals->m_HealthRegeneration.m_Enabled = false;
        // Ten frames let the overlap begin before the first reading; whatever health they cost is
        // left out of the result.
        for (int i = 0; i < 10; ++i)
            world.GetEngine().Step(1.f / framesPerSecond);
        const float before = entity->Health.Get();
        // That is 200 frames at 20 per second and 1440 at 144, ten seconds either way. About 40
        // points are lost, so health stays clear of 0, where the loss would be cut short.
        const int frames = static_cast<int>(framesPerSecond * 10.f);
        for (int i = 0; i < frames; ++i)
            world.GetEngine().Step(1.f / framesPerSecond);
        return (before - entity->Health.Get()) / 10.f;
    };
    const float slow = lostPerSecond(20.f);
    const float fast = lostPerSecond(144.f);
    // A tolerance of 0.08 per second is 0.8 points over the ten seconds.
    EXPECT_NEAR(slow, 4.f, 0.08f);
    EXPECT_NEAR(fast, slow, slow * 0.02f);
}

TEST(DamageArea, HurtsNothingWhileInactive)
{
    TestWorld world;
    world.GetEngine().AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine::GameObject* area = world.Create("Fire");
    auto* trigger = area->AddComponent<engine::BoxCollider>();
    trigger->SetSize(engine::Vector3(4.f));
    trigger->SetIsTrigger(true);
    // The trigger and an overlapping victim are in place, so the cleared flag is what must keep
    // health at 100.
    area->AddComponent<DamageArea>()->Active = false;
    engine::GameObject* victim = world.Create("Victim");
    victim->AddComponent<engine::BoxCollider>();
    victim->AddComponent<engine::Rigidbody>()->m_IsKinematic = true;
    auto* entity = victim->AddComponent<AIEventHandler>();
    victim->AddComponent<GenericVitals>();
    world.Advance(2.f);
    EXPECT_FLOAT_EQ(entity->Health.Get(), 100.f);
}

} // namespace
} // namespace vh::test
