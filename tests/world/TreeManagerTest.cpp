/*
 * Checks that trees painted on a terrain become minable objects, that felling one hides its
 * painted instance and leaves a trunk behind, and that such a trunk falls, lies still and
 * disappears on a fixed timetable. The fixture paints the terrain first; a test then adds a
 * TreeCreator, which ties a painted prototype to a template, and after it the TreeManager that
 * makes the trees. Painted trees are known by their index in the instance list, so the same index
 * serves the manager and the terrain maps. The order test builds an island from JSON with the
 * components both ways round, and the Fall tests move simulated time forward in chosen steps.
 */
#include "world/TreeManager.h"

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "world/Fall.h"
#include "world/IslandGenerator.h"
#include "world/MineableObject.h"
#include "world/TreeCreator.h"
#include "world/WorldTestWorld.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

using engine::Vector3;

// The position is normalised, as a fraction of the terrain's size on each axis, and the rotation
// is in radians. The felling test multiplies that rotation by Rad2Deg before it compares it.
engine::TreeInstance Painted(Vector3 position, int prototype, float width, float height, float rotation)
{
    engine::TreeInstance t;
    t.position = position;
    t.prototypeIndex = prototype;
    t.widthScale = width;
    t.heightScale = height;
    t.rotation = rotation;
    // A tint that is not plain white, so the felling test can tell that the trunk took the painted
    // colour.
    t.color = {0.9f, 0.8f, 0.7f, 1.f};
    return t;
}

// A 200 × 50 × 100 m terrain whose corner is at (-100, 5, -50), painted with two trees of prototype 0
// ("Pine0") and a bush of prototype 1 that no creator turns into a tree.
class TreeManagerTest : public ::testing::Test
{
protected:
    TreeManagerTest()
    {
        world.AddPlayer();
        terrainObject = world.Create("Terrain");
        terrainObject->GetTransform().SetPosition({-100.f, 5.f, -50.f});
        terrain = terrainObject->AddComponent<engine::Terrain>();
        terrain->Maps().SetSize({200.f, 50.f, 100.f});
        terrain->Maps().SetTreePrototypes({{"Pine0"}, {"Bush0"}});
        // The place in this list is the index that TreeOf takes: 0 and 2 are trees, 1 is the bush.
        // Each tree has its own scale and rotation, so a trunk that copied the wrong instance
        // would be noticed.
        terrain->Maps().SetTreeInstances({Painted({0.25f, 0.1f, 0.5f}, 0, 1.2f, 1.5f, 0.5f),
                                          Painted({0.5f, 0.2f, 0.75f}, 1, 1.f, 1.f, 0.f),
                                          Painted({0.75f, 0.f, 0.25f}, 0, 0.8f, 0.9f, 2.f)});
    }

    // Call this before adding the TreeManager: two tests read TreesMade() straight after that,
    // with no step in between. Offsets set on the returned creator must be in place by then too.
    TreeCreator* AddCreator(int prototype, const std::string& treeTemplate)
    {
        auto* creator = terrainObject->AddComponent<TreeCreator>();
        creator->m_PrototypeIndex = prototype;
        creator->m_TreeTemplate = treeTemplate;
        return creator;
    }

    WorldTestWorld world;
    engine::GameObject* terrainObject = nullptr;
    engine::Terrain* terrain = nullptr;
};

TEST_F(TreeManagerTest, TreesStandWherePaintedOnTheTerrainUnderItsTreesChild)
{
    TreeCreator* creator = AddCreator(0, "Tree");
    creator->m_PositionOffset = {0.f, -0.2f, 0.f};
    creator->m_RotationOffset = {0.f, 30.f, 0.f};
    auto* manager = terrainObject->AddComponent<TreeManager>();
    EXPECT_EQ(manager->TreesMade(), 2);
    EXPECT_EQ(manager->TreeOf(1), nullptr) << "the bush stays decoration";
    engine::Transform* trees = terrainObject->GetTransform().Find("Trees");
    ASSERT_TRUE(trees);
    EXPECT_EQ(trees->ChildCount(), 2u);
    MineableObject* first = manager->TreeOf(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(&first->GetTransform().Parent()->GetGameObject(), &trees->GetGameObject());
    // The terrain's corner + the normalised position × its size + the offset.
    const Vector3 at = first->GetTransform().Position();
    // 0.25 of the 200 m width is 50 m from the corner. In the same way y is 0.1 × 50 = 5 m above
    // the corner's 5 m, less the 0.2 m offset, which gives 9.8.
    EXPECT_NEAR(at.x, -100.f + 50.f, 1e-3f);
    EXPECT_NEAR(at.y, 5.f + 5.f - 0.2f, 1e-3f);
    EXPECT_NEAR(at.z, -50.f + 50.f, 1e-3f);
    // Only the creator's offset turns the standing tree. The painted 0.5 rad, about 28.6°, is not
    // added, or the angle would be near 58.6°.
    EXPECT_NEAR(first->GetTransform().EulerAngles().y, 30.f, 1e-2f);
    // Instance 2 is at 0.75 × 200 - 100 = 50 and 0.25 × 100 - 50 = -25. Its index stays 2 although
    // it is only the second tree made.
    const Vector3 second = manager->TreeOf(2)->GetTransform().Position();
    EXPECT_NEAR(second.x, 50.f, 1e-3f);
    EXPECT_NEAR(second.z, -25.f, 1e-3f);
}

TEST_F(TreeManagerTest, AFelledTreeHidesItsPaintedTwinAndItsTrunkTakesThePaintedLook)
{
    AddCreator(0, "Tree");
    auto* manager = terrainObject->AddComponent<TreeManager>();
    world.Step();
    MineableObject* tree = manager->TreeOf(2);
    ASSERT_TRUE(tree);
    // No step runs between the last hit and the checks, so hiding the instance, forgetting the
    // tree and making the trunk must all happen inside OnToolHit.
    for (int hit = 0; hit < 14; ++hit)
        tree->OnToolHit({ToolPurpose::CutWood}, 15.f, 0.5f);
    // The painted instance is shrunk to nothing and not removed, so the indices of the other trees
    // do not shift.
    const engine::TreeInstance& hidden = terrain->Maps().TreeInstances()[2];
    EXPECT_EQ(hidden.widthScale, 0.f);
    EXPECT_EQ(hidden.heightScale, 0.f);
    EXPECT_EQ(terrain->Maps().TreeInstances()[0].widthScale, 1.2f) << "the others stay";
    EXPECT_EQ(manager->TreeOf(2), nullptr);

    engine::GameObject* trunk = world.GetScene().Find("Tree Trunk(Clone)");
    ASSERT_TRUE(trunk);
    auto* renderer = trunk->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->m_Mesh, "Pine0");
    EXPECT_EQ(renderer->m_Color.ToHexRGB(), (engine::Color{0.9f, 0.8f, 0.7f, 1.f}).ToHexRGB());
    EXPECT_TRUE(trunk->GetComponent<engine::MeshCollider>()->Mesh());
    // The painted width scale goes to x and the height scale to y.
    const Vector3 scale = trunk->GetTransform().LocalScale();
    EXPECT_FLOAT_EQ(scale.x, 0.8f);
    EXPECT_FLOAT_EQ(scale.y, 0.9f);
    // Unlike the standing tree, the trunk takes the painted rotation: 2 rad is about 114.6°.
    EXPECT_NEAR(trunk->GetTransform().EulerAngles().y, 2.f * engine::Math::Rad2Deg, 1e-2f);
    EXPECT_NEAR(trunk->GetTransform().Position().x, 50.f, 1e-3f);

    world.GetEngine().NotifyApplicationQuit();
    EXPECT_EQ(terrain->Maps().TreeInstances()[2].widthScale, 0.8f) << "the painted trees are put back at quit";
}

TEST_F(TreeManagerTest, ACreatorWithoutATemplateIsReportedOnceAndMakesNothing)
{
    AddCreator(0, "");
    auto* manager = terrainObject->AddComponent<TreeManager>();
    EXPECT_EQ(manager->TreesMade(), 0);
    // Two painted trees use prototype 0, so a report for each tree would make this 2.
    int reports = 0;
    for (const engine::LogLine& line : world.Log().Lines())
        reports += line.text.find("tree prototype 0 has no tree template") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST(TreeManagerOrder, TheGeneratorsTreesAreMadeWhicheverComponentComesFirst)
{
    for (bool managerFirst : {true, false})
    {
        WorldTestWorld world;
        // This creator names no prototype index, so the test also relies on the default matching
        // prototype 0, the one the generator plants.
        const std::string manager = R"({"type": "TreeManager"}, {"type": "TreeCreator", "m_TreeTemplate": "Tree"})";
        const std::string generator = R"({"type": "IslandGenerator", "m_Seed": 7, "m_SeaLevel": 10,
            "m_HillHeight": 20, "m_MountainHeight": 20, "m_NoiseScale": 60,
            "m_Trees": [{"prototype": 0, "count": 40, "minHeight": 1, "maxSlope": 40, "spacing": 3}]})";
        engine::GameObject* island =
            world.Build(R"({"name": "Island", "position": [-64, 0, -64], "components": [
            {"type": "Terrain", "m_Size": [128, 40, 128], "m_HeightmapResolution": 65,
             "m_AlphamapResolution": 32,
             "m_DetailResolution": 32, "m_TreePrototypes": [{"mesh": "Tree0"}]}, )" +
                        (managerFirst ? manager + ", " + generator : generator + ", " + manager) + "]}");
        ASSERT_TRUE(island);
        // The expected number is read back from the generator and not taken as the 40 asked for.
        // It must be above zero, or the comparisons below would also pass on an island without
        // trees.
        const int painted = island->GetComponent<IslandGenerator>()->TreesPlaced();
        EXPECT_GT(painted, 0);
        EXPECT_EQ(island->GetComponent<TreeManager>()->TreesMade(), painted) << "manager first: " << managerFirst;
        EXPECT_EQ(island->GetComponent<engine::Terrain>()->Maps().TreeInstanceCount(), painted);
    }
}

// A trunk of the content's template hanging in the air, with or without a player to push it.
class FallTest : public ::testing::Test
{
protected:
    Fall* MakeTrunk(bool withPlayer)
    {
        engine::GameObject* trunk = engine::ContentLoader::Instantiate(world.GetScene(), "Tree Trunk", {0.f, 50.f, 0.f},
                                                                       engine::Math::Identity());
        // The mesh is taken off the collider and a plain 0.5 × 4 × 0.5 box gives the trunk its
        // shape, so the physics does not depend on a mesh.
        trunk->GetComponent<engine::MeshCollider>()->SetMesh(nullptr);
        trunk->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 4.f, 0.5f});
        Fall* fall = trunk->GetComponent<Fall>();
        if (withPlayer)
        {
            engine::GameObject* player = world.Create("Faller");
            // A yaw of 90° turns the player's forward direction to +X, which makes the expected
            // spin axis a single coordinate.
            player->GetTransform().SetRotation(engine::Math::Euler(0.f, 90.f, 0.f));
            fall->Player = player;
        }
        return fall;
    }

    WorldTestWorld world;
};

TEST_F(FallTest, StandsTurnsDynamicIsPushedAboutThePlayersFacingLiesStillAndGoesAfterTwelveSeconds)
{
    Fall* fall = MakeTrunk(true);
    // The trunk destroys itself during the test. The reference then turns false, while the plain
    // pointers to its components must not be used any more.
    engine::Ref<engine::GameObject> trunk(&fall->GetGameObject());
    auto* body = trunk->GetComponent<engine::Rigidbody>();
    // The checks fall at 0.4, 0.6, 2.1, 8.1, 11.9 and 12.2 seconds. They bracket the change to a
    // dynamic body between 0.4 and 0.6, and the removal between 11.9 and 12.2.
    world.Advance(0.4f);
    EXPECT_TRUE(body->m_IsKinematic);
    EXPECT_STREQ(fall->Step(), "standing");
    world.Advance(0.2f);
    EXPECT_FALSE(body->m_IsKinematic);
    world.Advance(1.5f);
    // The push turns it about the player's forward direction (+X here).
    const Vector3 spin = body->AngularVelocity();
    EXPECT_GT(std::fabs(spin.x), 0.1f);
    EXPECT_NEAR(spin.y, 0.f, 1e-3f);
    EXPECT_NEAR(spin.z, 0.f, 1e-3f);
    world.Advance(6.f);
    EXPECT_TRUE(body->m_IsKinematic);
    EXPECT_STREQ(fall->Step(), "lying");
    world.Advance(3.8f);
    EXPECT_TRUE(trunk);
    world.Advance(0.3f);
    EXPECT_FALSE(trunk);
}

TEST_F(FallTest, WithoutAPlayerItFallsWithoutThePush)
{
    Fall* fall = MakeTrunk(false);
    auto* body = fall->GetGameObject().GetComponent<engine::Rigidbody>();
    // Slightly later than the 2.1 seconds at which the test above already sees the spin, so a push
    // would show by now.
    world.Advance(2.2f);
    EXPECT_FALSE(body->m_IsKinematic);
    EXPECT_NEAR(glm::length(body->AngularVelocity()), 0.f, 1e-4f);
    EXPECT_LT(body->Velocity().y, -1.f);
}

} // namespace
} // namespace vh::test
