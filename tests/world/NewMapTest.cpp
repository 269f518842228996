/*
 * Checks the content of the scene "NewMap" after it has been built and played: how many rocks,
 * trees and crates it holds, whether colliders agree with what is drawn or painted, what a button
 * calls and how far the drop points reach. The scene is built once and kept in static members, so
 * all tests share one world and must leave it as they found it. Tests that read the scene's own
 * objects assert the built flag first, so a failed load stops them before they look anything up.
 */
#include "GameComponents.h"
#include "engine/core/ContentLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/ui/Button.h"
#include "items/ItemHolder.h"
#include "persistence/GameStores.h"
#include "support/TestWorld.h"
#include "world/CollisionMeshLibrary.h"
#include "world/IslandGenerator.h"
#include "world/LootObject.h"
#include "world/MineableStone.h"
#include "world/MineableTree.h"
#include "world/TreeManager.h"
#include "world/Vantor_PlaneDropManager.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace vh::test
{
namespace
{

// The game's own scene, built once for the suite and played for two frames (every Start has run).
class NewMapTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The component types must be registered before the build, because the scene's data names
        // them. The memory stores also come first, so whatever a component reads or writes as it
        // starts stays in memory.
        app::RegisterGameComponents();
        GameStores::UseMemory();
        world = std::make_unique<TestWorld>();
        world->GetEngine().AddSystem(std::make_unique<engine::PhysicsWorld>());
        built = engine::ContentLoader::BuildScene(world->GetScene(), "NewMap");
        world->Step(2);
    }
    static void TearDownTestSuite()
    {
        // The world goes before the stores, so its objects are destroyed while the stores are
        // still open.
        world.reset();
        GameStores::Close();
    }

    static engine::Scene& Scene() { return world->GetScene(); }
    // Dereferences both lookups unchecked, so a test has to assert built before calling it.
    static engine::Terrain& Terrain() { return *Scene().Find("terra")->GetComponent<engine::Terrain>(); }

    static inline std::unique_ptr<TestWorld> world;
    static inline bool built = false;
};

TEST_F(NewMapTest, AllFifteenHundredRocksOfTheThreeKindsSurviveTheStart)
{
    ASSERT_TRUE(built);
    std::map<std::string, int> kinds;
    for (MineableStone* rock : Scene().FindObjectsOfType<MineableStone>())
        ++kinds[rock->name];
    // Comparing whole maps also catches a rock with an unexpected name, which a check of three
    // separate counts would let through. The sum is 1100 + 220 + 180 = 1500.
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"Rock", 1100}, {"Metal Ore", 220}, {"Sulfur Ore", 180}}));
}

TEST_F(NewMapTest, EveryPaintedTreeButTheBushesIsAMineableTreeStandingOnIt)
{
    ASSERT_TRUE(built);
    const engine::Terrain& terrain = Terrain();
    const auto& painted = terrain.Maps().TreeInstances();
    int trees = 0;
    // Prototypes 0 to 4 are the mineable trees; higher indices are bushes, which get no object.
    for (const engine::TreeInstance& t : painted)
        trees += t.prototypeIndex <= 4;
    EXPECT_EQ(trees, 5330);
    EXPECT_EQ(static_cast<int>(Scene().FindObjectsOfType<MineableTree>().size()), trees);
    auto* manager = Scene().Find("terra")->GetComponent<TreeManager>();
    // Looks at every 97th instance (0, 97, 194 and so on), which samples the whole list without
    // checking thousands of boxes.
    for (std::size_t i = 0; i < painted.size(); i += 97)
    {
        MineableObject* tree = manager->TreeOf(static_cast<int>(i));
        if (painted[i].prototypeIndex > 4)
        {
            EXPECT_EQ(tree, nullptr);
            continue;
        }
        ASSERT_TRUE(tree) << i;
        // The painted position is relative to the terrain, so it is converted to world space
        // first. The collider must be centred on it in x and z, with its bottom, not its centre,
        // at the painted height, each within 1 cm.
        const engine::Vector3 expected = terrain.FromNormalized(painted[i].position);
        const engine::Bounds box = tree->GetGameObject().GetComponent<engine::BoxCollider>()->GetBounds();
        EXPECT_NEAR(box.center.x, expected.x, 1e-2f) << i;
        EXPECT_NEAR(box.center.z, expected.z, 1e-2f) << i;
        EXPECT_NEAR(box.Min().y, expected.y, 1e-2f) << i;
    }
}

TEST_F(NewMapTest, EachRockCollidesWithTheMeshItIsDrawnWith)
{
    ASSERT_TRUE(built);
    for (MineableStone* rock : Scene().FindObjectsOfType<MineableStone>())
    {
        const auto* renderer = rock->GetGameObject().GetComponent<engine::MeshRenderer>();
        const auto* collider = rock->GetGameObject().GetComponent<engine::MeshCollider>();
        ASSERT_TRUE(collider);
        // ASSERT rather than EXPECT: the first mismatch ends the test, where a general fault would
        // otherwise report up to 1500 rocks.
        ASSERT_EQ(collider->Mesh(), CollisionMeshLibrary::Get(renderer->m_Mesh)) << rock->GetGameObject().Path();
    }
}

TEST_F(NewMapTest, CratesHoldLootAndTheStartingBoxStandsOnTheGroundReadyToBeSaved)
{
    ASSERT_TRUE(built);
    int crates = 0, filled = 0;
    for (engine::GameObject* crate : Scene().FindGameObjectsWithTag("Crate"))
    {
        ++crates;
        const LootObject* loot = crate->GetComponent<LootObject>();
        ASSERT_TRUE(loot);
        for (const auto& holder : loot->ItemHolders)
            filled += holder->HasItem();
    }
    EXPECT_EQ(crates, 40);
    // A lower bound instead of an exact count: more than 100 filled slots in 40 crates is over 2.5
    // a crate on average.
    EXPECT_GT(filled, 100);

    engine::GameObject* box = Scene().Find("Storage - 1");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Tag(), "StorageBox");
    EXPECT_TRUE(box->GetComponent<LootObject>()->StorageSave);
    EXPECT_NEAR(box->GetTransform().Position().y, Terrain().SampleHeight(box->GetTransform().Position()), 1e-3f);
}

TEST_F(NewMapTest, TheLootPanelsTakeAllButtonTakesEverything)
{
    ASSERT_TRUE(built);
    engine::GameObject* button = Scene().FindByPath("/GUI/Canvas/x/1-Windows/3-Loot/Take All");
    ASSERT_TRUE(button);
    const auto& bindings = button->GetComponent<engine::Button>()->m_OnClick;
    // Guards the index below and also rules out a second action on the same click.
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings[0].Describe(), "1-Windows LootContainerOpener.LootAll");
}

// Wherever the player stands on the island, a plane has somewhere to go; every drop point lies well inland.
TEST_F(NewMapTest, EveryPointOfLandLiesWithinReachOfADropPointAndEachPointIsInland)
{
    ASSERT_TRUE(built);
    constexpr float seaLevel = 30.f;
    constexpr float playerAboveGround = 0.1f; // the player's PlaceOnGround
    auto* manager = Scene().Find("Airdrop Manager")->GetComponent<Vantor_PlaneDropManager>();
    engine::Transform* player = manager->Player.Get();
    ASSERT_TRUE(player);
    // The search below moves the player, who belongs to the shared world, so the start position is
    // kept and put back afterwards.
    const engine::Vector3 playerStart = player->Position();
    const engine::Bounds bounds = Terrain().WorldBounds();
    int land = 0;
    int unreached = 0;
    for (float x = bounds.Min().x; x <= bounds.Max().x; x += 10.f)
        for (float z = bounds.Min().z; z <= bounds.Max().z; z += 10.f)
        {
            const float height = Terrain().SampleHeight({x, 0.f, z});
            if (height <= seaLevel)
                continue;
            ++land;
            // GetClosestObject takes no position; the player is moved to each grid point so that
            // the manager searches from there.
            player->SetPosition({x, height + playerAboveGround, z});
            // The counter goes up only when no drop point is found, because && skips its right
            // side otherwise. The first five misses are reported in detail; later ones are just
            // counted for the check after the loops.
            if (!manager->GetClosestObject() && unreached++ < 5)
                ADD_FAILURE() << "no drop point within " << Vantor_PlaneDropManager::DropPointReach << " of (" << x
                              << ", " << height << ", " << z << ")";
        }
    player->SetPosition(playerStart);
    // Keeps the test from passing on an empty island. At one sample per 10 m x 10 m, 10000 points
    // stand for about one square kilometre of land.
    EXPECT_GT(land, 10000) << "the island has land";
    EXPECT_EQ(unreached, 0);

    ASSERT_FALSE(manager->PlaneStop.empty());
    for (const engine::Ref<engine::Transform>& stop : manager->PlaneStop)
    {
        ASSERT_TRUE(stop.Get());
        const engine::Vector3 p = stop->Position();
        EXPECT_FLOAT_EQ(p.y, 230.f) << stop->GetGameObject().Name() << ": flight height";
        // Samples the ground in 64 directions, 5.625 degrees apart, at the stop itself and at 75 m
        // and 150 m. On the outer circle neighbouring samples lie about 15 m apart, so a narrower
        // inlet could slip between them.
        for (int step = 0; step < 64; ++step)
        {
            const float angle = static_cast<float>(step) * 6.2831853f / 64.f;
            for (float radius : {0.f, 75.f, 150.f})
            {
                const engine::Vector3 q(p.x + radius * std::cos(angle), 0.f, p.z + radius * std::sin(angle));
                EXPECT_GT(Terrain().SampleHeight(q), seaLevel)
                    << stop->GetGameObject().Name() << " is not 150 m inland towards (" << q.x << ", " << q.z << ")";
            }
        }
    }
}

TEST_F(NewMapTest, EverySupplyCrateSlotRollsTheAirdropTable)
{
    engine::GameObject* crate = engine::ContentLoader::Instantiate(Scene(), "Supply Crate", {0.f, 500.f, 0.f},
                                                                   engine::Quaternion(1.f, 0.f, 0.f, 0.f));
    ASSERT_TRUE(crate);
    const LootObject* loot = crate->GetComponent<LootObject>();
    ASSERT_TRUE(loot);
    EXPECT_TRUE(loot->isAirdrop);
    EXPECT_EQ(loot->m_InitialItems.size(), 8u);
    for (std::size_t i = 0; i < loot->m_InitialItems.size(); ++i)
    {
        EXPECT_TRUE(loot->m_InitialItems[i].m_Random) << "entry " << i;
        EXPECT_EQ(loot->m_InitialItems[i].m_RandomSize1, 10) << "entry " << i;
    }
    // The crate was added to the shared world, so it is destroyed and a frame is run before
    // another test uses the scene.
    world->GetEngine().Destroy(crate);
    world->Step();
}

} // namespace
} // namespace vh::test
