/*
 * Checks what the player's interaction ray finds, what it publishes on the player and which calls
 * it makes on the objects it meets. The fixture stands a player on flat ground and remembers the
 * eye position; tests place boxes relative to that point, turn the view with LookAt and then read
 * the published RaycastData or the calls a UseRecorder noted. The eye is measured once, so the aim
 * holds as long as the player stays where it is.
 */
#include "PlayerWorld.h"
#include "engine/core/Layers.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

using engine::Vector3;
using Calls = std::vector<std::string>;

// The player at the origin, eyes at 1.68 (feet 0.08 above the ground, the camera 1.6 above them).
class RaycastTest : public ::testing::Test
{
protected:
    // The player has to settle on the ground before the eye is measured, or the boxes and the aim
    // would be worked out from a height it soon leaves.
    RaycastTest()
    {
        world.Ground();
        world.AddPlayer();
        world.Advance(0.3f);
        eye = world.camera->Position();
    }

    // An object with a 0.4 box collider at `centre`; interactable ones record what happens to them.
    UseRecorder* Thing(const std::string& name, const Vector3& centre, bool interactable = true)
    {
        // The recorder goes on the same object as the collider, so the object the ray hits is the
        // one that hears the calls. A plain object has no recorder to return, hence the null.
        engine::BoxCollider* box = world.Box(name, centre, Vector3(0.4f));
        return interactable ? box->GetGameObject().AddComponent<UseRecorder>() : nullptr;
    }

    // Yaw is 0 along +z and 90 along +x. Pitch is positive downwards, hence the minus: for a point
    // 1.52 below the eye and 1 ahead it is about 57 degrees. The frame at the end casts the ray
    // along the new direction.
    void LookAt(const Vector3& point)
    {
        const Vector3 d = point - eye;
        const float yaw = std::atan2(d.x, d.z) * engine::Math::Rad2Deg;
        const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::Math::Rad2Deg;
        world.look->SetLook(yaw, pitch);
        world.Step();
    }

    PlayerWorld world;
    Vector3 eye{0.f};
};

TEST_F(RaycastTest, TellsObjectsWhenTheyAreLookedAtExactlyAsTheRayMovesBetweenThem)
{
    UseRecorder* a = Thing("A", eye + Vector3(0, 0, 1.5f));
    UseRecorder* b = Thing("B", eye + Vector3(1.5f, 0, 0));
    Thing("Plain", eye + Vector3(0, 0, -1.5f), false);
    const Vector3 empty = eye + Vector3(-1.5f, 0, 0);
    LookAt(empty);
    // A place to look and the exact calls each recorder must get in the one frame that follows.
    struct Step
    {
        Vector3 target;
        Calls a, b;
    };
    // The order matters, as each row starts from what the row before looked at, and the first from
    // empty air. An object left for nothing hears an end, while one left for another object hears
    // no call at all. Likewise an object reached from another one hears a start, but one reached
    // from nothing hears an update.
    const Step steps[] = {
        {a->GetTransform().Position(), {"update"}, {}}, // from nothing: an update, not a start
        {a->GetTransform().Position(), {"update"}, {}},
        {b->GetTransform().Position(), {}, {"start"}}, // the old one hears nothing
        {eye + Vector3(0, 0, -1.5f), {}, {}},          // a plain object after B: B hears nothing
        {empty, {}, {}},                               // nothing after a plain object
        {b->GetTransform().Position(), {}, {"update"}},
        {empty, {}, {"end"}},
    };
    int i = 0;
    for (const Step& s : steps)
    {
        // Emptied for each row, so the comparison covers that row's frame alone.
        a->calls.clear();
        b->calls.clear();
        LookAt(s.target);
        EXPECT_EQ(a->calls, s.a) << "step " << i;
        EXPECT_EQ(b->calls, s.b) << "step " << i;
        ++i;
    }
}

TEST_F(RaycastTest, PublishesTheHitAndSaysWhenItIsTooClose)
{
    // The box is 0.4 wide, so its near face is 0.2 closer than its centre: 0.8 - 0.2 gives the
    // distance of 0.6 expected below.
    UseRecorder* near = Thing("Near", eye + Vector3(0, 0, 0.8f));
    LookAt(near->GetTransform().Position());
    const RaycastDataPtr data = world.player->RaycastData.Get();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GameObject.Get(), &near->GetGameObject());
    EXPECT_TRUE(data->ObjectIsInteractable);
    EXPECT_NEAR(data->HitInfo.distance, 0.6f, 0.01f);
    EXPECT_TRUE(world.player->IsCloseToAnObject.Get());

    // Moved back along the same line, so the view needs no new aim. The face is now 1.4 away,
    // which no longer counts as close.
    near->GetTransform().SetPosition(eye + Vector3(0, 0, 1.6f));
    world.Step();
    EXPECT_FALSE(world.player->IsCloseToAnObject.Get());
}

TEST_F(RaycastTest, TriggersAndDisabledInteractablesAreNotWhatTheRayFinds)
{
    UseRecorder* behind = Thing("Behind", eye + Vector3(0, 0, 2.f));
    // The trigger spans 0.5 to 1.5 in front of the eye, squarely across the ray, while the
    // object's face lies behind it at 1.8.
    world.Box("Trigger", eye + Vector3(0, 0, 1.f), Vector3(1.f))->SetIsTrigger(true);
    LookAt(behind->GetTransform().Position());
    ASSERT_TRUE(world.player->RaycastData.Get());
    EXPECT_EQ(world.player->RaycastData.Get()->GameObject.Get(), &behind->GetGameObject());

    // The collider stays on, so the ray still hits the object and publishes data, but without an
    // interactable in it.
    behind->SetEnabled(false);
    world.Step();
    EXPECT_FALSE(world.player->RaycastData.Get()->ObjectIsInteractable);
    EXPECT_FALSE(world.player->RaycastData.Get()->InteractableObject);
}

TEST_F(RaycastTest, UsingCallsTheObjectInSightAndAlwaysSucceeds)
{
    UseRecorder* a = Thing("A", eye + Vector3(0, 0, 1.5f));
    int used = 0;
    world.player->InteractOnce.AddListener([&] { ++used; });
    LookAt(eye + Vector3(0, 0, -2.f));
    EXPECT_TRUE(world.player->InteractOnce.Try()) << "nothing in sight";
    LookAt(a->GetTransform().Position());
    // Drops the call made by looking at the object, so that just the use is compared.
    a->calls.clear();
    EXPECT_TRUE(world.player->InteractOnce.Try());
    EXPECT_EQ(a->calls, (Calls{"interact"}));
    // The listener ran for both uses, including the one with nothing in sight.
    EXPECT_EQ(used, 2);
}

TEST_F(RaycastTest, FallingAsleepClearsWhatThePlayerLooksAt)
{
    UseRecorder* a = Thing("A", eye + Vector3(0, 0, 1.5f));
    LookAt(a->GetTransform().Position());
    ASSERT_TRUE(world.player->RaycastData.Get());
    world.player->Sleep.ForceStart();
    // No frame runs in between, so it is the start of the sleep that clears the data and not the
    // next ray.
    EXPECT_FALSE(world.player->RaycastData.Get());
}

// The ray starts inside the player's own capsule; looking straight down finds the ground.
TEST_F(RaycastTest, TheRayNeverHitsThePlayer)
{
    // A pitch of 90 is straight down. The ground's top is at y = 0, so the distance to it equals
    // the height of the eye.
    world.look->SetLook(0.f, 90.f);
    world.Step();
    ASSERT_TRUE(world.player->RaycastData.Get());
    EXPECT_EQ(world.player->RaycastData.Get()->GameObject->Name(), "Ground");
    EXPECT_NEAR(world.player->RaycastData.Get()->HitInfo.distance, eye.y, 0.01f);
}

// An item lying a metre before the feet is in reach with the authored ray length, and not with 1.5.
TEST_F(RaycastTest, AnItemAMetreBeforeTheFeetIsInReach)
{
    // Half of 0.32 is 0.16, so the box rests on the ground. From the eye at 1.68 the ray meets its
    // top after about 1.63, which is inside a length of 2.5 and beyond 1.5.
    engine::BoxCollider* item = world.Box("Item", {0.f, 0.16f, 1.f}, Vector3(0.32f));
    item->GetGameObject().SetLayer(engine::Layers::NameToLayer("Item"));
    item->GetGameObject().AddComponent<UseRecorder>();
    for (const float length : {2.5f, 1.5f})
    {
        world.ray->m_RayLength = length;
        LookAt(item->GetTransform().Position());
        const RaycastDataPtr data = world.player->RaycastData.Get();
        EXPECT_EQ(data && data->ObjectIsInteractable, length == 2.5f) << length;
    }
}

} // namespace
} // namespace vh::test
