/*
 * Checks which trigger messages are sent, to whom and in what order, as colliders enter, stay in
 * and leave a trigger by moving, being disabled or being destroyed. Small components on the
 * objects turn each message into a line of text in a list owned by the test, and the test compares
 * that list with the one it expects. The list is declared before the world, so it outlives the
 * components that write to it. Stay lines depend on the number of steps, so they are often
 * filtered out before comparing. The number of trigger pairs still tracked is checked as well, to
 * show that nothing lingers after an exit.
 */
#include "PhysicsTestWorld.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace vh::engine;
using vh::test::PhysicsTestWorld;

namespace
{

// Writes "<own object> enter|stay|exit <other object>" for every trigger message it gets.
class TriggerLog : public Component
{
public:
    // Not owned, and it must be set before the first message arrives, because Write uses it
    // without a check. Several components may share one list, which then records the order of
    // messages across objects.
    std::vector<std::string>* log = nullptr;
    // When set, a line is marked if the other object is already being destroyed, which shows that
    // a handler can still reach that object during its exit.
    bool noteDestroying = false;

    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerStay(Collider& other) override { Write("stay", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }

private:
    void Write(const char* what, Collider& other)
    {
        std::string line = GetGameObject().Name() + " " + what + " " + other.GetGameObject().Name();
        if (noteDestroying && other.GetGameObject().IsDestroying())
            line += " (destroying)";
        log->push_back(line);
    }
};

// Only whole lines match, so "Zone enter Ball" does not count "Ball enter Zone".
int Count(const std::vector<std::string>& log, const std::string& line)
{
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

// Works on its own copy, so the caller's log stays complete. The word is looked for in the whole
// line, so an object whose name contains it would be dropped too.
std::vector<std::string> Without(std::vector<std::string> log, const std::string& word)
{
    std::erase_if(log, [&](const std::string& s) { return s.find(word) != std::string::npos; });
    return log;
}

TEST(PhysicsTriggers, ABodyFallingThroughATriggerEntersStaysAndExitsOnceOnBothSides)
{
    std::vector<std::string> log;
    PhysicsTestWorld world;
    // Spans y from -0.5 to 0.5. The ball of radius 0.25 touches it at y = 0.75, after about 0.68
    // s, and is clear at -0.75, after about 0.87 s, so 2 s cover the whole passage.
    auto* trigger = world.Box("Zone", {0, 0, 0}, {4, 1, 4});
    trigger->SetIsTrigger(true);
    trigger->GetGameObject().AddComponent<TriggerLog>()->log = &log;
    GameObject* ball = world.At("Ball", {0, 3, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<TriggerLog>()->log = &log;

    world.Advance(2.f);

    EXPECT_EQ(Count(log, "Zone enter Ball"), 1);
    EXPECT_EQ(Count(log, "Ball enter Zone"), 1);
    EXPECT_EQ(Count(log, "Zone exit Ball"), 1);
    EXPECT_EQ(Count(log, "Ball exit Zone"), 1);
    EXPECT_GE(Count(log, "Zone stay Ball"), 1);
    EXPECT_EQ(Count(log, "Zone stay Ball"), Count(log, "Ball stay Zone"));
    // Gives the index of the first matching line, or the size of the log if there is none, so a
    // missing line sorts last.
    const auto at = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
    EXPECT_LT(at("Zone enter Ball"), at("Zone stay Ball"));
    EXPECT_LT(at("Zone stay Ball"), at("Zone exit Ball"));
    EXPECT_EQ(world.Physics().TriggerPairCount(), 0u);
}

TEST(PhysicsTriggers, LeavingTheWorldWhileInsideSendsTheExitsAtOnce)
{
    enum class How
    {
        DestroyTriggerObject,
        DisableTrigger,
        DeactivateBody,
        DestroyBodyCollider,
    };
    struct Case
    {
        const char* what;
        How how;
        // The exact lines in order, the trigger's side first. A destroyed trigger object gets no
        // line of its own, so that case expects only the ball's.
        std::vector<std::string> exits;
    };
    const Case cases[] = {
        {"the trigger's object is destroyed", How::DestroyTriggerObject, {"Ball exit Zone (destroying)"}},
        {"the trigger is disabled", How::DisableTrigger, {"Zone exit Ball", "Ball exit Zone"}},
        {"the body's object is deactivated", How::DeactivateBody, {"Zone exit Ball", "Ball exit Zone"}},
        {"the body's collider is destroyed", How::DestroyBodyCollider, {"Zone exit Ball", "Ball exit Zone"}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> log;
        PhysicsTestWorld world;
        // The zone fills y from 0 to 1 above the floor. The ball rests on the floor at 0.25 and so
        // stays inside until the case takes something away.
        auto* trigger = world.Box("Zone", {0, 0.5f, 0}, {4, 1, 4});
        trigger->SetIsTrigger(true);
        auto* zoneLog = trigger->GetGameObject().AddComponent<TriggerLog>();
        zoneLog->log = &log;
        zoneLog->noteDestroying = true;
        world.Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
        GameObject* ball = world.At("Ball", {0, 0.25f, 0});
        auto* sphere = ball->AddComponent<SphereCollider>();
        sphere->SetRadius(0.25f);
        ball->AddComponent<Rigidbody>();
        auto* ballLog = ball->AddComponent<TriggerLog>();
        ballLog->log = &log;
        ballLog->noteDestroying = true;
        world.Step(3);
        // Without a confirmed enter, the exits below would prove nothing. The log is then cleared
        // so that it holds only what the removal causes.
        ASSERT_EQ(Count(log, "Zone enter Ball"), 1) << c.what;
        log.clear();

        switch (c.how)
        {
        case How::DestroyTriggerObject:
            world.GetEngine().Destroy(&trigger->GetGameObject());
            break;
        case How::DisableTrigger:
            trigger->SetEnabled(false);
            break;
        case How::DeactivateBody:
            ball->SetActive(false);
            break;
        case How::DestroyBodyCollider:
            // Removes the collider alone. The ball's object and its log component live on, so the
            // ball still hears of the exit.
            world.GetEngine().Destroy(sphere);
            break;
        }
        world.Step();
        EXPECT_EQ(Without(log, "stay"), c.exits) << c.what;
        log.clear();
        world.Step(5);
        // Stays are not filtered here, so even a single stay for the departed pair would fail.
        EXPECT_TRUE(log.empty()) << c.what << ": nothing more once it has left";
        EXPECT_EQ(world.Physics().TriggerPairCount(), 0u) << c.what;
    }
}

TEST(PhysicsTriggers, ComingBackAfterBeingDisabledEntersAgain)
{
    std::vector<std::string> log;
    PhysicsTestWorld world;
    auto* trigger = world.Box("Zone", {0, 0, 0}, {4, 4, 4});
    trigger->SetIsTrigger(true);
    GameObject* ball = world.At("Ball", {0, 0, 0});
    ball->AddComponent<SphereCollider>();
    auto* body = ball->AddComponent<Rigidbody>();
    // With gravity off the ball remains at the centre of the zone, so each enter and exit comes
    // from switching the trigger and not from movement.
    body->m_UseGravity = false;
    ball->AddComponent<TriggerLog>()->log = &log;
    world.Step(2);
    trigger->SetEnabled(false);
    world.Step(2);
    trigger->SetEnabled(true);
    world.Step(2);
    const std::vector<std::string> expected = {"Ball enter Zone", "Ball exit Zone", "Ball enter Zone"};
    EXPECT_EQ(Without(log, "stay"), expected);
}

TEST(PhysicsTriggers, NeedABodyOrAControllerOnOneSide)
{
    std::vector<std::string> log;
    PhysicsTestWorld world;
    auto* trigger = world.Box("Zone", {0, 0, 0}, {4, 4, 4});
    trigger->SetIsTrigger(true);
    trigger->GetGameObject().AddComponent<TriggerLog>()->log = &log;
    // All three objects overlap the zone from the start. They differ only in what moves them:
    // nothing for the rock, a kinematic body for the lift, a controller for the walker.
    world.Box("Rock", {0, 0, 0}, Vector3(1.f));
    auto* kinematic = world.Box("Lift", {1, 0, 0}, Vector3(1.f));
    kinematic->GetGameObject().AddComponent<Rigidbody>()->m_IsKinematic = true;
    GameObject* walker = world.At("Walker", {-1, 0, 0});
    walker->AddComponent<CharacterController>()->m_Height = 1.f;

    world.Step(3);
    EXPECT_EQ(Count(log, "Zone enter Rock"), 0) << "two static colliders never meet";
    EXPECT_EQ(Count(log, "Zone enter Lift"), 1);
    EXPECT_EQ(Count(log, "Zone enter Walker"), 1);
}

TEST(PhysicsTriggers, AControllerWalkingThroughATriggerEntersAndLeavesIt)
{
    std::vector<std::string> log;
    PhysicsTestWorld world;
    world.Box("Floor", {0, -0.5f, 0}, {40, 1, 4});
    auto* ladder = world.Box("Ladder", {0, 1, 0}, {1, 2, 2});
    ladder->SetIsTrigger(true);
    GameObject* player = world.At("Player", {-3, 1.1f, 0});
    auto* controller = player->AddComponent<CharacterController>();
    player->AddComponent<TriggerLog>()->log = &log;

    for (int frame = 0; frame < 90; ++frame)
    {
        // The slight downward part keeps the controller on the floor while it walks along x. It
        // starts at -3 and must pass the ladder, which ends at x = 0.5.
        controller->Move(Vector3(4.f, -1.f, 0.f) * vh::test::TestWorld::kFrame);
        world.Step();
    }
    EXPECT_GT(player->GetTransform().Position().x, 2.f) << "a trigger does not stop the controller";
    const std::vector<std::string> expected = {"Player enter Ladder", "Player exit Ladder"};
    EXPECT_EQ(Without(log, "stay"), expected);
}

TEST(PhysicsTriggers, AChildColliderOfABodyAlsoTellsTheBodysObject)
{
    std::vector<std::string> log;
    PhysicsTestWorld world;
    auto* trigger = world.Box("Zone", {0, 0, 0}, {4, 4, 4});
    trigger->SetIsTrigger(true);
    GameObject* crate = world.At("Crate", {0, 0, 0});
    crate->AddComponent<Rigidbody>()->m_UseGravity = false;
    crate->AddComponent<TriggerLog>()->log = &log;
    // The crate has the body but no collider, and the lid has the collider but no body. One
    // overlap must therefore reach both objects.
    GameObject* lid = world.At("Lid", {0, 0.5f, 0}, crate);
    lid->AddComponent<BoxCollider>();
    lid->AddComponent<TriggerLog>()->log = &log;
    world.Step(2);
    EXPECT_EQ(Count(log, "Lid enter Zone"), 1);
    EXPECT_EQ(Count(log, "Crate enter Zone"), 1);
}

// Disables the other collider from inside the enter message.
class Disabler : public Component
{
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override
    {
        // Written before the collider is disabled, because disabling it sends the exit from within
        // this call, and the exit line must come second.
        log->push_back("enter " + other.GetGameObject().Name());
        other.SetEnabled(false);
    }
    void OnTriggerStay(Collider& other) override { log->push_back("stay " + other.GetGameObject().Name()); }
    void OnTriggerExit(Collider& other) override { log->push_back("exit " + other.GetGameObject().Name()); }
};

TEST(PhysicsTriggers, AHandlerMayDisableTheOtherColliderAndGetsItsExitAtOnce)
{
    std::vector<std::string> log;
    PhysicsTestWorld world;
    auto* trigger = world.Box("Zone", {0, 0, 0}, {4, 4, 4});
    trigger->SetIsTrigger(true);
    trigger->GetGameObject().AddComponent<Disabler>()->log = &log;
    for (const char* name : {"A", "B"})
    {
        GameObject* go = world.At(name, {0, 0, 0});
        go->AddComponent<SphereCollider>();
        go->AddComponent<Rigidbody>()->m_UseGravity = false;
    }
    world.Step(4);
    // Each exit directly follows its own enter. If exits waited until all enters were sent, the
    // list would read enter A, enter B, exit A, exit B. The lack of stay lines shows that disabled
    // colliders are dropped at once.
    const std::vector<std::string> expected = {"enter A", "exit A", "enter B", "exit B"};
    EXPECT_EQ(log, expected);
}

TEST(PhysicsTriggers, IgnoredPairsSendNothing)
{
    std::vector<std::string> log;
    PhysicsTestWorld world;
    auto* trigger = world.Box("Zone", {0, 0, 0}, {4, 4, 4});
    trigger->SetIsTrigger(true);
    GameObject* ball = world.At("Ball", {0, 0, 0});
    auto* sphere = ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>()->m_UseGravity = false;
    ball->AddComponent<TriggerLog>()->log = &log;
    // Set before the first step, so the overlapping pair has had no chance to enter.
    Physics::IgnoreCollision(*trigger, *sphere);
    // The colliders are swapped on purpose: an ignored pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreCollision(*sphere, *trigger));
    world.Step(3);
    EXPECT_TRUE(log.empty());
    // Passing false lifts the rule. The ball has not moved, so the overlap that was there all
    // along must now count as an enter.
    Physics::IgnoreCollision(*trigger, *sphere, false);
    world.Step(2);
    EXPECT_EQ(Count(log, "Ball enter Zone"), 1);
}

TEST(PhysicsTriggers, NothingIsSentWhileASceneIsUnloaded)
{
    std::vector<std::string> log;
    PhysicsTestWorld world;
    // The new scene adds no objects, so the collider count must drop to 0 once the old scene is
    // gone.
    world.GetEngine().Scenes().RegisterScene("Next", [](Scene&) { return true; });
    auto* trigger = world.Box("Zone", {0, 0, 0}, {4, 4, 4});
    trigger->SetIsTrigger(true);
    trigger->GetGameObject().AddComponent<TriggerLog>()->log = &log;
    GameObject* ball = world.At("Ball", {0, 0, 0});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>()->m_UseGravity = false;
    ball->AddComponent<TriggerLog>()->log = &log;
    world.Step(2);
    log.clear();
    world.GetEngine().Scenes().LoadScene("Next");
    world.Step(2);
    // Stay lines may still be written before the old scene goes, so only enters and exits are
    // forbidden.
    EXPECT_TRUE(Without(log, "stay").empty());
    EXPECT_EQ(world.Physics().TriggerPairCount(), 0u);
    EXPECT_EQ(world.Physics().ColliderCount(), 0u);
}

TEST(PhysicsTriggers, NothingIsSentWhileTheEngineShutsDown)
{
    std::vector<std::string> log;
    {
        // The inner block ends the world while the log is still alive, so a message sent during
        // shutdown would be recorded and found below.
        PhysicsTestWorld world;
        auto* trigger = world.Box("Zone", {0, 0, 0}, {4, 4, 4});
        trigger->SetIsTrigger(true);
        trigger->GetGameObject().AddComponent<TriggerLog>()->log = &log;
        GameObject* ball = world.At("Ball", {0, 0, 0});
        ball->AddComponent<SphereCollider>();
        ball->AddComponent<Rigidbody>()->m_UseGravity = false;
        world.Step(2);
        // Cleared as the last act before the world is destroyed, so any line left afterwards can
        // only come from the shutdown.
        log.clear();
    }
    EXPECT_TRUE(log.empty());
}

} // namespace
