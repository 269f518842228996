/*
 * Takes creatures through sensing, chasing, biting, being hit and dying. Most are put together
 * from JSON strings in a CreatureWorld; one comes from its template. The AIEventHandler is the hub
 * of a creature: tests send damage into its ChangeHealth and read Chase, Attack, Health and Death
 * from it, while bites arrive at the player's ChangeHealth and kills in the menu's counters. World
 * time has to pass between moving the player and reading a reaction.
 */
#include "CreatureWorld.h"
#include "creatures/AIAnimator.h"
#include "creatures/AIDeathHandler.h"
#include "creatures/Chase.h"
#include "creatures/Detection.h"
#include "creatures/GoalPlanner.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "equipment/HitBox.h"
#include "persistence/SaveStore.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{
using engine::Vector3;

// An angle of 120 means 60 degrees to either side of straight ahead. Within m_NoticeDistance the
// direction does not matter.
const std::string kSenses = R"({"type": "Detection", "m_SightRange": 30, "m_SightAngle": 120, "m_NoticeDistance": 3})";

// Sight is range, cone and a clear line; hearing is a running player close by; both are remembered a while.
TEST(Detection, SeesInItsConeAndRangeBehindNothingAndRemembers)
{
    struct Case
    {
        const char* name;
        Vector3 player;
        bool wall;
        bool running;
        bool seen;
    };
    // The creature stands at the origin facing +z, and each refused case fails on one condition
    // only. The last one, (18.8, 0, 6.8), is 20 m away and so within range, but lies 70 degrees to
    // the side, outside the 60. At 2.5 m the player is noticed even from behind, because that is
    // below 3.
    const Case cases[] = {
        {"ahead", {0.f, 0.f, 20.f}, false, false, true},
        {"out of range", {0.f, 0.f, 40.f}, false, false, false},
        {"behind", {0.f, 0.f, -10.f}, false, false, false},
        {"behind but close", {0.f, 0.f, -2.5f}, false, false, true},
        {"behind a wall", {0.f, 0.f, 20.f}, true, false, false},
        {"behind, running within earshot", {0.f, 0.f, -10.f}, false, true, true},
        {"to the side at 70 degrees", {18.8f, 0.f, 6.8f}, false, false, false},
    };
    for (const Case& c : cases)
    {
        CreatureWorld world(c.player);
        // The wall stands at z = 10, halfway to a player who is otherwise in range and straight
        // ahead.
        if (c.wall)
            world.Building(Vector3(0.f, 1.5f, 10.f), Vector3(6.f, 3.f, 1.f));
        if (c.running)
            world.player->Run.ForceStart();
        AIEventHandler* wolf = world.Creature("Wolf", Vector3(0.f), kSenses);
        ASSERT_TRUE(wolf) << c.name;
        auto* detection = wolf->GetGameObject().GetComponent<Detection>();
        world.Step();
        // Asks for a check at once instead of waiting for the component's own timing.
        detection->CheckNow();
        EXPECT_EQ(detection->HasTarget(), c.seen) << c.name;
        if (!c.seen)
            continue;
        // The player stops running and goes 25 m behind the creature, where it is neither seen nor
        // heard, so only memory can hold the target. It must last through 5 s and be gone by 7 s.
        world.player->Run.ForceStop();
        world.player->GetTransform().SetPosition(Vector3(0.f, 0.f, -25.f));
        world.Advance(5.f);
        EXPECT_TRUE(detection->HasTarget()) << c.name << ": remembered for m_MemoryTime";
        world.Advance(2.f);
        EXPECT_FALSE(detection->HasTarget()) << c.name << ": forgotten after it";
    }
}

// Sight goes all round, so the tests do not depend on which way the wolf faces. The stopping
// distance of 1.5 is below the attack range of 2; otherwise the wolf would halt before it could
// bite.
const std::string kWolf = R"({"type": "GenericVitals"},
    {"type": "NavMeshAgent", "m_StoppingDistance": 1.5, "m_Acceleration": 30, "m_Speed": 2},
    {"type": "AIMovement", "m_RunSpeed": 6},
    {"type": "Detection", "m_SightRange": 40, "m_SightAngle": 360},
    {"type": "GoalPlanner", "m_Goals": ["Kill Player", "Wander"]},
    {"type": "Chase"}, {"type": "Attack", "m_Damage": 10, "m_Range": 2}, {"type": "Patrol"},
    {"type": "AIDeathHandler", "name": "Wolf_AI", "m_CorpseTime": 5})";

TEST(Creature, ChasesThePlayerItSeesAndBitesItWithItsHubAsTheDamager)
{
    CreatureWorld world(Vector3(0.f, 0.f, 15.f));
    std::vector<HealthEventData> bites;
    // Each bite reaches the player as a ChangeHealth event, which is recorded here with its
    // damager and direction.
    world.player->ChangeHealth.AddListener([&](const HealthEventData& d) { bites.push_back(d); });
    AIEventHandler* wolf = world.Creature("Wolf", Vector3(0.f, 0.f, -10.f), kWolf);
    ASSERT_TRUE(wolf);
    world.Advance(0.5f);
    EXPECT_TRUE(wolf->Chase.Active());
    EXPECT_EQ(std::string(wolf->GetGameObject().GetComponent<GoalPlanner>()->CurrentAction()->ActionName()), "Chase");
    // From z = -10 to 15 is 25 m. At a run speed of 6 the way to the stopping distance takes about
    // 4 s, which leaves time for a bite.
    world.Advance(6.f);
    EXPECT_FALSE(wolf->Chase.Active()) << "done once within the stopping distance";
    EXPECT_TRUE(wolf->Attack.Active());
    ASSERT_FALSE(bites.empty());
    EXPECT_FLOAT_EQ(bites.front().Delta, -10.f);
    EXPECT_EQ(bites.front().Damager.Get(), wolf);
    EXPECT_GT(bites.front().HitDirection.z, 0.5f) << "from the wolf towards the player";

    // The wolf now stands near z = 13.5, so the player is about 11 m off: beyond biting range but
    // well within sight.
    world.player->GetTransform().SetPosition(Vector3(0.f, 0.f, 25.f));
    world.Advance(1.f);
    EXPECT_TRUE(wolf->Chase.Active()) << "the player stepped away: it chases again";
}

TEST(Creature, DeathStopsItCountsTheKillByItsNameAndTheCorpseGoesLater)
{
    CreatureWorld world(Vector3(0.f, 0.f, 15.f));
    AIEventHandler* wolf = world.Creature("Wolf_AI(Clone)", Vector3(0.f, 0.f, -10.f), kWolf);
    ASSERT_TRUE(wolf);
    int deaths = 0;
    wolf->Death.AddListener([&] { ++deaths; });
    world.Advance(1.f);
    auto* agent = wolf->GetGameObject().GetComponent<engine::NavMeshAgent>();
    ASSERT_TRUE(agent->IsOnNavMesh());
    // Try reports whether the change was accepted. The death follows within the call, so the
    // counters below are read without a step.
    EXPECT_TRUE(wolf->ChangeHealth.Try(HealthEventData(-200.f)));
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(agent->Enabled());
    EXPECT_FALSE(wolf->Chase.Active());
    EXPECT_EQ(world.menu->WolfCount, 1) << "counted by the handler's name, not the object's";
    EXPECT_EQ(world.menu->KillCount, 1);
    EXPECT_FALSE(wolf->ChangeHealth.Try(HealthEventData(-10.f))) << "the dead ignore every change";
    const Vector3 at = wolf->GetTransform().Position();
    world.Advance(2.f);
    EXPECT_EQ(wolf->GetTransform().Position(), at) << "it moves no more";
    // The object is destroyed during the next wait, and a raw pointer would then dangle; the Ref
    // turns empty instead. The two waits make 2 + 4 = 6 s, past the corpse time of 5.
    engine::Ref<AIEventHandler> corpse(wolf);
    world.Advance(4.f);
    EXPECT_FALSE(corpse) << "gone after m_CorpseTime";
}

// A weapon reaches a creature through the HitBox on its body: the hit goes through its vitals, and the killing
// blow drops the body as one physics body.
TEST(Creature, AHitOnItsBodyGoesThroughItsVitalsAndTheKillDropsTheBody)
{
    CreatureWorld world(Vector3(0.f, 0.f, -25.f));
    engine::GameObject* wolf =
        engine::ContentLoader::Instantiate(world.GetScene(), "Wolf_AI", Vector3(0.f), engine::Math::Identity());
    ASSERT_TRUE(wolf);
    world.Step();
    auto* hub = wolf->GetComponent<AIEventHandler>();
    HitBox* box = wolf->GetComponentInChildren<HitBox>();
    auto* body = wolf->GetComponentInChildren<engine::Rigidbody>();
    ASSERT_TRUE(box && body);
    // While the creature lives its body is kinematic, so forces do not push it. The killing blow
    // clears the flag and physics takes over.
    EXPECT_TRUE(body->m_IsKinematic);
    box->ReceiveDamage(HealthEventData(-20.f, world.player, Vector3(0.f, 0.6f, 0.f), Vector3(0.f, 0.f, 1.f), 3.f));
    // 20 x 0.9 = 18 is taken from a full 100.
    EXPECT_FLOAT_EQ(hub->Health.Get(), 82.f) << "resistance 0.1: a hit of 20 removes 18";
    // Even after resistance this blow of 180 exceeds the 82 left. Health must stop at exactly 0
    // and not go below it.
    box->ReceiveDamage(HealthEventData(-200.f, world.player, Vector3(0.f, 0.6f, 0.f), Vector3(0.f, 0.f, 1.f), 3.f));
    EXPECT_EQ(hub->Health.Get(), 0.f);
    EXPECT_FALSE(body->m_IsKinematic);
    EXPECT_EQ(world.menu->WolfCount, 1);
    world.Advance(0.5f);
    // The body started at the origin and the blow pointed along +z, so movement along z shows that
    // the hit's direction reached the physics body.
    EXPECT_GT(body->GetTransform().Position().z, 0.05f) << "pushed along the blow";
}

TEST(AIAnimator, TheHitWeightFollowsTheDamageUpToOne)
{
    // Resistance is 0 so that the whole damage counts: a hit of 25 gives 25 / 100 = 0.25, and one
    // of 250 would give 2.5 but is held at 1. The second hit also kills, and the weight is still
    // set.
    CreatureWorld world;
    AIEventHandler* boar = world.Creature("Boar", Vector3(0.f), R"({"type": "GenericVitals", "m_Resistance": 0},
        {"type": "Animator"}, {"type": "AIAnimator"})");
    ASSERT_TRUE(boar);
    auto* animator = boar->GetGameObject().GetComponent<engine::Animator>();
    world.Step();
    boar->ChangeHealth.Try(HealthEventData(-25.f));
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.25f);
    EXPECT_TRUE(animator->GetBool("Get Hit"));
    boar->ChangeHealth.Try(HealthEventData(-250.f));
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.f);
}

TEST(Chase, StandingOnTheTargetItDoesNotTurn)
{
    CreatureWorld world(Vector3(0.f, 0.f, 0.f));
    AIEventHandler* wolf = world.Creature("Wolf", Vector3(0.f), kWolf);
    ASSERT_TRUE(wolf);
    world.Advance(1.f);
    // With both at the origin the direction to the target has no length. Normalising it would
    // divide by zero, and the NaN would spread into the rotation, so all four parts are checked.
    const engine::Quaternion r = wolf->GetTransform().Rotation();
    EXPECT_FALSE(std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.z) || std::isnan(r.w));
}

TEST(Chase, ReadsItsSoundSetsAndRefusesAReversedInterval)
{
    CreatureWorld world;
    AIEventHandler* wolf =
        world.Creature("Wolf", Vector3(0.f),
                       R"({"type": "Chase", "m_ScreamingAudio": ["wolf_growl"], "m_ScreamInterval": [0.7, 1.2]})");
    ASSERT_TRUE(wolf);
    Chase* chase = wolf->GetGameObject().GetComponent<Chase>();
    EXPECT_EQ(chase->m_ScreamingAudio.Next(), "wolf_growl") << "a one-clip set plays it";
    // Asked a second time because a set that avoids repeating its last clip must still return the
    // only one it has.
    EXPECT_EQ(chase->m_ScreamingAudio.Next(), "wolf_growl");
    // The interval is a minimum followed by a maximum. [2, 1] makes the whole creature fail to
    // build instead of being swapped silently.
    EXPECT_EQ(world.Creature("Bad", Vector3(0.f), R"({"type": "Chase", "m_ScreamInterval": [2, 1]})"), nullptr);
}

} // namespace
} // namespace vh::test
