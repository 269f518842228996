/*
 * Runs small scenes through a physics world and compares how bodies fall, rest, wake, spin and
 * push with values worked out by hand. A test puts static colliders and boxes into its own
 * PhysicsTestWorld, changes a body, lets time pass and then reads the body's transform and
 * velocity. Motion shows up only after the world has been stepped, whereas the attachment of a
 * collider to a body is also checked with no step in between. Where two effects could mix, a test
 * switches off gravity or freezes rotation so that one cause is left.
 */
#include "engine/physics/Rigidbody.h"

#include "PhysicsTestWorld.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace vh::engine;
using vh::test::PhysicsTestWorld;

namespace
{

// A rolling landscape: a grid of 33 x 33 samples over 64 x 64 units, up to 6 units high.
std::shared_ptr<TerrainData> Hills()
{
    // Heights are fractions of size.y, not units: the wave stays between 0.25 and 0.75, so the
    // ground lies 1.5 to 4.5 units above the terrain's origin. Samples are 64 / 32 = 2 units
    // apart.
    auto data = std::make_shared<TerrainData>();
    data->resolution = 33;
    data->size = {64.f, 6.f, 64.f};
    // The count must equal resolution * resolution, or the data is refused as invalid.
    data->heights.resize(33 * 33);
    // Rows run along z and x varies fastest, so sample (x, z) sits at index z * 33 + x.
    for (int z = 0; z < 33; ++z)
        for (int x = 0; x < 33; ++x)
            data->heights[static_cast<std::size_t>(z * 33 + x)] =
                0.5f + 0.25f * std::sin(static_cast<float>(x) * 0.3f) * std::cos(static_cast<float>(z) * 0.2f);
    return data;
}

// Adds the collider before the body. The position is the centre of the box, so a 1-unit box
// resting on a floor at height 0 has y = 0.5.
Rigidbody* DropBox(PhysicsTestWorld& world, const std::string& name, const Vector3& at, const Vector3& size)
{
    GameObject* go = world.At(name, at);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go->AddComponent<Rigidbody>();
}

TEST(PhysicsRigidbody, ABoxDroppedOnAHeightfieldComesToRestOnIt)
{
    PhysicsTestWorld world;
    // The offset of -32 centres the 64-unit terrain on x = z = 0, so the crate at (3, 5) lands far
    // from any edge.
    GameObject* terrain = world.At("Terrain", {-32.f, -2.f, -32.f});
    auto* ground = terrain->AddComponent<TerrainCollider>();
    ground->SetTerrainData(Hills());
    Rigidbody* crate = DropBox(world, "Crate", {3.f, 12.f, 5.f}, Vector3(1.f));

    world.Advance(6.f);
    const Vector3 p = crate->GetTransform().Position();
    EXPECT_NEAR(crate->Velocity().y, 0.f, 0.05f);
    EXPECT_LT(glm::length(crate->Velocity()), 0.2f) << "at rest";
    // Resting on the slope, the centre sits half a box (or a little more, tilted) above the ground.
    const float groundY = ground->SampleHeight(p);
    // On flat ground the centre would be 0.5 up. On a slope the vertical distance grows to 0.5 /
    // cos(slope), which is why the upper bound is loose.
    EXPECT_GT(p.y - groundY, 0.45f);
    EXPECT_LT(p.y - groundY, 0.95f);
    RaycastHit hit;
    // Starts 5 units above the crate and points down, so the crate's top must be met before the
    // terrain below it.
    ASSERT_TRUE(Physics::Raycast(p + Vector3(0, 5, 0), {0, -1, 0}, hit, 20.f));
    EXPECT_EQ(hit.collider, crate->GetGameObject().GetComponent<BoxCollider>())
        << "the crate is where its transform is";
}

TEST(PhysicsRigidbody, FallsUnderGravityAndLandsOnAStaticBox)
{
    PhysicsTestWorld world;
    // One unit thick and centred at -0.5, the floor has its top at y = 0.
    world.Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* crate = DropBox(world, "Crate", {0, 5.5f, 0}, Vector3(1.f));
    // Free fall for 0.5 s: 1.23 units down at 9.81.
    world.Advance(0.5f);
    // The crate's underside starts 5 units above the floor and needs about 1 s to reach it, so at
    // 0.5 s the free-fall formula still holds: 5.5 - 1.23 = 4.27.
    EXPECT_NEAR(crate->GetTransform().Position().y, 5.5f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(crate->Velocity().y, -9.81f * 0.5f, 0.25f);
    world.Advance(3.f);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.03f);
    // The extra time lets the resting crate fall asleep. It has to be asleep before the floor
    // goes, or the last check would not show that the removal wakes it.
    world.Advance(3.f);
    EXPECT_TRUE(crate->IsSleeping());
    // Taking the floor away wakes the crate, and it falls.
    world.GetEngine().Destroy(world.GetScene().Find("Floor"));
    world.Advance(0.5f);
    // Half a second of fall from 0.5 ends near -0.73, below where the floor's top was.
    EXPECT_LT(crate->GetTransform().Position().y, 0.f);
}

TEST(PhysicsRigidbody, AMeshOnABodyCollidesAsItsHull)
{
    PhysicsTestWorld world;
    world.Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto mesh = std::make_shared<CollisionMesh>();
    // A pyramid, 1 high on a 1 x 1 base, given only by two of its faces: its hull is the whole pyramid.
    mesh->vertices = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0}};
    // The two triangles share the tip and stand on opposite edges of the base. No triangle covers
    // the base itself, so landing flat on it works only if the hull is used.
    mesh->indices = {0, 1, 4, 2, 3, 4};
    GameObject* go = world.At("Pyramid", {0, 2, 0});
    go->AddComponent<MeshCollider>()->SetMesh(mesh);
    Rigidbody* body = go->AddComponent<Rigidbody>();
    // Keeps the pyramid from tipping, so that its origin, which lies in the base, ends at the
    // floor's height of 0.
    body->SetFreezeRotation(true);
    world.Advance(3.f);
    EXPECT_NEAR(go->GetTransform().Position().y, 0.f, 0.03f) << "resting on its base";
}

TEST(PhysicsRigidbody, ForceModesChangeVelocityAsTheyShould)
{
    struct Case
    {
        ForceMode mode;
        float mass;
        float expected; // velocity along x after one step from rest
    };
    const float step = 0.02f;
    // All cases push with 3 along x on a mass of 4. Impulse divides by mass (0.75), Force divides
    // by mass and multiplies by the step (0.015), Acceleration only multiplies by the step (0.06),
    // and VelocityChange does neither (3).
    const Case cases[] = {
        {ForceMode::VelocityChange, 4.f, 3.f},
        {ForceMode::Impulse, 4.f, 0.75f},
        {ForceMode::Force, 4.f, 3.f / 4.f * step},
        {ForceMode::Acceleration, 4.f, 3.f * step},
    };
    for (const Case& c : cases)
    {
        PhysicsTestWorld world;
        Rigidbody* body = DropBox(world, "Body", {0, 0, 0}, Vector3(1.f));
        body->m_UseGravity = false;
        body->SetMass(c.mass);
        world.Step(2);
        body->AddForce({3.f, 0.f, 0.f}, c.mode);
        // Force and Acceleration depend on how long they act, so the time advanced must be the
        // same 0.02 that the table was computed with.
        world.GetEngine().Step(step);
        EXPECT_NEAR(body->Velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
    }
}

TEST(PhysicsRigidbody, AForceAtTheEdgeSpinsAndTorqueTurns)
{
    PhysicsTestWorld world;
    Rigidbody* body = DropBox(world, "Body", {0, 0, 0}, Vector3(1.f));
    body->m_UseGravity = false;
    world.Step();
    // The lever (0.5, 0, 0) crossed with the push (0, 0, 1) gives a torque of (0, -0.5, 0), hence
    // the negative spin about y expected below.
    body->AddForceAtPosition({0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);
    world.Step();
    EXPECT_GT(body->Velocity().z, 0.5f);
    EXPECT_LT(body->AngularVelocity().y, -0.5f) << "pushed forward at its right side it turns left";
    // Clears the spin left by the push. Otherwise the final check could not tell whether the
    // frozen body had ignored the torque.
    body->SetAngularVelocity(Vector3(0.f));
    body->SetFreezeRotation(true);
    body->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    world.Step(2);
    EXPECT_NEAR(body->AngularVelocity().y, 0.f, 1e-4f) << "a frozen body does not turn";
}

TEST(PhysicsRigidbody, DragSlowsAndGravityCanBeSwitchedOff)
{
    PhysicsTestWorld world;
    Rigidbody* slow = DropBox(world, "Slow", {0, 0, 0}, Vector3(1.f));
    // Starts 5 units ahead in the direction both will move. The slower box only falls further
    // behind, so the two never touch.
    Rigidbody* free = DropBox(world, "Free", {5, 0, 0}, Vector3(1.f));
    for (Rigidbody* b : {slow, free})
    {
        b->m_UseGravity = false;
        b->SetVelocity({10, 0, 0});
    }
    slow->SetDrag(2.f);
    world.GetEngine().Step(1.f / 50.f);
    // One step of 0.02 with drag 2 keeps 1 / (1 + 0.04) of the speed.
    EXPECT_NEAR(slow->Velocity().x, 10.f / 1.04f, 0.01f);
    EXPECT_NEAR(free->Velocity().x, 10.f, 1e-4f);
    EXPECT_NEAR(free->Velocity().y, 0.f, 1e-4f);
    // Only this body gets gravity back. The other one must keep a vertical speed of 0, which shows
    // that the setting belongs to the body and not to the world.
    free->SetUseGravity(true);
    world.Advance(0.5f);
    EXPECT_LT(free->Velocity().y, -4.f);
    EXPECT_NEAR(slow->Velocity().y, 0.f, 1e-4f);
}

TEST(PhysicsRigidbody, AKinematicBodyFollowsItsTransformAndPushesDynamicOnes)
{
    PhysicsTestWorld world;
    world.Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    Rigidbody* pusher = DropBox(world, "Pusher", {-3, 1, 0}, {1, 2, 4});
    pusher->SetIsKinematic(true);
    Rigidbody* crate = DropBox(world, "Crate", {0, 0.5f, 0}, Vector3(1.f));
    world.Advance(0.5f);
    EXPECT_NEAR(pusher->GetTransform().Position().y, 1.f, 1e-4f) << "gravity doesn't move a kinematic body";
    for (int frame = 0; frame < 120; ++frame)
    {
        // Moves 0.05 units a frame, so 120 frames carry the pusher from -3 to 3. A single lost
        // move would miss the tolerance of 1e-3.
        pusher->MovePosition(pusher->GetTransform().Position() + Vector3(3.f / 60.f, 0, 0));
        world.Step();
    }
    EXPECT_NEAR(pusher->GetTransform().Position().x, 3.f, 1e-3f);
    // The pusher's front face ends at 3.5 and the crate is half a unit deep, so its centre should
    // be near 4.
    EXPECT_GT(crate->GetTransform().Position().x, 3.4f) << "pushed ahead of the pusher";
    RaycastHit hit;
    // At z = 1.5 the ray passes beside the crate, which reaches only to about 0.5, but still meets
    // the pusher, which reaches to 2.
    ASSERT_TRUE(Physics::Raycast({3, 5, 1.5f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, pusher) << "queries see the kinematic body where it was moved";
}

TEST(PhysicsRigidbody, MovingADynamicBodysTransformTeleportsIt)
{
    PhysicsTestWorld world;
    world.Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    Rigidbody* crate = DropBox(world, "Crate", {0, 0.5f, 0}, Vector3(1.f));
    world.Advance(2.f);
    // x = 10 is still above the 40-unit floor, but 3 steps are too short to land. The height must
    // therefore be a little under 3: the body falls again from its new place.
    crate->GetTransform().SetPosition({10, 3, 0});
    world.Step(3);
    EXPECT_NEAR(crate->GetTransform().Position().x, 10.f, 1e-3f);
    EXPECT_LT(crate->GetTransform().Position().y, 3.f);
    EXPECT_GT(crate->GetTransform().Position().y, 2.5f);
}

TEST(PhysicsRigidbody, IgnoringTheFloorLetsABodyFallThrough)
{
    PhysicsTestWorld world;
    auto* floor = world.Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* crate = DropBox(world, "Crate", {0, 0.5f, 0}, Vector3(1.f));
    world.Advance(1.f);
    ASSERT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.03f);
    Physics::IgnoreCollision(*crate->GetGameObject().GetComponent<BoxCollider>(), *floor);
    // The crate has been resting and may be asleep, and a sleeping body would stay where it is
    // even though the floor no longer holds it.
    crate->WakeUp();
    world.Advance(1.f);
    EXPECT_LT(crate->GetTransform().Position().y, -2.f);
}

TEST(PhysicsRigidbody, OverlappingBodiesSeparateNoFasterThanTheirDepenetrationLimit)
{
    // The fastest either box moves (units per second) while two boxes started half inside each other part.
    auto fastest = [](float limit) {
        PhysicsTestWorld world;
        world.Physics().m_Gravity = Vector3(0.f);
        Rigidbody* a = DropBox(world, "A", {0, 0, 0}, Vector3(2.f));
        // Boxes 2 units wide with centres 1 unit apart overlap by 1 and must reach a distance of 2
        // to be clear of each other.
        Rigidbody* b = DropBox(world, "B", {1.f, 0, 0}, Vector3(2.f));
        for (Rigidbody* r : {a, b})
        {
            r->SetMaxDepenetrationVelocity(limit);
            r->SetFreezeRotation(true);
        }
        float top = 0.f;
        float last = b->GetTransform().Position().x;
        for (int i = 0; i < 60; ++i)
        {
            world.GetEngine().Step(0.02f);
            const float x = b->GetTransform().Position().x;
            // Speed is taken from the change in position, not from Velocity(), so a correction
            // applied straight to the position counts too. A move of 0.02 in one step is 1 unit
            // per second.
            top = std::max(top, std::abs(x - last) / 0.02f);
            last = x;
        }
        EXPECT_GT(b->GetTransform().Position().x - a->GetTransform().Position().x, 1.5f) << limit << ": they part";
        return top;
    };
    EXPECT_LE(fastest(1.f), 1.2f);
    EXPECT_GT(fastest(100.f), 5.f) << "without a tight limit they fly apart";
}

TEST(PhysicsRigidbody, CollidersAddedBelowABodyJoinItAndLeaveWithIt)
{
    PhysicsTestWorld world;
    GameObject* cart = world.At("Cart", {0, 5, 0});
    auto* body = cart->AddComponent<Rigidbody>();
    body->m_UseGravity = false;
    // The cart has no collider of its own, so the child's sphere alone decides the centre of mass,
    // 1 unit to the side of the cart.
    auto* wheel = world.At("Wheel", {1, 5, 0}, cart)->AddComponent<SphereCollider>();
    world.Step();
    EXPECT_EQ(wheel->AttachedRigidbody(), body);
    EXPECT_NEAR(body->WorldCenterOfMass().x, 1.f, 1e-3f) << "the mass sits where the colliders are";
    body->SetEnabled(false);
    // Checked without a step: the collider must let go of the body as soon as it is disabled, and
    // join it again as soon as it is enabled.
    EXPECT_EQ(wheel->AttachedRigidbody(), nullptr);
    world.Step(10);
    EXPECT_NEAR(wheel->GetTransform().Position().y, 5.f, 1e-4f) << "a static collider again";
    body->SetEnabled(true);
    EXPECT_EQ(wheel->AttachedRigidbody(), body);
}

} // namespace
