/*
 * Drives a capsule character through small scenes and checks where it ends up and which contacts
 * it reports. A test builds its own PhysicsTestWorld, places a controller, often through Walker,
 * and pushes it with Move, either through Walk or in its own loop when something is sampled after
 * each move. Results come from the object's position, the returned CollisionFlags and the hits
 * collected by HitLog. Move adds no fall of its own (0.02 down from y = 10 ends at 9.98), so the
 * ground tests put a downward part into the motion.
 */
#include "engine/physics/CharacterController.h"

#include "PhysicsTestWorld.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace vh::engine;
using vh::test::PhysicsTestWorld;
using vh::test::TestWorld;

namespace
{

// Height of the object of a default controller (height 2, radius 0.5, skin 0.08) standing on y = 0.
constexpr float kStanding = 1.f + 0.08f;

// `feet` is a point on the ground, not the object's position: the object goes 1.09 above it, which
// leaves the skin 1 cm clear of the floor. The controller starts in the air and needs a downward
// move before it stands.
CharacterController* Walker(PhysicsTestWorld& world, const Vector3& feet)
{
    GameObject* go = world.At("Walker", feet + Vector3(0, kStanding + 0.01f, 0));
    return go->AddComponent<CharacterController>();
}

// Moves the controller at `velocity` (units per second, gravity included by the caller) for `seconds`.
void Walk(PhysicsTestWorld& world, CharacterController& c, const Vector3& velocity, float seconds)
{
    // Rounded because the float division can land just under a whole number, and the cast alone
    // would then drop a frame.
    const int frames = static_cast<int>(std::round(seconds / TestWorld::kFrame));
    for (int i = 0; i < frames; ++i)
    {
        c.Move(velocity * TestWorld::kFrame);
        world.Step();
    }
}

// Relies on the default size and an unshifted centre, so the crouching test reads Bottom()
// instead.
float Feet(const CharacterController& c) { return c.GetTransform().Position().y - kStanding; }

TEST(CharacterController, ClimbsStepsUpToItsStepOffsetOnly)
{
    struct Case
    {
        float step;
        bool climbs;
    };
    // The limit is caught between 0.3 and 0.4. A step of 0.6 is also higher than the 0.58 of
    // radius and skin, so the capsule meets its flat face instead of its edge.
    for (const Case c : {Case{0.1f, true}, Case{0.3f, true}, Case{0.4f, false}, Case{0.6f, false}})
    {
        PhysicsTestWorld world;
        world.Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        world.Box("Step", {3, c.step * 0.5f, 0}, {4, c.step, 4});
        CharacterController* walker = Walker(world, {-1, 0, 0});
        // Covers 4 units, from x = -1 to about 3 if nothing stops the walker. The step's near face
        // is at x = 1, so passing 2.5 means standing on it.
        Walk(world, *walker, {2, -2, 0}, 2.f);
        const Vector3 p = walker->GetTransform().Position();
        if (c.climbs)
        {
            EXPECT_GT(p.x, 2.5f) << c.step;
            EXPECT_NEAR(Feet(*walker), c.step, 0.01f) << c.step;
        }
        else
        {
            // The capsule with its skin (0.58 round) touches the step's edge, or its face when that is higher
            // (Bullet rounds box edges by a few centimetres).
            const float r = 0.58f, low = std::max(r - c.step, 0.f);
            // For 0.4, low is 0.18 and the centre stops sqrt(0.3364 - 0.0324) = 0.55 before the
            // edge, at x = 0.45. For 0.6, low is clamped to 0 and the full 0.58 remains, so x =
            // 0.42.
            EXPECT_NEAR(p.x, 1.f - std::sqrt(r * r - low * low), 0.02f) << c.step << ": stopped at the step";
            EXPECT_NEAR(Feet(*walker), 0.f, 0.01f) << c.step;
        }
        EXPECT_TRUE(walker->IsGrounded()) << c.step;
    }
}

TEST(CharacterController, StopsAtAWallAndSlidesAlongIt)
{
    PhysicsTestWorld world;
    world.Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    world.Box("Wall", {2, 2, 0}, {1, 4, 40});
    CharacterController* walker = Walker(world, {0, 0, 0});
    CollisionFlags flags = CollisionFlags::None;
    for (int i = 0; i < 120; ++i)
    {
        // Just the last move's flags survive the loop. By then the walker is sliding, so that one
        // move has to touch both the wall and the floor.
        flags = walker->Move(Vector3(2, -2, 2) * TestWorld::kFrame);
        world.Step();
    }
    const Vector3 p = walker->GetTransform().Position();
    EXPECT_NEAR(p.x, 1.5f - 0.58f, 0.01f) << "held off the wall by its radius and skin";
    EXPECT_NEAR(p.z, 4.f, 0.05f) << "the move along the wall is kept";
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Below));
    EXPECT_FALSE(HasFlag(flags, CollisionFlags::Above));
    // Velocity follows the motion achieved, not the one asked for: 2 was requested along x as
    // well, yet about 0 is expected there.
    EXPECT_NEAR(walker->Velocity().z, 2.f, 0.05f);
    EXPECT_NEAR(walker->Velocity().x, 0.f, 0.1f);
}

TEST(CharacterController, FollowsACornerWithoutPassingEitherWall)
{
    PhysicsTestWorld world;
    world.Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    world.Box("WallX", {2, 2, 0}, {1, 4, 40});
    world.Box("WallZ", {0, 2, 2}, {40, 4, 1});
    CharacterController* walker = Walker(world, {0, 0, 0});
    // Unblocked, this would end at x = z = 6. Both inner faces are at 1.5, so sliding off one wall
    // must not carry the walker past 0.92 on the other axis.
    Walk(world, *walker, {3, -2, 3}, 2.f);
    const Vector3 p = walker->GetTransform().Position();
    EXPECT_NEAR(p.x, 0.92f, 0.01f);
    EXPECT_NEAR(p.z, 0.92f, 0.01f);
}

TEST(CharacterController, ReportsBelowOnTheGroundAboveUnderACeilingAndNothingInTheAir)
{
    PhysicsTestWorld world;
    world.Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    world.Box("Ceiling", {10, 3.5f, 0}, {4, 1, 4});
    CharacterController* walker = Walker(world, {0, 0, 0});

    EXPECT_EQ(walker->Move({0, -0.02f, 0}), CollisionFlags::Below);
    EXPECT_TRUE(walker->IsGrounded());
    EXPECT_EQ(walker->Move({0.02f, -0.02f, 0}), CollisionFlags::Below) << "walking on flat ground";
    EXPECT_NEAR(Feet(*walker), 0.f, 0.005f);

    // Placing the transform directly bypasses Move, so the next move has to start from the new
    // place, and the grounded state from before must not linger.
    walker->GetTransform().SetPosition({0, 10, 0});
    EXPECT_EQ(walker->Move({0, -0.02f, 0}), CollisionFlags::None);
    EXPECT_FALSE(walker->IsGrounded());
    EXPECT_NEAR(walker->GetTransform().Position().y, 9.98f, 1e-4f);

    // Under a ceiling 3 units up: a jump of 1 hits it with the head.
    walker->GetTransform().SetPosition({10, kStanding, 0});
    walker->Move({0, -0.02f, 0});
    // The capsule's top is at 2.08 and the ceiling's underside at 3. Less the skin of 0.08, there
    // is room for 0.84 of the 1 unit asked.
    EXPECT_EQ(walker->Move({0, 1.f, 0}), CollisionFlags::Above);
    EXPECT_NEAR(walker->Top().y, 3.f - 0.08f, 0.01f);
    EXPECT_FALSE(walker->IsGrounded());
}

// A big ramp rising towards +x from the line x = 2 on the floor, `degrees` steep.
void Ramp(PhysicsTestWorld& world, float degrees, Vector3& normal)
{
    const float a = degrees * Math::Deg2Rad;
    normal = Vector3(-std::sin(a), std::cos(a), 0.f);
    // The box turns about its centre, so the centre goes 10 units up the slope and half the
    // thickness under the surface. That puts the lower edge of the top face on x = 2. For 30
    // degrees the centre is about (10.91, 4.57).
    BoxCollider* ramp =
        world.Box("Ramp", Vector3(2, 0, 0) + Vector3(std::cos(a), std::sin(a), 0) * 10.f - normal * 0.5f, {20, 1, 10});
    ramp->GetTransform().SetRotation(Math::Euler(0, 0, degrees));
}

// How far the lower cap's centre is from the ramp's surface, less the radius: the capsule's clearance.
float Clearance(const CharacterController& c, const Vector3& normal)
{
    // Bottom() leaves out the skin, so a capsule resting on the ramp has a clearance of about
    // 0.08, and a negative value means penetration. The surface is taken as an endless plane
    // through (2, 0, 0).
    const Vector3 capCentre = c.Bottom() + Vector3(0, 0.5f, 0);
    return glm::dot(capCentre - Vector3(2, 0, 0), normal) - 0.5f;
}

TEST(CharacterController, WalksUpGentleSlopesAndNeverSinksIntoSteepOnes)
{
    struct Case
    {
        float degrees;
        bool climbs;
    };
    for (const Case c : {Case{30.f, true}, Case{60.f, false}})
    {
        PhysicsTestWorld world;
        world.Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        Vector3 normal;
        Ramp(world, c.degrees, normal);
        CharacterController* walker = Walker(world, {0, 0, 0});
        // The minimum over all frames is kept, because a capsule could dip into the ramp and be
        // pushed out again before the loop ends.
        float lowest = 1e9f;
        for (int i = 0; i < 180; ++i)
        {
            walker->Move(Vector3(2, -3, 0) * TestWorld::kFrame);
            world.Step();
            lowest = std::min(lowest, Clearance(*walker, normal));
        }
        EXPECT_GE(lowest, 0.07f) << c.degrees << ": the capsule and its skin stay out of the ramp";
        if (c.climbs)
        {
            EXPECT_GT(Feet(*walker), 1.5f) << c.degrees;
            // Standing still on it with gravity pulling: it stays put.
            const Vector3 before = walker->GetTransform().Position();
            Walk(world, *walker, {0, -3, 0}, 1.f);
            EXPECT_LT(glm::length(walker->GetTransform().Position() - before), 0.005f) << c.degrees;
            EXPECT_TRUE(walker->IsGrounded());
        }
        else
            EXPECT_LT(Feet(*walker), 0.05f) << c.degrees << ": it does not walk up";
    }
}

TEST(CharacterController, SlidesDownASteepSlopeWithoutSinking)
{
    PhysicsTestWorld world;
    world.Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    Vector3 normal;
    Ramp(world, 60.f, normal);
    // Dropped just above the ramp, 3 units up it.
    GameObject* go = world.At("Walker", {2 + 3.f / std::tan(60.f * Math::Deg2Rad), 3.f + 2.5f, 0});
    // Starts at about x = 3.73 with the lower cap's centre at y = 5, a clearance of 0.5, so it
    // falls a little before it meets the ramp.
    auto* walker = go->AddComponent<CharacterController>();
    float lowest = 1e9f;
    for (int i = 0; i < 180; ++i)
    {
        walker->Move(Vector3(0, -5, 0) * TestWorld::kFrame);
        world.Step();
        lowest = std::min(lowest, Clearance(*walker, normal));
    }
    EXPECT_GE(lowest, 0.07f);
    EXPECT_LT(go->GetTransform().Position().x, 2.f) << "it slid down to the floor";
    EXPECT_NEAR(Feet(*walker), 0.f, 0.02f);
}

TEST(CharacterController, WalksOverTerrainAndMeshesKeepingToTheGround)
{
    for (const bool terrain : {true, false})
    {
        PhysicsTestWorld world;
        // Gentle hills (at most about 17 degrees) or a flat quad of two triangles.
        auto data = std::make_shared<TerrainData>();
        data->resolution = 33;
        data->size = {64.f, 4.f, 64.f};
        // Rows run along x, with z in the outer loop. The height depends on x alone, so the hills
        // lie across the walker's path, between -1 and 1 once scaled by 4 and lowered by 2.
        for (int z = 0; z < 33; ++z)
            for (int x = 0; x < 33; ++x)
                data->heights.push_back(0.5f + 0.25f * std::sin(static_cast<float>(x) * 0.3f));
        Collider* ground = nullptr;
        if (terrain)
        {
            auto* t = world.At("Ground", {-32.f, -2.f, -32.f})->AddComponent<TerrainCollider>();
            t->SetTerrainData(data);
            ground = t;
        }
        else
        {
            auto quad = std::make_shared<CollisionMesh>();
            // The triangles share the diagonal x = z, which the walker crosses at x = 0. The seam
            // must not stop it or lift it off the ground.
            quad->vertices = {{-30, 0, -30}, {30, 0, -30}, {30, 0, 30}, {-30, 0, 30}};
            quad->indices = {0, 1, 2, 0, 2, 3};
            auto* m = world.At("Ground", {0, 0, 0})->AddComponent<MeshCollider>();
            m->SetMesh(quad);
            ground = m;
        }
        // The cast holds because `ground` is a TerrainCollider exactly when `terrain` is true.
        auto height = [&](float x) {
            return terrain ? static_cast<TerrainCollider*>(ground)->SampleHeight({x, 0.f, 0.f}) : 0.f;
        };
        GameObject* go = world.At("Walker", {-20.f, height(-20.f) + kStanding + 0.5f, 0});
        auto* walker = go->AddComponent<CharacterController>();
        Walk(world, *walker, {0, -6, 0}, 0.5f);
        int grounded = 0;
        float worst = 0.f;
        for (int i = 0; i < 600; ++i)
        {
            walker->Move(Vector3(3, -6, 0) * TestWorld::kFrame);
            world.Step();
            grounded += walker->IsGrounded() ? 1 : 0;
            const float x = go->GetTransform().Position().x;
            // On a slope the round cap touches beside its lowest point and hovers a little over
            // the ground below its centre, hence a tolerance of 0.06.
            worst = std::max(worst, std::abs(walker->Bottom().y - 0.08f - height(x)));
        }
        EXPECT_GT(go->GetTransform().Position().x, 9.f) << terrain;
        EXPECT_EQ(grounded, 600) << terrain;
        EXPECT_LT(worst, 0.06f) << terrain << ": the feet stay on the ground";
    }
}

// Keeps every controller hit.
class HitLog : public Component
{
public:
    // Grows until a test clears it. Pointers into it hold only until the next hit is added.
    std::vector<ControllerColliderHit> hits;
    void OnControllerColliderHit(const ControllerColliderHit& hit) override { hits.push_back(hit); }
};

TEST(CharacterController, TellsItsObjectWhatItTouchedWithNormalPointDirectionColliderAndBody)
{
    PhysicsTestWorld world;
    auto* floor = world.Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    auto* crate = world.Box("Crate", {2, 0.5f, 0}, Vector3(1.f));
    auto* body = crate->GetGameObject().AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    CharacterController* walker = Walker(world, {0, 0, 0});
    auto* log = walker->GetGameObject().AddComponent<HitLog>();
    // Lands the walker, then drops the hits of the landing so that the log holds just those of the
    // next move.
    walker->Move({0, -0.05f, 0});
    log->hits.clear();

    walker->Move({1, -0.05f, 0});
    ASSERT_FALSE(log->hits.empty());
    const ControllerColliderHit* side = nullptr;
    const ControllerColliderHit* ground = nullptr;
    // Keeps the last hit of each kind. Whatever is not the crate counts as ground, which is why
    // the floor is checked afterwards.
    for (const auto& h : log->hits)
        (h.collider == crate ? side : ground) = &h;
    ASSERT_NE(side, nullptr);
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->collider, floor);
    EXPECT_EQ(ground->rigidbody, nullptr);
    EXPECT_NEAR(ground->normal.y, 1.f, 1e-3f);
    EXPECT_EQ(side->controller, walker);
    EXPECT_EQ(side->rigidbody, body);
    EXPECT_EQ(side->gameObject, &crate->GetGameObject());
    EXPECT_NEAR(side->normal.x, -1.f, 1e-3f);
    EXPECT_NEAR(side->point.x, 1.5f, 0.01f);
    EXPECT_NEAR(glm::length(side->moveDirection), 1.f, 1e-4f);
    EXPECT_GT(side->moveDirection.x, 0.99f);
    EXPECT_NEAR(side->moveLength, 1.5f - 0.58f, 0.02f);
}

TEST(CharacterController, PassesWhatItIgnoresAndIsPushedOutOfWhatOverlapsIt)
{
    PhysicsTestWorld world;
    world.Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    auto* gate = world.Box("Gate", {2, 2, 0}, {1, 4, 40});
    CharacterController* walker = Walker(world, {0, 0, 0});
    // Without this the walker would stop at x = 0.92. Ignoring the gate, 3 units per second for
    // 1.5 seconds take it to about 4.5.
    Physics::IgnoreCollision(*walker, *gate);
    Walk(world, *walker, {3, -2, 0}, 1.5f);
    EXPECT_GT(walker->GetTransform().Position().x, 4.f);

    // A box appears where the capsule stands, half inside it: the next move starts by stepping out.
    world.Box("Crate", walker->GetTransform().Position() + Vector3(0.6f, 0, 0), Vector3(1.f));
    // The crate's near face is 0.1 from the capsule's axis, so it reaches 0.4 into the radius of
    // 0.5. The push-out is part of Move, so even this tiny move has to trigger it.
    walker->Move({0, -0.01f, 0});
    const Vector3 centre = walker->GetTransform().Position();
    for (const Vector3& at : {centre, walker->Bottom() + Vector3(0, 0.5f, 0), walker->Top() - Vector3(0, 0.5f, 0)})
    {
        // A radius 1 cm under the capsule's own keeps mere contact, such as with the crate it was
        // pushed out of, from counting as overlap.
        const auto touching = Physics::OverlapSphere(at, 0.49f);
        ASSERT_EQ(touching.size(), 1u) << "nothing but itself inside the capsule";
        EXPECT_EQ(touching[0], walker);
    }
}

// Every query of the move skips what the controller ignores, the probe that judges an edge included: a body's
// collider it ignores, just under the edge of a steep ramp, must not hold it on the ramp.
TEST(CharacterController, WhatItIgnoresOnABodyChangesNothingOnASteepRamp)
{
    // Indexed by withPlatform: 0 is the plain run, 1 the run with the ignored box. It lives
    // outside the loop because each round has its own world.
    Vector3 ends[2];
    for (const bool withPlatform : {false, true})
    {
        PhysicsTestWorld world;
        Vector3 normal;
        Ramp(world, 60.f, normal);
        // Dropped onto the ramp, the capsule with its skin first touches it here; the edge probe looks down
        // from just above this point, 2 cm nearer the capsule.
        const Vector3 contact(4.f - normal.x * 0.58f, 4.624f - normal.y * 0.58f, 0.f);
        // The lower cap's centre falls from y = 5 to 4.624 = 2 * tan 60 + 0.58 / cos 60, where the
        // skin touches. That uses about 0.38 of the 1 unit move and leaves the rest for sliding.
        GameObject* go = world.At("Walker", {4.f, 5.5f, 0.f});
        auto* walker = go->AddComponent<CharacterController>();
        if (withPlatform)
        {
            // The box is 0.2 high, so its top lies 0.015 under the contact point, within easy
            // reach of a downward probe.
            GameObject* platform = world.At("Platform", contact + Vector3(-0.02f, -0.115f, 0.f));
            platform->AddComponent<Rigidbody>()->SetIsKinematic(true);
            auto* box = platform->AddComponent<BoxCollider>();
            box->SetSize({0.6f, 0.2f, 0.6f});
            Physics::IgnoreCollision(*walker, *box);
        }
        world.Step();
        walker->Move({0.f, -1.f, 0.f});
        ends[withPlatform] = go->GetTransform().Position();
    }
    EXPECT_LT(ends[0].x, 3.9f) << "it slid down the ramp";
    EXPECT_NEAR(ends[1].x, ends[0].x, 1e-4f);
    EXPECT_NEAR(ends[1].y, ends[0].y, 1e-4f);
}

TEST(CharacterController, CrouchingShrinksTheCapsuleThatOthersSee)
{
    PhysicsTestWorld world;
    world.Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    CharacterController* walker = Walker(world, {0, 0, 0});
    walker->Move({0, -0.05f, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.8f, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, walker);
    // Crouched: half the height, with its base where it was.
    walker->m_Height = 1.f;
    // With the object at 1.08 the capsule now spans 0.08 to 1.08 instead of 0.08 to 2.08, so the
    // ray at 1.8 passes over it.
    walker->m_Center = Vector3(0, -0.5f, 0);
    walker->Move({0, -0.05f, 0});
    EXPECT_FALSE(Physics::Raycast({0, 1.8f, -5}, {0, 0, 1}, hit));
    EXPECT_NEAR(walker->Bottom().y, 0.08f, 0.01f);
}

TEST(CharacterController, AMoveOutsideTheWorldDoesNothing)
{
    PhysicsTestWorld world;
    CharacterController* walker = Walker(world, {0, 0, 0});
    walker->SetEnabled(false);
    const Vector3 before = walker->GetTransform().Position();
    EXPECT_EQ(walker->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(walker->GetTransform().Position(), before);
    walker->SetEnabled(true);
    walker->Move({std::nanf(""), 0, 0});
    // This also catches a NaN that leaked into the position, since NaN compares unequal to
    // everything.
    EXPECT_EQ(walker->GetTransform().Position(), before);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error,
                                     "CharacterController '/Walker': Move was given a motion that is not a number"));
}

} // namespace
