/*
 * Measures how the player moves in a simulated world: the speed of each gait, running, jumping,
 * crouching, falling, sliding, pushing and climbing. A typical test adds ground and a player,
 * drives it with Walk, raw axes or activities started directly, lets game time pass, and then
 * reads the feet, the speed or the mover's own fields. Tests that need the player to stand again
 * call StopWalking first. Waits of half a second before an action are there because crouching is
 * refused shortly after the start.
 */
#include "PlayerWorld.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

using engine::Vector3;

class MovementTest : public ::testing::Test
{
protected:
    PlayerWorld world;
};

TEST_F(MovementTest, SettlesAtTheSpeedOfEachGait)
{
    // One row per gait: the input to hold, the activity to start beforehand, and the speed
    // expected once it has settled.
    struct Case
    {
        const char* gait;
        float horizontal, vertical;
        bool run, crouch;
        float speed;
    };
    // Running multiplies a gait by 1.8 (4 to 7.2, 3.5 to 6.3) and crouching by 0.7 (4 to 2.8). A
    // diagonal moves at the sideways speed of 3.5, so two axes together are not faster than one.
    const Case cases[] = {
        {"forward", 0, 1, false, false, 4.f},          {"running", 0, 1, true, false, 7.2f},
        {"crouched", 0, 1, false, true, 2.8f},         {"sideways", 1, 0, false, false, 3.5f},
        {"running sideways", 1, 0, true, false, 6.3f}, {"diagonal", 1, 1, false, false, 3.5f},
        {"backward", 0, -1, false, false, 3.f},
    };
    for (const Case& c : cases)
    {
        // A world of its own for each row keeps velocity, activities and cooldowns from carrying
        // over.
        PlayerWorld w;
        w.Ground();
        ASSERT_TRUE(w.AddPlayer());
        w.Advance(0.5f);
        if (c.crouch)
        {
            ASSERT_TRUE(w.player->Crouch.TryStart()) << c.gait;
        }
        if (c.run)
            w.handler_->Sprint();
        w.Walk(c.horizontal, c.vertical, 3.f);
        EXPECT_NEAR(w.Speed(), c.speed, 0.05f) << c.gait;
        EXPECT_EQ(w.player->Run.Active(), c.run) << c.gait;
        // Walk and Run exclude each other, and a crouched player still counts as walking.
        EXPECT_EQ(w.player->Walk.Active(), !c.run) << c.gait;
    }
}

TEST_F(MovementTest, PullingBackWhileRunningEndsTheRun)
{
    world.Ground();
    ASSERT_TRUE(world.AddPlayer());
    world.handler_->Sprint();
    world.Walk(0, 1, 2.f);
    ASSERT_TRUE(world.player->Run.Active());
    world.Walk(0, -1, 2.f);
    EXPECT_FALSE(world.player->Run.Active());
    EXPECT_NEAR(world.Speed(), 3.f, 0.05f);
}

// Sprint writes (0, 1) once; from then on the run keeps its own direction, whichever of the two components
// updates first in a frame.
TEST_F(MovementTest, RunHeldFromAStandstillRunsForwardAtFullSpeedInEitherUpdateOrder)
{
    for (bool handlerFirst : {true, false})
    {
        PlayerWorld w;
        w.Ground();
        // The third argument decides whether the input handler updates before the mover.
        ASSERT_TRUE(w.AddPlayer({0, 0, 0}, handlerFirst));
        w.Advance(0.5f);
        // Only the button is held and no axis, so the direction has to come from the sprint
        // itself.
        w.Input().SetButton("Run", true);
        w.Advance(3.f);
        EXPECT_TRUE(w.player->Run.Active()) << handlerFirst;
        EXPECT_NEAR(w.Speed(), 7.2f, 0.05f) << handlerFirst;
        // Three seconds at 7.2 cover at most 21.6 m; 10 leaves room for speeding up and still
        // rules out a run that stops early.
        EXPECT_GT(w.Feet().z, 10.f) << "forward, " << handlerFirst;
        EXPECT_NEAR(w.Feet().x, 0.f, 0.01f) << handlerFirst;
    }
}

TEST_F(MovementTest, StandingStillWithNoInputStaysAtRestAndFinite)
{
    world.Ground();
    ASSERT_TRUE(world.AddPlayer());
    // Forced, so that a run is active with no direction to run in. Normalising a zero direction
    // would give NaN, which the finite check would reveal.
    world.player->Run.ForceStart();
    world.Advance(1.f);
    const Vector3 v = world.mover_->m_CurrentVelocity;
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_TRUE(world.player->Run.Active()) << "the run goes on, standing";
    EXPECT_LT(world.Speed(), 1e-3f);
    EXPECT_EQ(world.mover_->SlopeAngle(), 0.f);
    // A zero normal has no direction, so the angle cannot simply be computed from it.
    world.mover_->m_LastSurfaceNormal = Vector3(0.f);
    EXPECT_EQ(world.mover_->SlopeAngle(), 0.f) << "no contact is flat ground";
}

TEST_F(MovementTest, AJumpStartsAtTheRootOfFortyAndTopsOutAtItsHeight)
{
    world.Ground();
    ASSERT_TRUE(world.AddPlayer());
    world.Advance(0.5f);
    const float ground = world.Feet().y;
    ASSERT_TRUE(world.player->Jump.TryStart());
    // Reaching height h under gravity g takes a start speed of the root of 2gh: with 20 and 1 m
    // that is the root of 40, about 6.32.
    EXPECT_NEAR(world.mover_->m_CurrentVelocity.y, std::sqrt(40.f), 1e-4f);
    float top = ground;
    int lands = 0;
    // Added after the take-off, so only the landing of this jump is counted. The flight takes
    // about 0.63 s, well within the 90 frames.
    world.player->Land.AddListener([&](float) { ++lands; });
    for (int i = 0; i < 90; ++i)
    {
        world.Step();
        top = std::max(top, world.Feet().y);
    }
    EXPECT_NEAR(top - ground, 1.f, 0.1f);
    EXPECT_FALSE(world.player->Jump.Active()) << "landed";
    EXPECT_EQ(lands, 1);
}

TEST_F(MovementTest, LowStaminaRefusesJumpsAndNoStaminaEndsRunning)
{
    world.Ground();
    ASSERT_TRUE(world.AddPlayer());
    world.Advance(0.5f);
    world.player->Stamina.Set(5.f);
    EXPECT_FALSE(world.player->Jump.TryStart());
    world.player->Stamina.Set(5.5f);
    // The run is tried while the player is already moving forward, so stamina is what decides
    // here.
    world.Input().SetAxis("Vertical", 1.f);
    world.Advance(0.5f);
    EXPECT_TRUE(world.player->Run.TryStart());
    world.player->Stamina.Set(0.f);
    world.Step(2);
    EXPECT_FALSE(world.player->Run.Active());
    EXPECT_FALSE(world.player->Run.TryStart());
}

TEST_F(MovementTest, CrouchingLowersTheCapsuleAndTheCameraTogetherAndALowCeilingKeepsItDown)
{
    world.Ground();
    // The underside lies at 2 - 0.5 = 1.5 m, between the crouched height of 1 and the standing
    // height of 1.8. The block covers z from 1 to 5, so the player starts beside it, in the open.
    world.Box("Ceiling", {0.f, 1.5f + 0.5f, 3.f}, {4.f, 1.f, 4.f});
    ASSERT_TRUE(world.AddPlayer());
    EXPECT_FALSE(world.player->Crouch.TryStart()) << "less than 0.3 s of game time since the start";
    world.Advance(0.5f);
    ASSERT_TRUE(world.player->Crouch.TryStart());
    world.Advance(0.15f);
    // Half way from 1.8 to 1 is 1.4 for the capsule, and from 1.6 to 0.8 is 1.2 for the camera.
    EXPECT_NEAR(world.capsule->m_Height, 1.4f, 0.05f) << "half way through the 0.3 s";
    EXPECT_NEAR(world.camera->LocalPosition().y, 1.2f, 0.05f);
    world.Advance(0.2f);
    EXPECT_FLOAT_EQ(world.capsule->m_Height, 1.f);
    // The centre stays at half the height, which keeps the feet on the ground while the top comes
    // down.
    EXPECT_FLOAT_EQ(world.capsule->m_Center.y, 0.5f);
    EXPECT_FLOAT_EQ(world.camera->LocalPosition().y, 0.8f);

    // Crouched, 1.5 s at 2.8 cover up to 4.2 m, which ends under the ceiling and not beyond it.
    world.Walk(0, 1, 1.5f);
    world.StopWalking();
    world.Advance(1.f);
    ASSERT_GT(world.Feet().z, 2.f) << "crouched under the ceiling";
    EXPECT_FALSE(world.player->Crouch.TryStop());
    EXPECT_TRUE(world.player->Crouch.Active());
    EXPECT_FALSE(world.player->Jump.TryStart()) << "a jump would have to stand up first";

    // Backing out from under the block is what makes standing up possible again.
    world.Walk(0, -1, 3.f);
    world.StopWalking();
    world.Advance(0.5f);
    EXPECT_TRUE(world.player->Crouch.TryStop()) << "in the open";
    EXPECT_FALSE(world.player->Crouch.TryStart()) << "within 0.3 s of the last change";
    world.Advance(0.4f);
    EXPECT_FLOAT_EQ(world.capsule->m_Height, 1.8f);
    EXPECT_FLOAT_EQ(world.camera->LocalPosition().y, 1.6f);
}

TEST_F(MovementTest, WithTheInventoryOpenThePlayerSlowsToAStopButStillFalls)
{
    world.Ground();
    world.AddInventory();
    ASSERT_TRUE(world.AddPlayer());
    world.Walk(0, 1, 2.f);
    // The forward input from Walk has not been released, so it is the open inventory that brings
    // the movement input to zero.
    world.SetInventory(true);
    world.Advance(1.f);
    EXPECT_LT(world.Speed(), 0.01f);
    EXPECT_EQ(world.player->MovementInput.Get(), engine::Vector2(0.f));

    world.mover_->Teleport({0.f, 5.f, 0.f});
    // Free fall under gravity 20 covers about 0.9 m in 0.3 s, so half a metre is a cautious bound.
    world.Advance(0.3f);
    EXPECT_LT(world.Feet().y, 5.f - 0.5f);
}

TEST_F(MovementTest, WalkingOffAnEdgeStartsTheFallLevelAndLandsOnce)
{
    // The top of the ledge is at 3 m, where the feet start, and its edge is 2 m ahead.
    world.Box("Ledge", {0.f, 2.5f, 0.f}, {4.f, 1.f, 4.f});
    world.Ground();
    ASSERT_TRUE(world.AddPlayer({0.f, 3.f, 0.f}));
    world.Advance(0.5f);
    std::vector<float> lands;
    world.player->Land.AddListener([&](float speed) { lands.push_back(speed); });
    world.Input().SetAxis("Vertical", 1.f);
    bool sawFall = false;
    for (int i = 0; i < 180 && lands.empty(); ++i)
    {
        const bool grounded = world.player->IsGrounded.Get();
        world.Step();
        // Catches the one frame in which the ground is lost. The velocity must then hold a single
        // frame of gravity, -20 / 60 = -0.33; any downward speed kept from standing would show as
        // a lower number.
        if (grounded && !world.player->IsGrounded.Get() && !sawFall)
        {
            sawFall = true;
            EXPECT_NEAR(world.mover_->m_CurrentVelocity.y, -20.f / 60.f, 1e-3f) << "level, then gravity";
        }
    }
    EXPECT_TRUE(sawFall);
    ASSERT_EQ(lands.size(), 1u);
    // A fall of 3 m ends at the root of 2 * 20 * 3, about 11, so 4 is a loose bound that a mere
    // step down would not reach.
    EXPECT_GT(lands[0], 4.f) << "the speed of a three metre fall";
    world.Advance(0.5f);
    EXPECT_EQ(lands.size(), 1u);
}

TEST_F(MovementTest, WalkingIntoAWallStartsNoSlideAndClimbsAStep)
{
    world.Ground();
    // The wall's near face is at z = 1.5, and the capsule's own radius keeps the feet short of it.
    // The step covers x from 2 to 8 and is 0.2 high.
    world.Box("Wall", {0.f, 2.f, 2.f}, {10.f, 4.f, 1.f});
    world.Box("Step", {5.f, 0.1f, -3.f}, {6.f, 0.2f, 2.f});
    ASSERT_TRUE(world.AddPlayer());
    world.Walk(0, 1, 2.f);
    EXPECT_LT(world.Feet().z, 1.2f);
    // A wall's normal is level and would read as the steepest of slopes, so touching one must not
    // be taken for standing on it.
    EXPECT_EQ(world.mover_->m_SlideVelocity, Vector3(0.f));
    EXPECT_NEAR(world.mover_->m_LastSurfaceNormal.y, 1.f, 1e-3f) << "the ground was the last contact";

    world.StopWalking();
    world.mover_->Teleport({0.f, 0.f, -3.f});
    world.Walk(1, 0, 2.f);
    EXPECT_GT(world.Feet().x, 3.f);
    EXPECT_GT(world.Feet().y, 0.2f) << "on the step";
}

TEST_F(MovementTest, SteepGroundSlidesThePlayerDown)
{
    // There is no flat ground here: the tilted box is all the player can stand on, and at 40
    // degrees it is too steep to hold them.
    engine::BoxCollider* slope = world.Box("Slope", {0.f, 0.f, 0.f}, {10.f, 0.5f, 10.f});
    slope->GetTransform().SetRotation(engine::Math::Euler(40.f, 0.f, 0.f));
    ASSERT_TRUE(world.AddPlayer({0.f, 0.8f, 0.f}));
    world.Advance(1.f);
    EXPECT_GT(glm::length(world.mover_->m_SlideVelocity), 0.5f);
    EXPECT_GT(world.mover_->SlopeAngle(), 32.f);
}

TEST_F(MovementTest, WalkingPushesALooseBody)
{
    world.Ground();
    engine::GameObject* crate = world.Create("Crate");
    // The crate is moved only by being walked into; getting from 1.5 past 1.7 shows the push.
    crate->GetTransform().SetPosition({0.f, 0.5f, 1.5f});
    crate->AddComponent<engine::BoxCollider>();
    auto* body = crate->AddComponent<engine::Rigidbody>();
    ASSERT_TRUE(world.AddPlayer());
    world.Walk(0, 1, 1.5f);
    EXPECT_GT(body->GetTransform().Position().z, 1.7f);
}

TEST_F(MovementTest, TheSleepEndingLeavesThePlayerAtRest)
{
    world.Ground();
    ASSERT_TRUE(world.AddPlayer());
    world.player->Sleep.ForceStart();
    // Set during the sleep and checked without a step in between, so it is the end of the sleep
    // that clears it, not friction.
    world.mover_->m_CurrentVelocity = Vector3(3.f, 0.f, 0.f);
    world.player->Sleep.ForceStop();
    EXPECT_EQ(world.mover_->m_CurrentVelocity, Vector3(0.f));
}

} // namespace
} // namespace vh::test

namespace vh::test
{
namespace
{

// A 4 m wall to climb at z = 2 and, in front of it, a trigger tagged "Ladder" facing the wall.
engine::BoxCollider* Ladder(PlayerWorld& world, const std::string& name, float x)
{
    world.Box(name + " Wall", {x, 2.f, 2.2f}, {1.f, 4.f, 0.4f});
    // Reaches from z = 1.2 to the wall's face at 2, so a player standing against the wall is
    // inside it. As a trigger it blocks nothing.
    engine::BoxCollider* trigger = world.Box(name, {x, 2.f, 1.6f}, {1.2f, 4.2f, 0.8f});
    trigger->SetIsTrigger(true);
    trigger->GetGameObject().SetTag("Ladder");
    return trigger;
}

TEST(Ladders, LookingAtALadderAndPushingForwardClimbsItAndJumpingLeavesIt)
{
    PlayerWorld world;
    world.Ground();
    Ladder(world, "Ladder", 0.f);
    ASSERT_TRUE(world.AddPlayer({0.f, 0.f, 0.f}));
    world.Walk(0, 1, 1.f);
    ASSERT_EQ(world.player->NearLadders.size(), 1u);
    // Looks 30 degrees up at the ladder; with this view the same forward input climbs.
    world.look->SetLook(0.f, -30.f);
    world.Walk(0, 1, 2.f);
    EXPECT_GT(world.Feet().y, 1.f) << "climbed";
    EXPECT_FALSE(world.player->Walk.Active());
    EXPECT_FALSE(world.player->Crouch.TryStart()) << "no crouching on a ladder";

    ASSERT_TRUE(world.player->Jump.TryStart());
    EXPECT_EQ(world.mover_->m_JumpedFrom, 1);
    // The ladder lies toward positive z, so a jump away from it has a negative z speed.
    EXPECT_LT(world.mover_->m_CurrentVelocity.z, -3.5f) << "away from the ladder";
}

TEST(Ladders, LeavingALadderForgetsThatLadderOnlyAndOneNeverEnteredChangesNothing)
{
    PlayerWorld world;
    world.Ground();
    // The ladders stand 20 m and more from the player, so physics reports no contact and the
    // direct calls below are the only enters and exits.
    engine::BoxCollider* a = Ladder(world, "A", 20.f);
    engine::BoxCollider* b = Ladder(world, "B", 30.f);
    engine::BoxCollider* c = Ladder(world, "C", 40.f);
    ASSERT_TRUE(world.AddPlayer());
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& ladder : world.player->NearLadders)
            out.push_back(ladder->Name());
        return out;
    };
    world.mover_->OnTriggerEnter(*a);
    world.mover_->OnTriggerEnter(*b);
    world.mover_->OnTriggerExit(*c);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
    world.mover_->OnTriggerExit(*b);
    EXPECT_EQ(names(), (std::vector<std::string>{"A"})) << "B left, A is still near";
    world.mover_->OnTriggerExit(*a);
    // A second exit finds the list already empty and must do nothing.
    world.mover_->OnTriggerExit(*a);
    EXPECT_TRUE(names().empty());
}

} // namespace
} // namespace vh::test
