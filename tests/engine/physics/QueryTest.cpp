/*
 * Asks the physics queries (rays, sphere casts, overlaps, checks and collider bounds) about small
 * scenes whose answers can be worked out by hand. Boxes are placed by centre and full size, so a
 * box of size 2 at z = 5 is first met at z = 4. Further tests change a scene between queries by
 * moving, disabling or removing objects, and check that the next answer follows. One test compares
 * the nearest-hit ray with the list of all hits in a crowded random scene.
 */
#include "PhysicsTestWorld.h"
#include "engine/core/Layers.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace vh::engine;
using vh::test::PhysicsTestWorld;

namespace
{

constexpr float kTolerance = 1e-3f;

// Compares component by component, so a failure shows which axis is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool Contains(const std::vector<Collider*>& list, const Collider* c)
{
    return std::find(list.begin(), list.end(), c) != list.end();
}

TEST(PhysicsRaycast, HitsTheNearerOfTwoBoxesWithDistanceAndNormal)
{
    PhysicsTestWorld world;
    auto* far = world.Box("Far", {0, 0, 10}, Vector3(2.f));
    auto* near = world.Box("Near", {0, 0, 5}, Vector3(2.f));
    (void)far;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f));
    EXPECT_EQ(hit.collider, near);
    EXPECT_NEAR(hit.distance, 4.f, kTolerance);
    ExpectNear(hit.point, {0, 0, 4});
    ExpectNear(hit.normal, {0, 0, -1});
    EXPECT_EQ(hit.rigidbody, nullptr);

    // From the other side the other box is nearer, and the normal faces the ray again.
    ASSERT_TRUE(Physics::Raycast({0, 0, 20}, {0, 0, -2}, hit, 100.f));
    // The direction had length 2 here, so a ray does not need a unit direction.
    EXPECT_EQ(hit.collider, far);
    ExpectNear(hit.normal, {0, 0, 1});
    // The near box begins at 4, so a length of 3.9 stops just short of it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 3.9f)) << "the ray ends before the box";
}

TEST(PhysicsRaycast, LayerMaskAndTriggerSwitchDecideWhatIsSeen)
{
    PhysicsTestWorld world;
    auto* trigger = world.Box("Trigger", {0, 0, 3}, Vector3(2.f));
    trigger->SetIsTrigger(true);
    auto* onWater = world.Box("Water", {0, 0, 6}, Vector3(2.f));
    onWater->GetGameObject().SetLayer(Layers::NameToLayer("Water"));
    auto* ignored = world.Box("IgnoreRaycast", {0, 0, 9}, Vector3(2.f));
    ignored->GetGameObject().SetLayer(Layers::kIgnoreRaycast);
    auto* plain = world.Box("Plain", {0, 0, 12}, Vector3(2.f));

    struct Case
    {
        const char* what;
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        Collider* expected;
    };
    // The boxes stand in a line with near faces at 2, 5, 8 and 11, so the one reported is the
    // first that passes both the mask and the trigger mode. With water masked out, for example,
    // the trigger is skipped, the Ignore Raycast box is not in the default mask, and the plain box
    // at 11 is left.
    const Case cases[] = {
        {"default: triggers are ignored", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, onWater},
        {"asked for triggers", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Collide, trigger},
        {"water masked out", Physics::kDefaultRaycastLayers & ~Layers::GetMask({"Water"}),
         QueryTriggerInteraction::Ignore, plain},
        {"a mask with Ignore Raycast in it sees that layer", ~Layers::GetMask({"Water", "Default"}),
         QueryTriggerInteraction::Ignore, ignored},
        {"only water", Layers::GetMask({"Water"}), QueryTriggerInteraction::Collide, onWater},
        {"no layers", 0u, QueryTriggerInteraction::Collide, nullptr},
    };
    for (const Case& c : cases)
    {
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, c.mask, c.triggers);
        // A miss is turned into null first, so whatever `hit` holds after a failed ray is not
        // compared.
        EXPECT_EQ(found ? hit.collider : nullptr, c.expected) << c.what;
    }

    world.Physics().m_QueriesHitTriggers = true;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, trigger) << "the global switch lets triggers in";
    ASSERT_TRUE(
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, onWater) << "an explicit Ignore wins over the global switch";
}

TEST(PhysicsRaycast, DisabledAndInactiveCollidersAreNotHit)
{
    PhysicsTestWorld world;
    auto* first = world.Box("First", {0, 0, 3}, Vector3(1.f));
    auto* second = world.Box("Second", {0, 0, 6}, Vector3(1.f));
    auto* third = world.Box("Third", {0, 0, 9}, Vector3(1.f));

    // Two ways of taking a collider out: disabling the component and deactivating its whole
    // object. No step follows either change, so the queries have to notice it at once.
    first->SetEnabled(false);
    second->GetGameObject().SetActive(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, third);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 3}, 0.6f).empty());
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 6}, 0.6f));

    // Bringing them back must put both colliders into the queries again, again without a step.
    first->SetEnabled(true);
    second->GetGameObject().SetActive(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, first);
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 6}, 0.6f));
}

TEST(PhysicsRaycast, TheNearestHitIsTheFirstOfAllHitsAmongManyColliders)
{
    PhysicsTestWorld world;
    // A fixed seed, so a failing ray can be found again by the index printed with it.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-40.f, 40.f), size(0.3f, 3.f), unit(-1.f, 1.f);
    auto data = std::make_shared<TerrainData>();
    data->resolution = 17;
    data->size = {100.f, 8.f, 100.f};
    for (int i = 0; i < 17 * 17; ++i)
        data->heights.push_back(0.5f + 0.4f * std::sin(static_cast<float>(i) * 0.37f));
    world.At("Ground", {-50.f, -4.f, -50.f})->AddComponent<TerrainCollider>()->SetTerrainData(data);
    // A row of boxes added in order, the worst case for an incrementally built tree, and a random crowd.
    for (int i = 0; i < 300; ++i)
        world.Box("Row", {-40.f + static_cast<float>(i) * 0.27f, 6.f, 0.f}, Vector3(0.2f));
    for (int i = 0; i < 400; ++i)
    {
        GameObject* go = world.At("Thing", {across(random), across(random) * 0.2f + 4.f, across(random)});
        switch (i % 3)
        {
        case 0:
            go->AddComponent<BoxCollider>()->SetSize({size(random), size(random), size(random)});
            go->GetTransform().SetRotation(Math::Euler(unit(random) * 90.f, unit(random) * 90.f, 0.f));
            break;
        case 1:
            go->AddComponent<SphereCollider>()->SetRadius(size(random) * 0.5f);
            break;
        default:
            go->AddComponent<CapsuleCollider>();
            // Kinematic, so the capsules do not fall during the steps below.
            go->AddComponent<Rigidbody>()->m_IsKinematic = true;
            break;
        }
    }
    world.Step(3);
    int hits = 0;
    for (int i = 0; i < 500; ++i)
    {
        const Vector3 origin(across(random), 6.f + unit(random) * 4.f, across(random));
        // Left at its random length; both queries get the same vector.
        const Vector3 direction(unit(random), unit(random) * 0.5f, unit(random));
        RaycastHit nearest;
        const bool found = Physics::Raycast(origin, direction, nearest, 120.f);
        const auto all = Physics::RaycastAll(origin, direction, 120.f);
        // The two queries have to agree on whether there is a hit at all before their nearest hits
        // are compared. The assert also keeps front() from being called on an empty list.
        ASSERT_EQ(found, !all.empty()) << i;
        if (!found)
            continue;
        ++hits;
        EXPECT_EQ(nearest.collider, all.front().collider) << i;
        EXPECT_NEAR(nearest.distance, all.front().distance, 1e-3f) << i;
    }
    EXPECT_GT(hits, 200) << "enough rays hit something for the comparison to mean anything";
}

TEST(PhysicsRaycast, StartingInsideAColliderDoesNotHitIt)
{
    PhysicsTestWorld world;
    world.Box("Around", {0, 0, 0}, Vector3(2.f));
    auto* ahead = world.Box("Ahead", {0, 0, 5}, Vector3(2.f));
    RaycastHit hit;
    // The ray starts at the centre of a box reaching from -1 to 1. Leaving through its face at z =
    // 1 does not count, so the first hit is the box ahead.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, ahead);
}

TEST(PhysicsRaycast, RaycastAllReportsEachColliderOnceNearestFirst)
{
    PhysicsTestWorld world;
    // Created in another order than they stand along the ray, so a list left in creation order
    // would fail.
    auto* c = world.Box("C", {0, 0, 9}, Vector3(1.f));
    auto* a = world.Box("A", {0, 0, 3}, Vector3(1.f));
    auto* b = world.At("B", {0, 0, 6})->AddComponent<SphereCollider>();
    // A mesh crossed through two of its faces still counts once.
    auto mesh = std::make_shared<CollisionMesh>();
    // Two parallel triangles, one at z = 0 and one at z = 1 in the mesh's space. The ray crosses
    // both, at 12 and 13, and the nearer distance has to be reported.
    mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}, {-1, -1, 1}, {1, -1, 1}, {0, 1, 1}};
    mesh->indices = {0, 1, 2, 3, 4, 5};
    auto* m = world.At("Mesh", {0, 0, 12})->AddComponent<MeshCollider>();
    m->SetMesh(mesh);

    const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.f);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].collider, a);
    EXPECT_EQ(hits[1].collider, b);
    EXPECT_EQ(hits[2].collider, c);
    EXPECT_EQ(hits[3].collider, m);
    EXPECT_NEAR(hits[3].distance, 12.f, kTolerance);
    EXPECT_GE(hits[3].triangleIndex, 0);
}

TEST(PhysicsRaycast, HitsTheRightColliderOfABodyWithSeveralAndHonoursItsLayer)
{
    PhysicsTestWorld world;
    GameObject* crate = world.At("Crate", {0, 10, 0});
    auto* body = crate->AddComponent<Rigidbody>();
    body->m_UseGravity = false;
    // The colliders sit on child objects while the body is on the parent, and a hit has to name
    // both: the child's collider and the parent's body.
    auto* left = world.At("Left", {-2, 10, 0}, crate)->AddComponent<BoxCollider>();
    auto* right = world.At("Right", {2, 10, 0}, crate)->AddComponent<BoxCollider>();
    right->GetGameObject().SetLayer(Layers::NameToLayer("Water"));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, right);
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_NEAR(hit.point.y, 10.5f, kTolerance);
    ASSERT_TRUE(Physics::Raycast({-2, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, left);
    // The layer of the collider's own object decides. Only the right child is on Water, and
    // masking that layer out hides it although the body's object is on another.
    EXPECT_FALSE(Physics::Raycast({2, 20, 0}, {0, -1, 0}, hit, 100.f, ~Layers::GetMask({"Water"})));
    EXPECT_EQ(left->AttachedRigidbody(), body);
}

TEST(PhysicsRaycast, SeesAStaticColliderWhereItsTransformMovedIt)
{
    PhysicsTestWorld world;
    auto* box = world.Box("Door", {0, 0, 5}, Vector3(1.f));
    // Lets the world take in the box at its first place, so the queries below test a move and not
    // a first placement.
    world.Step();
    box->GetTransform().SetPosition({10, 0, 5});
    RaycastHit hit;
    // Moved and queried in the same frame: picked up on request.
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::Raycast({10, 0, 0}, {0, 0, 1}, hit));
    // In a later frame, without asking.
    box->GetTransform().SetPosition({20, 0, 5});
    // A unit box scaled by 4 reaches 2 to each side, so its near face comes to z = 3.
    box->GetTransform().SetLocalScale(Vector3(4.f));
    world.Step();
    ASSERT_TRUE(Physics::Raycast({20, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.f, kTolerance) << "the box grew with its scale";
}

TEST(PhysicsRaycast, SeesStaticChildrenWhereTheirParentMovedThemAndForgetsRemovedOnes)
{
    PhysicsTestWorld world;
    GameObject* cart = world.At("Cart", {0, 0, 5});
    GameObject* crate = world.At("Crate", {0, 0, 5}, cart);
    crate->AddComponent<BoxCollider>();
    auto* gone = world.Box("Gone", {0, 0, 8}, Vector3(1.f));
    world.Step();
    // Only the parent moves. The crate, 0 away from it, follows to x = 10, and its collider has to
    // follow too.
    cart->GetTransform().SetPosition({10, 0, 5});
    // Moved, then removed before anything looked: nothing is left of it.
    gone->GetTransform().SetPosition({10, 0, 3});
    // Left behind, this box would stand at z = 3, in front of the crate, and the ray at x = 10
    // would report it instead.
    world.GetEngine().Destroy(&gone->GetGameObject());
    world.Step();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    ASSERT_TRUE(Physics::Raycast({10, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.collider->GetGameObject(), crate);
    EXPECT_NEAR(hit.distance, 4.5f, kTolerance);
}

TEST(PhysicsSphereCast, FindsACeilingAboveACapsuleIgnoringTheCapsuleItself)
{
    PhysicsTestWorld world;
    // A crouched player: feet at the origin, a capsule 1 high of radius 0.4.
    GameObject* player = world.At("Player", {0, 0, 0});
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.f);
    capsule->SetCenter({0, 0.5f, 0});
    auto* ceiling = world.Box("Ceiling", {0, 1.9f, 0}, {4, 0.2f, 4});

    // The stand-up check: from the position raised by the height, over the difference to standing (1).
    RaycastHit hit;
    // The sphere starts at y = 1 and reaches down to 0.6, so it already overlaps the player's
    // capsule, which ends at 1. No layer is masked out, so the cast itself has to pass over that
    // starting overlap.
    const Vector3 from(0, 1, 0);
    ASSERT_TRUE(
        Physics::SphereCast(from, 0.4f, {0, 1, 0}, hit, 1.f, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, ceiling);
    // The distance is how far the sphere's centre travels: the underside at 1.8, less the radius,
    // less the start, gives 0.4.
    EXPECT_NEAR(hit.distance, 1.8f - 0.4f - 1.f, 0.01f);
    ExpectNear(hit.normal, {0, -1, 0}, 0.01f);
    EXPECT_NEAR(hit.point.y, 1.8f, 0.01f);

    // The underside is now at 2.9, while the sphere's top gets no higher than 1 + 1 + 0.4 = 2.4.
    ceiling->GetTransform().SetPosition({0, 3.f, 0});
    Physics::SyncTransforms();
    EXPECT_FALSE(
        Physics::SphereCast(from, 0.4f, {0, 1, 0}, hit, 1.f, Physics::kAllLayers, QueryTriggerInteraction::Ignore))
        << "a ceiling higher than the cast reaches";
}

TEST(PhysicsOverlap, SphereBoxAndCheckFindWhatTheyTouch)
{
    PhysicsTestWorld world;
    auto* a = world.Box("A", {0, 0, 0}, Vector3(1.f));
    auto* b = world.Box("B", {3, 0, 0}, Vector3(1.f));
    auto* t = world.Box("T", {0, 0, 3}, Vector3(1.f));
    t->SetIsTrigger(true);

    // The point lies 1 away from the facing sides of both boxes, so a radius of 1.1 touches both
    // and 0.9 touches neither.
    auto around = Physics::OverlapSphere({1.5f, 0, 0}, 1.1f);
    EXPECT_TRUE(Contains(around, a));
    EXPECT_TRUE(Contains(around, b));
    EXPECT_EQ(around.size(), 2u);
    EXPECT_TRUE(Physics::OverlapSphere({1.5f, 0, 0}, 0.9f).empty());

    // The second vector holds half extents: the box covers y from 0.4 to 0.8 and dips into B,
    // whose top is at 0.5.
    const auto boxed = Physics::OverlapBox({3, 0.6f, 0}, Vector3(0.2f));
    ASSERT_EQ(boxed.size(), 1u);
    EXPECT_EQ(boxed[0], b);

    EXPECT_FALSE(Physics::CheckSphere({0, 0, 3}, 0.2f)) << "a trigger is not seen by default";
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 3}, 0.2f, Physics::kAllLayers, QueryTriggerInteraction::Collide));
    auto triggers = Physics::OverlapSphere({0, 0, 3}, 0.2f, Physics::kAllLayers, QueryTriggerInteraction::Collide);
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_EQ(triggers[0], t);
    EXPECT_TRUE(Physics::OverlapSphere({1.5f, 0, 0}, 1.1f, ~Layers::GetMask({"Default"})).empty());
}

TEST(PhysicsOverlap, ARotatedBoxOnlyFindsWhatItReallyCovers)
{
    PhysicsTestWorld world;
    auto* target = world.Box("Target", {2, 0, 2}, Vector3(0.5f));
    const Vector3 half(3.f, 0.2f, 0.2f);
    EXPECT_TRUE(Physics::OverlapBox({0, 0, 0}, half).empty()) << "along x it passes beside the target";
    // Turned by -45 degrees about y, the long axis points at (2, 0, 2).
    const auto found = Physics::OverlapBox({0, 0, 0}, half, Math::Euler(0, -45, 0));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], target);
}

TEST(PhysicsQueries, NothingIsHitWithoutAWorldOrWithBadInput)
{
    PhysicsTestWorld world;
    world.Box("Box", {0, 0, 5}, Vector3(1.f));
    RaycastHit hit;
    // A box stands straight ahead at 4.5, so the misses below come from the bad input and not from
    // an empty scene.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 0.f)) << "no length";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, -5.f));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.f, {0, 0, 1}, hit)) << "no radius";
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, -1.f).empty());
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity))
        << "an endless ray is clamped, not lost";

    // `world` and its box are still alive here, so a hit would mean that the queries went to the
    // wrong world.
    vh::test::TestWorld bare;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).empty());
}

TEST(PhysicsQueries, ColliderBoundsFollowShapeAndTransform)
{
    PhysicsTestWorld world;
    auto* box = world.Box("Box", {1, 2, 3}, {2, 4, 6});
    box->SetCenter({0, 1, 0});
    Bounds b = box->GetBounds();
    // The centre is the position plus the collider's offset, 2 + 1 along y, and the extents are
    // half the size.
    ExpectNear(b.center, {1, 3, 3});
    ExpectNear(b.extents, {1, 2, 3});
    box->GetTransform().SetRotation(Math::Euler(0, 90, 0));
    b = box->GetBounds();
    // A quarter turn about y swaps the x and z extents. The offset lies on the turning axis, so
    // the centre stays where it was.
    ExpectNear(b.extents, {3, 2, 1});
    box->SetEnabled(false);
    // Bounds come from shape and transform, so a disabled collider still reports them.
    ExpectNear(box->GetBounds().extents, {3, 2, 1});
}

} // namespace
