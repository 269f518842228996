/*
 * Builds physics objects from JSON text and checks that the configured fields reach the working
 * components. The fields are mostly proven through behaviour: a ray, a sphere check or a stretch
 * of simulated time gives the expected answer only if size, centre, direction or gravity was taken
 * over. Content with a bad field must build nothing and log a message naming the object, component
 * and field. Layer names and the cloning of a built object are covered as well.
 */
#include "PhysicsTestWorld.h"
#include "engine/core/Layers.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"

#include <gtest/gtest.h>

using namespace vh::engine;
using vh::test::PhysicsTestWorld;

namespace
{

TEST(PhysicsContent, TheGameLayersHaveTheirNames)
{
    struct Case
    {
        const char* name;
        int layer;
    };
    const Case cases[] = {{"Default", 0},     {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},
                          {"UI", 5},          {"Player", 8},        {"Building", 10},      {"Item", 12},
                          {"Resource", 13},   {"Creature", 14},     {"Trigger", 16},       {"Swim", 17},
                          {"Interaction", 18}};
    for (const Case& c : cases)
        EXPECT_EQ(Layers::NameToLayer(c.name), c.layer) << c.name;
    // A mask has one bit for each layer number, so layers 8 and 17 give 256 + 131072 = 131328.
    EXPECT_EQ(Layers::GetMask({"Player", "Swim"}), (1u << 8) | (1u << 17));
}

TEST(PhysicsContent, ComponentsAreBuiltFromTheirConfiguredFields)
{
    PhysicsTestWorld world;
    GameObject* root = world.Build(R"({"name": "Camp", "children": [
        {"name": "Crate", "position": [0, 5, 0], "layer": "Item", "components": [
            {"type": "BoxCollider", "m_Size": [2, 1, 1], "m_Center": [0, 0.5, 0]},
            {"type": "Rigidbody", "m_Mass": 5, "m_Drag": 0.5, "m_AngularDrag": 1, "m_UseGravity": false,
             "m_IsKinematic": false, "m_FreezeRotation": true, "m_MaxDepenetrationVelocity": 3}]},
        {"name": "Post", "position": [5, 0, 0], "components": [
            {"type": "CapsuleCollider", "m_Radius": 0.25, "m_Height": 3, "m_Direction": 1, "m_IsTrigger": true}]},
        {"name": "Ramp", "position": [10, 0, 0], "components": [
            {"type": "MeshCollider", "m_Convex": false, "m_Vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]],
             "m_Triangles": [0, 1, 2]}]},
        {"name": "Ground", "position": [20, 0, 0], "components": [
            {"type": "TerrainCollider", "m_Resolution": 2, "m_Size": [4, 2, 4], "m_Heights": [0, 0, 1, 1]}]},
        {"name": "Player", "position": [30, 1, 0], "layer": "Player", "components": [
            {"type": "CharacterController", "m_Height": 1.8, "m_Radius": 0.4, "m_Center": [0, 0.9, 0],
             "m_SlopeLimit": 50, "m_StepOffset": 0.4, "m_SkinWidth": 0.05}]}]})");
    ASSERT_NE(root, nullptr);
    // A non-null root is not enough: this also rules out content errors recorded while the tree
    // was being built.
    EXPECT_FALSE(world.GetEngine().ContentFailed());

    RaycastHit hit;
    // The top is at 5 + 0.5 + 0.5 = 6: position, centre offset and half the height. At x = 0.9 the
    // ray would miss a box 1 wide, so it proves the width of 2 too.
    ASSERT_TRUE(Physics::Raycast({0.9f, 10, 0}, {0, -1, 0}, hit, 20.f, Layers::GetMask({"Item"})));
    EXPECT_NEAR(hit.point.y, 6.f, 1e-3f) << "size and centre";
    ASSERT_NE(hit.rigidbody, nullptr);
    EXPECT_FLOAT_EQ(hit.rigidbody->m_Mass, 5.f);
    EXPECT_FLOAT_EQ(hit.rigidbody->m_MaxDepenetrationVelocity, 3.f);
    // The body is not kinematic, so with gravity on it would have fallen during this half second.
    world.Advance(0.5f);
    EXPECT_NEAR(hit.rigidbody->GetTransform().Position().y, 5.f, 1e-4f) << "no gravity";

    // The capsule stands 3 high around y = 0 and ends at 1.5. Lying along X or Z it would reach
    // just 0.25 up, so finding it at 1.4 proves both height and direction.
    EXPECT_FALSE(Physics::CheckSphere({5, 1.4f, 0}, 0.1f)) << "a trigger";
    EXPECT_TRUE(Physics::CheckSphere({5, 1.4f, 0}, 0.1f, Physics::kAllLayers, QueryTriggerInteraction::Collide));
    // In the triangle's own space the ray falls at x = z = 0.2, inside because the sum stays below
    // 1.
    ASSERT_TRUE(Physics::Raycast({10.2f, 5, 0.2f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Ramp");
    // The first two heights belong to z = 0 and the last two to z = 4. At z = 3 the height is 0.75
    // of the full 2, which is 1.5.
    ASSERT_TRUE(Physics::Raycast({20.f, 5, 3.f}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f) << "the terrain rises along z";

    auto* player = world.GetScene().Find("Player")->GetComponent<CharacterController>();
    EXPECT_FLOAT_EQ(player->m_StepOffset, 0.4f);
    // The object's y of 1 plus the centre's 0.9 puts the middle at 1.9, and half of 1.8 to each
    // side gives 1 and 2.8. The half second simulated above left it in place, as nothing called
    // Move.
    EXPECT_NEAR(player->Bottom().y, 1.f, 1e-5f);
    EXPECT_NEAR(player->Top().y, 2.8f, 1e-5f);
}

TEST(PhysicsContent, BadFieldsAreReported)
{
    struct Case
    {
        const char* json;
        const char* expected;
    };
    // Each entry holds one fault. With a single vertex, 0 is the only valid index, so 1 is already
    // past the end. A resolution of 3 needs 9 heights, not 1. The controller refuses m_IsTrigger,
    // although the capsule collider in the test above accepts it.
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "Rigidbody", "m_Mass": 0}]})",
         "test: object '/A', component 'Rigidbody', field 'm_Mass': expected a mass above 0"},
        {R"({"name": "A", "components": [{"type": "CapsuleCollider", "m_Direction": 3}]})",
         "test: object '/A', component 'CapsuleCollider', field 'm_Direction': expected 0 (X), 1 (Y) or 2 (Z)"},
        {R"({"name": "A", "components": [{"type": "BoxCollider", "m_Sise": [1, 1, 1]}]})",
         "test: object '/A', component 'BoxCollider', field 'm_Sise': no such field"},
        {R"({"name": "A", "components": [{"type": "MeshCollider", "m_Vertices": [[0, 0, 0]], "m_Triangles": [0, 0, 1]}]})",
         "test: object '/A', component 'MeshCollider', field 'm_Triangles': a triangle index is past the last vertex"},
        {R"({"name": "A", "components": [{"type": "TerrainCollider", "m_Resolution": 3, "m_Size": [1, 1, 1], "m_Heights": [0]}]})",
         "test: object '/A', component 'TerrainCollider', field 'm_Heights': the number of heights must be resolution "
         "* resolution"},
        {R"({"name": "A", "components": [{"type": "CharacterController", "m_Radius": 0}]})",
         "test: object '/A', component 'CharacterController', field 'm_Radius': expected a number above 0"},
        {R"({"name": "A", "components": [{"type": "CharacterController", "m_IsTrigger": true}]})",
         "test: object '/A', component 'CharacterController', field 'm_IsTrigger': no such field"},
    };
    for (const Case& c : cases)
    {
        // A new world for each case, so a message logged for an earlier one cannot satisfy the
        // check.
        PhysicsTestWorld world;
        EXPECT_EQ(world.Build(c.json), nullptr) << c.json;
        EXPECT_TRUE(world.Log().Contains(LogLevel::Error, c.expected)) << c.expected;
    }
}

TEST(PhysicsContent, ACopiedObjectGetsColliderAndBodyOfItsOwn)
{
    PhysicsTestWorld world;
    GameObject* crate = world.Build(R"({"name": "Crate", "position": [0, 0.5, 0], "components": [
        {"type": "BoxCollider"}, {"type": "Rigidbody", "m_Mass": 2}]})");
    // Added before the first step, so the crate and its copy have something to rest on.
    world.Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    ASSERT_NE(crate, nullptr);
    GameObject* copy = ContentLoader::Instantiate(*crate, {5, 0.5f, 0}, Math::Identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Crate(Clone)");
    world.Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 5, 0}, {0, -1, 0}, hit));
    // The pointers must be the copy's own components. The original stands at x = 0, so a ray at x
    // = 5 meets the copy, whose top is nearer than the floor.
    EXPECT_EQ(hit.collider, copy->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, copy->GetComponent<Rigidbody>());
    EXPECT_FLOAT_EQ(hit.rigidbody->m_Mass, 2.f);
    EXPECT_NE(copy->GetComponent<BoxCollider>()->Id(), crate->GetComponent<BoxCollider>()->Id());
}

} // namespace
