/*
 * Checks how a creature group counts down to a spawn, notices the deaths of its creatures and
 * switches them on and off by the player's distance. Group builds one from JSON; the tests then
 * move the group or the player, let time pass or call CheckGroup, and read the group's public
 * fields. The group takes up its children as Child1 and Child2 only while the world runs, so a
 * test advances time before it kills or destroys one.
 */
#include "world/AIGroup.h"

#include "CreatureWorld.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{
using engine::Vector3;

// A group at the origin with `children` simple creatures (switched off) and the given fields.
AIGroup* Group(CreatureWorld& world, const std::string& fields, int children, const char* name = "Group")
{
    // The children stand 2 m apart: "Wolf 1" at (0, 0, 2), "Wolf 2" at (2, 0, 2). The comma goes
    // before each child except the first, which keeps the array valid JSON.
    std::string kids;
    for (int i = 0; i < children; ++i)
        kids += std::string(i ? ", " : "") + R"({"name": "Wolf )" + std::to_string(i + 1) + R"(", "active": false,
            "position": [)" +
                std::to_string(2 * i) + R"(, 0, 2], "components": [{"type": "AIEventHandler"},
            {"type": "GenericVitals"}]})";
    // `fields` is pasted right behind the component's type, so text that is not empty must begin
    // with a comma.
    engine::GameObject* go =
        world.Build(std::string(R"({"name": ")") + name + R"(", "components": [{"type": "AIGroup")" + fields +
                    R"(}], "children": [)" + kids + "]}");
    return go ? go->GetComponent<AIGroup>() : nullptr;
}

// Sets Health straight to 0 instead of sending damage through ChangeHealth; that is enough for
// CheckGroup to count the creature as dead.
void Kill(engine::GameObject* creature) { creature->GetComponent<AIEventHandler>()->Health.Set(0.f); }

TEST(AIGroup, ItsCountdownTakesOneFrameOffPerCheckAndSpawnsAtThe1800thAt60FramesASecond)
{
    CreatureWorld world(Vector3(0.f, 0.f, -28.f));
    AIGroup* group = Group(world, R"(, "m_SpawnMode": "AllDay", "m_Prefabs": ["Camp Box"], "m_MaxCount": 1)", 0);
    group->GetTransform().SetPosition(Vector3(0.f, 0.f, 25.f)); // 53 away from the player
    world.Step();
    // Thirty steps of 1/60 s make up the half second between two checks. The limit of 2000 ends
    // the loop if the group never spawns.
    while (group->EnableSpawn && group->Checks() < 2000)
        world.Step(30);
    EXPECT_FALSE(group->EnableSpawn);
    EXPECT_EQ(group->Checks(), 1800) << "30 s of 1/60 s steps, one per half-second check: 15 minutes";
    // After a spawn the countdown restarts at 150, not at the 30 it began with.
    EXPECT_DOUBLE_EQ(group->m_SpawnInterval, 150.0);
    // Why the count is kept in double: in float the same subtraction needs one more check.
    float single = 30.f;
    int checks = 0;
    while (single > 0.f)
    {
        single -= 1.f / 60.f;
        ++checks;
    }
    // Rounding in float leaves a small positive rest after 1800 subtractions, so one more is
    // needed.
    EXPECT_EQ(checks, 1801);
}

TEST(AIGroup, BeforeAnyChildTheDistanceIsTheGroupsOwn)
{
    struct Case
    {
        float playerZ;
        bool countsDown;
    };
    // The two cases lie on either side of the distance from which the group counts down: 25 -
    // (-28) = 53 is far enough, 25 - (-20) = 45 is not.
    for (const Case c : {Case{-28.f, true}, Case{-20.f, false}})
    {
        CreatureWorld world(Vector3(0.f, 0.f, c.playerZ));
        AIGroup* group = Group(world, R"(, "m_SpawnMode": "AllDay", "m_Prefabs": ["Camp Box"])", 0);
        group->GetTransform().SetPosition(Vector3(0.f, 0.f, 25.f));
        world.Advance(2.f);
        EXPECT_NEAR(group->dist, 25.f - c.playerZ, 0.01f);
        EXPECT_EQ(group->m_SpawnInterval < 30.0, c.countsDown) << c.playerZ;
    }
}

TEST(AIGroup, WithoutATemplateOrASpawnPointItSaysSoAndSpawnsNothing)
{
    // The first set has no template, the second a template but room for no creature. An interval
    // of 0.01 is used up by the first check, which takes off 1/60, about 0.017.
    for (const char* fields :
         {R"(, "m_SpawnMode": "AllDay", "m_SpawnInterval": 0.01)",
          R"(, "m_SpawnMode": "AllDay", "m_SpawnInterval": 0.01, "m_Prefabs": ["Camp Box"], "m_MaxCount": 0)"})
    {
        CreatureWorld world(Vector3(0.f, 0.f, -28.f));
        AIGroup* group = Group(world, fields, 0, "Empty Group");
        group->GetTransform().SetPosition(Vector3(0.f, 0.f, 25.f));
        world.Advance(1.f);
        EXPECT_EQ(group->GetTransform().ChildCount(), 0u) << fields;
        // Looks through the whole log, since other lines may surround the message, and matches it
        // only up to "has no", which covers both causes.
        bool named = false;
        for (const engine::LogLine& line : world.Log().Lines())
            named = named || (line.level == engine::LogLevel::Error &&
                              line.text.find("AIGroup '/Empty Group' has no") != std::string::npos);
        EXPECT_TRUE(named) << fields;
    }
}

TEST(AIGroup, AtNightOrByDayItCreatesNothingButRestartsItsCountdown)
{
    CreatureWorld world(Vector3(0.f, 0.f, -28.f));
    AIGroup* group =
        Group(world, R"(, "m_SpawnMode": "AtNight", "m_Prefabs": ["Camp Box"], "m_SpawnInterval": 0.01)", 0);
    group->GetTransform().SetPosition(Vector3(0.f, 0.f, 25.f));
    world.Advance(1.f);
    EXPECT_EQ(group->GetTransform().ChildCount(), 0u);
    EXPECT_TRUE(group->EnableSpawn);
    // The interval began at 0.01, so a value above 149 can only come from a restart at 150, less a
    // few frames. EnableSpawn stays set, unlike after a real spawn.
    EXPECT_GT(group->m_SpawnInterval, 149.0);
}

TEST(AIGroup, ItsCreatureComesOnWithinAHundredAndGoesOffBeyond)
{
    CreatureWorld world(Vector3(0.f, 0.f, -120.f));
    AIGroup* group = Group(world, R"(, "EnableSpawn": false)", 1);
    // With the group at the origin, z = -120 lies beyond the hundred and z = -28 within it.
    world.Advance(1.f);
    ASSERT_TRUE(group->Child1);
    EXPECT_FALSE(group->Child1->ActiveSelf());
    world.player->GetTransform().SetPosition(Vector3(0.f, 0.f, -28.f));
    world.Advance(1.f);
    EXPECT_TRUE(group->Child1->ActiveSelf());
    world.player->GetTransform().SetPosition(Vector3(0.f, 0.f, -120.f));
    world.Advance(1.f);
    EXPECT_FALSE(group->Child1->ActiveSelf());
}

TEST(AIGroup, APlayerWhoStartsNearSeesNoCreatureUntilHavingLeftOnce)
{
    CreatureWorld world(Vector3(0.f, 0.f, -10.f));
    AIGroup* group = Group(world, R"(, "EnableSpawn": false)", 1);
    world.Advance(1.f);
    // SpawnBool is set while the player has been near from the start, and keeps the creature off.
    // It is down again once the player has gone beyond the range and come back.
    EXPECT_TRUE(group->SpawnBool);
    EXPECT_FALSE(group->Child1->ActiveSelf());
    world.player->GetTransform().SetPosition(Vector3(0.f, 0.f, -120.f));
    world.Advance(1.f);
    world.player->GetTransform().SetPosition(Vector3(0.f, 0.f, -10.f));
    world.Advance(1.f);
    EXPECT_FALSE(group->SpawnBool);
    EXPECT_TRUE(group->Child1->ActiveSelf());
}

TEST(AIGroup, ACampRepopulatesOnlyOnceBothItsCreaturesAreDead)
{
    CreatureWorld world(Vector3(0.f, 0.f, -28.f));
    AIGroup* camp = Group(world, R"(, "isGroup": true, "EnableSpawn": false)", 2);
    world.Advance(1.f);
    ASSERT_TRUE(camp->Child1 && camp->Child2);
    Kill(camp->Child1.Get());
    // Called directly, so the result does not depend on when the group's next check falls due.
    camp->CheckGroup();
    EXPECT_FALSE(camp->EnableSpawn) << "the second still lives";
    Kill(camp->Child2.Get());
    camp->CheckGroup();
    EXPECT_TRUE(camp->EnableSpawn) << "and with no campfire it keeps working";
}

TEST(AIGroup, ATrackedCreatureDestroyedCountsAsDead)
{
    CreatureWorld world(Vector3(0.f, 0.f, -28.f));
    AIGroup* group = Group(world, R"(, "EnableSpawn": false)", 1);
    world.Advance(1.f);
    ASSERT_TRUE(group->Child1);
    // A destroyed creature has no health left to read, so the lost reference itself has to count
    // as a death.
    world.GetEngine().Destroy(group->Child1.Get());
    world.Advance(1.f);
    EXPECT_TRUE(group->EnableSpawn);
}

TEST(AIGroup, TheCorpsesLeaveTheGroupWhenItSpawnsAgain)
{
    CreatureWorld world(Vector3(0.f, 0.f, -40.f));
    AIGroup* group = Group(world, R"(, "EnableSpawn": false, "m_SpawnMode": "AllDay", "m_Prefabs": ["Camp Box"],
        "m_MaxCount": 2)",
                           1);
    group->GetTransform().SetPosition(Vector3(0.f, 0.f, 15.f));
    world.Advance(1.f);
    // Keeps its own reference to the dead creature, because Child1 will point at the new one after
    // the spawn.
    engine::Ref<engine::GameObject> corpse = group->Child1;
    Kill(corpse.Get());
    group->CheckGroup();
    ASSERT_TRUE(group->EnableSpawn);
    // Shortens the restarted countdown so that the next check spawns. The player is 15 - (-40) =
    // 55 away, far enough for the group to count.
    group->m_SpawnInterval = 0.01;
    world.Advance(1.f);
    EXPECT_FALSE(group->EnableSpawn);
    ASSERT_TRUE(corpse);
    // The corpse still exists but has moved to the scene's root, so it no longer belongs to the
    // group.
    EXPECT_EQ(corpse->GetTransform().Parent(), nullptr);
    ASSERT_TRUE(group->Child1);
    EXPECT_EQ(group->Child1->Name(), "Camp Box(Clone)");
}

} // namespace
} // namespace vh::test
