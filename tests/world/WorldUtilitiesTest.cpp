/*
 * Tests the small helper components of a scene: timed removal, switching objects off, a keeper
 * that outlives scene loads, the frame rate and window request, physics that rests while out of
 * sight, and the placing of terrain details. Most cases build an object from JSON, let the world
 * step and look at the result, while the placer's grid arithmetic is tested by direct calls on
 * small arrays. Screen settings and the DontDestroy instance are reached through static calls and
 * not through a world, so a test that changes them has to mind what it leaves behind.
 */
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Screen.h"
#include "engine/render/Terrain.h"
#include "world/CameraFPS.h"
#include "world/DontDestroy.h"
#include "world/MassiveFoliageMeshPlacer.h"
#include "world/RigidbodyPerformance.h"
#include "world/TerrainPerformance.h"
#include "world/WorldTestWorld.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

class WorldUtilitiesTest : public ::testing::Test
{
protected:
    WorldTestWorld world;
};

TEST_F(WorldUtilitiesTest, DestroyRemovesItsObjectItsTimeAfterItStarts)
{
    // References are used because the objects are destroyed during the test: they turn false then,
    // where a plain pointer would dangle.
    engine::Ref<engine::GameObject> now(
        world.Build(R"({"name": "Now", "components": [{"type": "Destroy", "time": 0}]})"));
    engine::Ref<engine::GameObject> later(
        world.Build(R"({"name": "Later", "components": [{"type": "Destroy", "time": 2}]})"));
    engine::Ref<engine::GameObject> byDefault(
        world.Build(R"({"name": "Default", "components": [{"type": "Destroy"}]})"));
    world.Step(2);
    EXPECT_FALSE(now);
    // Leaving out the two steps above, the checks come at 0.9, 1.1, 1.9 and 2.1 seconds. They
    // bracket a default time of one second and the explicit time of two.
    world.Advance(0.9f);
    EXPECT_TRUE(byDefault);
    world.Advance(0.2f);
    EXPECT_FALSE(byDefault);
    world.Advance(0.8f);
    EXPECT_TRUE(later);
    world.Advance(0.2f);
    EXPECT_FALSE(later);
}

TEST_F(WorldUtilitiesTest, DisableAtStartAndOnlyIOSSwitchObjectsOff)
{
    world.Build(R"({"name": "Lamp"})");
    world.Build(R"({"name": "Sign"})");
    world.Build(R"({"name": "Switch", "components": [{"type": "DisableAtStart", "m_Objects": ["Lamp", "Sign"]}]})");
    engine::GameObject* apple = world.Build(R"({"name": "AppStoreLink", "components": [{"type": "OnlyIOS"}]})");
    world.Step();
    // The lookup by path has to find objects that are switched off, since these are expected to be
    // inactive by now.
    EXPECT_FALSE(world.GetScene().FindByPath("/Lamp")->ActiveSelf());
    EXPECT_FALSE(world.GetScene().FindByPath("/Sign")->ActiveSelf());
    EXPECT_FALSE(apple->ActiveSelf());
    EXPECT_LOGGED(world.Log(), "Android");
}

TEST(DontDestroyTest, TheFirstKeeperLivesOnAcrossLoadsAndLaterOnesRemoveThemselves)
{
    TestWorld world;
    RegisterWorldComponents();
    // Each load builds a new "Music" object, so the second load brings in a rival to the keeper
    // that survived the first.
    world.GetEngine().Scenes().RegisterScene("Level", [&](engine::Scene&) {
        return world.Build(R"({"name": "Music", "components": [{"type": "DontDestroy"}]})") != nullptr;
    });
    ASSERT_TRUE(world.GetEngine().Scenes().LoadSceneNow("Level"));
    world.Step();
    DontDestroy* kept = DontDestroy::Instance();
    ASSERT_TRUE(kept);
    // The keeper renames its object. That lets the last check search for the plain name "Music"
    // and find only a newcomer that failed to remove itself.
    EXPECT_EQ(kept->GetGameObject().Name(), "Music Instance");
    // Tells whether the first keeper itself survived. Comparing Instance() with a plain pointer
    // would not show that the object behind it still exists.
    engine::Ref<DontDestroy> first(kept);
    ASSERT_TRUE(world.GetEngine().Scenes().LoadSceneNow("Level"));
    world.Step(2);
    EXPECT_TRUE(first);
    EXPECT_EQ(DontDestroy::Instance(), first.Get());
    EXPECT_EQ(first->GetGameObject().Name(), "Music Instance");
    EXPECT_EQ(world.GetScene().Find("Music", true), nullptr);
}

TEST(CameraFPSTest, AsksForSixtyFramesAndTheSizeUnlessThePlayerChoseOne)
{
    for (bool chosen : {false, true})
    {
        TestWorld world;
        RegisterWorldComponents();
        // Starts from a rate other than 60, so the 60 expected below must come from the component.
        engine::Screen::SetTargetFrameRate(30);
        engine::Screen::SetSizeChosenByPlayer(chosen);
        int w = 0, h = 0;
        // Starts as true, so the false expected below has to come from a request that was taken.
        bool full = true;
        // Takes away any request left from earlier, so that the next call reports only what the
        // camera asks for.
        engine::Screen::TakeResolutionRequest(w, h, full);
        world.Build(R"({"name": "Camera", "components": [{"type": "CameraFPS"}]})");
        world.Step();
        EXPECT_EQ(engine::Screen::TargetFrameRate(), 60);
        EXPECT_EQ(engine::Screen::TakeResolutionRequest(w, h, full), !chosen);
        if (!chosen)
        {
            EXPECT_EQ(w, 1280);
            EXPECT_EQ(h, 720);
            EXPECT_FALSE(full) << "a desktop window is not forced to full screen";
        }
        else
        {
            bool said = false;
            for (const engine::LogLine& line : world.Log().Lines())
                said = said || line.text.find("keeping the window size given on the command line") != std::string::npos;
            EXPECT_TRUE(said);
        }
        // The flag is static and would otherwise carry over into later tests, where the player
        // would seem to have chosen a size.
        engine::Screen::SetSizeChosenByPlayer(false);
    }
}

TEST_F(WorldUtilitiesTest, PerformanceComponentsFollowVisibilityButNeverOnAResource)
{
    engine::GameObject* crate = world.Build(R"({"name": "Barrel", "components": [
        {"type": "BoxCollider"}, {"type": "Rigidbody"}, {"type": "RigidbodyPerformance"},
        {"type": "TerrainPerformance"}]})");
    world.Step();
    auto* body = crate->GetComponent<engine::Rigidbody>();
    auto* box = crate->GetComponent<engine::BoxCollider>();
    // The visibility callbacks are called by hand. The casts give both components one common type,
    // which the braced list needs.
    for (engine::Component* c : {static_cast<engine::Component*>(crate->GetComponent<RigidbodyPerformance>()),
                                 static_cast<engine::Component*>(crate->GetComponent<TerrainPerformance>())})
        c->OnBecameInvisible();
    EXPECT_TRUE(body->m_IsKinematic);
    EXPECT_FALSE(box->Enabled());
    for (engine::Component* c : {static_cast<engine::Component*>(crate->GetComponent<RigidbodyPerformance>()),
                                 static_cast<engine::Component*>(crate->GetComponent<TerrainPerformance>())})
        c->OnBecameVisible();
    EXPECT_FALSE(body->m_IsKinematic);
    EXPECT_TRUE(box->Enabled());

    // With a MineableStone beside it, TerrainPerformance switches itself off. The direct call to
    // OnBecameInvisible goes past that, so the component must also leave the collider alone when
    // it is called while disabled.
    engine::GameObject* rock = world.Build(R"({"name": "Rock", "components": [
        {"type": "BoxCollider"}, {"type": "MineableStone"}, {"type": "TerrainPerformance"}]})");
    world.Step();
    auto* performance = rock->GetComponent<TerrainPerformance>();
    EXPECT_FALSE(performance->Enabled());
    performance->OnBecameInvisible();
    EXPECT_TRUE(rock->GetComponent<engine::BoxCollider>()->Enabled());
}

TEST(MassiveFoliageMeshPlacerTest, FillTypeZeroFillsAboveTheFallOffAndOneLeavesABorderAroundFullCover)
{
    // A 6 × 6 map: a full 4 × 4 block in the middle-left, one cell at 0.9 and one at 0.5.
    std::vector<float> alpha(36, 0.f);
    // Cells are stored row by row at y × 6 + x, so the block covers columns 0 to 3 of rows 1 to 4.
    // Index 5 is the end of the first row and 35 the last cell of the map.
    for (int y = 1; y <= 4; ++y)
        for (int x = 0; x <= 3; ++x)
            alpha[static_cast<std::size_t>(y) * 6 + x] = 1.f;
    alpha[5] = 0.9f;
    alpha[35] = 0.5f;
    // With fill type 0 a cell gets the whole amount or nothing: 0.9 is above the fall-off of 0.8
    // and gives 3, while 0.5 gives 0.
    const std::vector<int> loose = MassiveFoliageMeshPlacer::DetailGrid(alpha, 6, 0, 3, 0.8f);
    EXPECT_EQ(loose[5], 3);
    EXPECT_EQ(loose[35], 0);
    EXPECT_EQ(loose[6 * 1 + 1], 3);
    // With fill type 1 the 0.9 cell gets nothing although it is above the fall-off. Of the block,
    // column 3 and rows 1 and 4 drop out because they touch empty cells, which leaves columns 0 to
    // 2 of rows 2 and 3.
    const std::vector<int> full = MassiveFoliageMeshPlacer::DetailGrid(alpha, 6, 1, 2, 0.8f);
    std::vector<int> expected(36, 0);
    // Inner cells only; at the map's left edge a cell counts as its own neighbour.
    for (int y = 2; y <= 3; ++y)
        for (int x = 0; x <= 2; ++x)
            expected[static_cast<std::size_t>(y) * 6 + x] = 2;
    EXPECT_EQ(full, expected);
}

// Going from 2 to 3 cells corner to corner, each step covers (2 - 1) / (3 - 1) = 0.5 of a source
// cell. Index 1 is thus halfway between 0 and 1, and the centre averages all four weights: (0 + 1
// + 1 + 1) / 4 = 0.75. In the last case 0.999 × 255 = 254.7 is rounded to 255 and comes back as 1;
// cutting it off would give less.
TEST(MassiveFoliageMeshPlacerTest, TheWeightsAreScaledCornerToCornerToTheDetailGrid)
{
    const std::vector<float> two{0.f, 1.f, 1.f, 1.f};
    const std::vector<float> scaled = MassiveFoliageMeshPlacer::ScaledAlpha(two, 2, 3);
    ASSERT_EQ(scaled.size(), 9u);
    EXPECT_FLOAT_EQ(scaled[0], 0.f);
    EXPECT_FLOAT_EQ(scaled[1], 0.5f);
    EXPECT_FLOAT_EQ(scaled[2], 1.f);
    EXPECT_FLOAT_EQ(scaled[4], 0.75f);
    EXPECT_FLOAT_EQ(scaled[8], 1.f);
    // Weights are kept as a texture's 8-bit alpha.
    EXPECT_FLOAT_EQ(MassiveFoliageMeshPlacer::ScaledAlpha({0.999f}, 1, 1)[0], 1.f);
}

TEST_F(WorldUtilitiesTest, AddDetailsReplacesTheTargetLayerOfTheTerrain)
{
    engine::GameObject* ground = world.Build(R"({"name": "Ground", "components": [
        {"type": "Terrain", "m_Size": [64, 10, 64], "m_HeightmapResolution": 17, "m_AlphamapResolution": 8,
         "m_DetailResolution": 8, "m_Layers": [{"name": "Grass"}, {"name": "Sand"}],
         "m_DetailPrototypes": [{"mesh": "GrassTuft"}, {"mesh": "GrassTuft"}]},
        {"type": "MassiveFoliageMeshPlacer", "targetDetailsLayer": 1, "fillType": 0, "amount": 4}]})");
    ASSERT_TRUE(ground);
    engine::TerrainMaps& maps = ground->GetComponent<engine::Terrain>()->Maps();
    std::vector<float> weights(8 * 8 * 2);
    for (int cell = 0; cell < 64; ++cell)
    {
        const bool grass = cell % 8 < 4;
        // The weights of a cell lie side by side, one for each layer, at cell × 2 + layer. Columns
        // 0 to 3 are all grass and 4 to 7 all sand.
        weights[static_cast<std::size_t>(cell) * 2] = grass ? 1.f : 0.f;
        weights[static_cast<std::size_t>(cell) * 2 + 1] = grass ? 0.f : 1.f;
    }
    maps.SetAlphamaps(0, 0, 8, 8, weights);
    // Fills the target layer with 9 beforehand, so that old details left standing would show.
    maps.SetDetailLayer(0, 0, 8, 8, 1, std::vector<int>(64, 9));
    auto* placer = ground->GetComponent<MassiveFoliageMeshPlacer>();
    EXPECT_TRUE(placer->AddDetails());
    EXPECT_EQ(maps.GetDetail(0, 3, 1), 4);
    // Column 7 is sand and must lose its old 9, so cells without cover are cleared and not
    // skipped. The placer was given no source layer, and the result follows the grass weights.
    EXPECT_EQ(maps.GetDetail(7, 3, 1), 0);
    EXPECT_EQ(maps.GetDetail(0, 3, 0), 0) << "other layers are left alone";
    // The terrain has only two detail prototypes, so layer 5 does not exist and the call must
    // report failure.
    placer->targetDetailsLayer = 5;
    EXPECT_FALSE(placer->AddDetails());
}

} // namespace
} // namespace vh::test
