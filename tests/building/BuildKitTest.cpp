/*
 * Drives the build kit through a builder and a manager that a fresh BuildingWorld supplies to
 * almost every test. A placement follows one path: enter a build mode, select a template by name,
 * aim the view ray so the ghost is posed and judged, then call PlacePrefab and inspect the part it
 * returns. The later tests remove, age or move placed parts and watch the manager's list of live
 * parts and its events. Order matters, because the ghost's pose, socket and permission are read
 * only after an Aim or a Refresh.
 */
#include "BuildingWorld.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "platform/buildkit/PartSocket.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

// Standing eye height, four units back from the origin. Aimed at the origin, the ray slopes down
// to the ground close by, which the placements below rely on.
const engine::Vector3 kEye{0.f, 1.6f, -4.f};

// The ghost must not take part in collisions, or it could block its own placement check. That is
// why each collider on it and its children is checked, along with its layer.
TEST(BuildKit, TheGhostStandsOnTheGroundUnderTheViewRayTintedAllowedWithItsCollidersOff)
{
    BuildingWorld world;
    world.builder->ChangeMode(platform::BuildMode::Placement);
    EXPECT_EQ(world.builder->SelectPrefab("Foundation"), 0);
    world.Aim(kEye, {0.f, 0.f, 0.f});
    platform::BuildPart* ghost = world.builder->Preview();
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->State(), platform::PartState::Preview);
    EXPECT_NEAR(ghost->GetTransform().Position().y, 0.f, 1e-3f);
    EXPECT_TRUE(world.builder->PreviewAllowed());
    EXPECT_EQ(ghost->GetGameObject().Layer(), engine::Layers::NameToLayer("Preview"));
    for (engine::Collider* c : ghost->GetGameObject().GetComponentsInChildren<engine::Collider>(true))
        EXPECT_FALSE(c->Enabled());
}

// A failed selection reports -1 and also leaves -1 as the stored index, so the Refresh that
// follows has no template to build a ghost from and PlacePrefab returns null.
TEST(BuildKit, AnUnknownNameSelectsNothing)
{
    BuildingWorld world;
    world.builder->ChangeMode(platform::BuildMode::Placement);
    EXPECT_EQ(world.builder->SelectPrefab("Castle"), -1);
    EXPECT_EQ(world.builder->SelectedIndex(), -1);
    world.builder->Refresh();
    EXPECT_FALSE(world.builder->Preview());
    EXPECT_FALSE(world.builder->PlacePrefab());
}

// Each refusal has a different cause, and the last call is the control that must succeed.
TEST(BuildKit, ThePlacementIsDeniedOverAnotherObjectOutOfRangeAndOffTheGround)
{
    BuildingWorld world;
    world.Building({0.f, 0.5f, 0.f}, engine::Vector3(1.f)); // a rock-sized obstacle
    world.Step();
    EXPECT_FALSE(world.PlaceAt("Foundation", kEye, {0.f, 0.f, 0.f}));
    EXPECT_FALSE(world.builder->PreviewAllowed());
    // The target is 60 units away along z, so the ground point is refused for distance although
    // nothing stands on it.
    EXPECT_FALSE(world.PlaceAt("Foundation", {0.f, 1.6f, -40.f}, {0.f, 0.f, 20.f}));
    // Looking at the sky: nothing under the view ray within reach.
    EXPECT_FALSE(world.PlaceAt("Foundation", {30.f, 1.6f, 0.f}, {30.f, 10.f, 10.f}));
    // The same eye height and slope as kEye, shifted 30 units along x and clear of the obstacle.
    // Its success shows that the refusals above come from the places and not from the setup.
    EXPECT_TRUE(world.PlaceAt("Foundation", {30.f, 1.6f, -4.f}, {30.f, 0.f, 0.f}));
}

// A wall resting on a foundation is not grounded itself. Its stability comes through the socket it
// was placed on, so Grounded is false while IsStable is true.
TEST(BuildKit, AWallSnapsToTheFoundationsEdgeAndHoldsThroughIt)
{
    BuildingWorld world;
    platform::BuildPart* foundation = world.PlaceAt("Foundation", kEye, {0.f, 0.f, 0.f});
    ASSERT_TRUE(foundation);
    world.builder->SelectPrefab("Wall");
    // The aim point lies on the foundation's top edge, at height 0.6 and 1.5 units from its
    // centre. The wall must end up at exactly those values, taken from the socket.
    world.Aim({0.f, 1.6f, -5.f}, {0.f, 0.6f, -1.5f});
    ASSERT_TRUE(world.builder->PreviewSocket());
    EXPECT_EQ(world.builder->PreviewSocket()->Owner(), foundation);
    EXPECT_TRUE(world.builder->PreviewAllowed());
    platform::BuildPart* wall = world.builder->PlacePrefab();
    ASSERT_TRUE(wall);
    const engine::Vector3 at = wall->GetTransform().Position();
    EXPECT_NEAR(at.y, 0.6f, 1e-3f);
    EXPECT_NEAR(at.z, -1.5f, 1e-3f);
    EXPECT_FALSE(wall->Grounded);
    EXPECT_TRUE(world.manager->IsStable(*wall));
    // The edge is taken: the next wall finds another socket or none, never the same one.
    world.builder->Refresh();
    // PlacedOn still names the socket the first wall took, so comparing against it catches a
    // socket offered twice. A null preview socket passes as well.
    EXPECT_NE(world.builder->PreviewSocket(), wall->PlacedOn.Get());
}

// The turn is requested before the first Aim and must survive an aim that is denied. The ghost
// posed on the ground afterwards still has to show it.
TEST(BuildKit, ATurnedGhostKeepsItsStepsAndTheSupportTypeTerrainRefusesAFloatingWall)
{
    BuildingWorld world;
    world.builder->ChangeMode(platform::BuildMode::Placement);
    world.builder->SelectPrefab("Wall");
    world.builder->RotatePreview(1.f);
    world.Aim({0.f, 4.f, -4.f}, {0.f, 4.f, 4.f}); // level with the eye: nothing under the ray within reach
    EXPECT_FALSE(world.builder->PreviewAllowed());
    world.Aim(kEye, {0.f, 0.f, 0.f});
    const engine::Vector3 forward = world.builder->Preview()->GetTransform().Forward();
    // One step of 90 degrees takes forward from (0, 0, 1) to x = 1 or x = -1. The absolute value
    // accepts either direction of turning.
    EXPECT_NEAR(std::fabs(forward.x), 1.f, 1e-3f); // a quarter turn from facing +z
}

// The default world has physics off, so losing support only changes the answer of IsStable. The
// wall gets no Rigidbody and stays the one live part.
TEST(BuildKit, WithoutPhysicsARemovedFoundationLeavesItsWallStandingUnstable)
{
    BuildingWorld world;
    platform::BuildPart* foundation = world.PlaceAt("Foundation", kEye, {0.f, 0.f, 0.f});
    world.builder->SelectPrefab("Wall");
    world.Aim({0.f, 1.6f, -5.f}, {0.f, 0.6f, -1.5f});
    platform::BuildPart* wall = world.builder->PlacePrefab();
    ASSERT_TRUE(foundation && wall);
    world.manager->Remove(*foundation);
    world.Step();
    ASSERT_TRUE(engine::Ref<platform::BuildPart>(wall));
    EXPECT_FALSE(world.manager->IsStable(*wall));
    EXPECT_FALSE(wall->GetGameObject().GetComponent<engine::Rigidbody>());
    EXPECT_EQ(world.manager->LiveParts().size(), 1u);
}

// The second constructor argument turns physics on. The wall is held in a Ref, which tests false
// once the part is destroyed, so the last check does not touch a dead object.
TEST(BuildKit, WithPhysicsAnUnsupportedWallFallsAndIsGoneFiveSecondsLater)
{
    BuildingWorld world(nullptr, true);
    platform::BuildPart* foundation = world.PlaceAt("Foundation", kEye, {0.f, 0.f, 0.f});
    world.builder->SelectPrefab("Wall");
    world.Aim({0.f, 1.6f, -5.f}, {0.f, 0.6f, -1.5f});
    engine::Ref<platform::BuildPart> wall(world.builder->PlacePrefab());
    ASSERT_TRUE(foundation && wall);
    world.manager->Remove(*foundation);
    // There is no Step between Remove and these checks, so the wall must get its Rigidbody and
    // leave the live list within Remove itself, long before its object disappears.
    ASSERT_TRUE(wall);
    EXPECT_TRUE(wall->GetGameObject().GetComponent<engine::Rigidbody>());
    EXPECT_TRUE(world.manager->LiveParts().empty());
    // 4.5 seconds stay below the five-second limit, and one more second makes 5.5, past it. The
    // margins on both sides keep the test independent of the exact frame.
    world.Advance(4.5f);
    EXPECT_TRUE(wall);
    world.Advance(1.f);
    EXPECT_FALSE(wall);
}

// Editing has to move the existing object and not replace it with a new instance: the pointer, the
// custom name and the count of live parts all stay the same.
TEST(BuildKit, EditionMovesAPlacedPartAndKeepsItsName)
{
    BuildingWorld world;
    platform::BuildPart* part = world.PlaceAt("Foundation", kEye, {0.f, 0.f, 0.f});
    ASSERT_TRUE(part);
    part->GetGameObject().SetName("Foundation - 7");
    int placedEvents = 0;
    // Subscribed after the first placement, so the counter sees only the move, which must not be
    // announced as a new part.
    world.manager->Events().OnPlaced([&](platform::BuildPart&, platform::PartSocket*) { ++placedEvents; });
    world.builder->ChangeMode(platform::BuildMode::Edition);
    // Height 0.3 is inside the foundation, whose top is at 0.6, so the ray meets the part itself
    // and not the ground beneath it.
    world.Aim(kEye, {0.f, 0.3f, 0.f});
    ASSERT_TRUE(world.builder->EditPrefab());
    EXPECT_EQ(part->State(), platform::PartState::Edit);
    world.Aim({6.f, 1.6f, -4.f}, {6.f, 0.f, 0.f});
    EXPECT_EQ(world.builder->PlacePrefab(), part);
    EXPECT_NEAR(part->GetTransform().Position().x, 6.f, 0.05f);
    EXPECT_EQ(part->GetGameObject().Name(), "Foundation - 7");
    EXPECT_EQ(part->State(), platform::PartState::Placed);
    EXPECT_EQ(placedEvents, 0);
    EXPECT_EQ(world.manager->LiveParts().size(), 1u);
}

// Uses the events object alone, without a world. The early subscriber is called by the raise and
// the late one during its own subscription, each exactly once, so a listener may register without
// knowing whether loading has ended.
TEST(BuildKit, TheEndOfStorageLoadingReachesLateSubscribersAtOnce)
{
    platform::BuildKitEvents events;
    int early = 0, late = 0;
    events.OnStorageLoadingDone([&] { ++early; });
    events.RaiseStorageLoadingDone();
    events.OnStorageLoadingDone([&] { ++late; });
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
}

} // namespace
} // namespace vh::test
