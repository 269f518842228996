#include "engine/render/Terrain.h"

#include "engine/render/FrameData.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/TerrainChunks.h"
#include "engine/render/TerrainMaps.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

using namespace engine;

// A 3 × 3 grid 2 m apart and 10 m high.
TerrainMaps SmallGrid(std::vector<float> heights)
{
    TerrainMaps m;
    m.SetSize({4.f, 10.f, 4.f});
    m.SetHeightmapResolution(3);
    m.SetAllHeights(std::move(heights));
    return m;
}

TEST(TerrainMapsTest, HeightsFollowTheTwoTrianglesOfEachCell)
{
    // One raised corner, (1, 1): the cell's diagonal runs from (1, 0) to (0, 1), so the point a quarter of
    // the way in from (0, 0) lies in the lower triangle and sees only the corner samples around it.
    TerrainMaps m = SmallGrid({0, 0, 0, 0, 1, 0, 0, 0, 0});
    struct Case
    {
        float u, v, metres;
    };
    const Case cases[] = {
        {0.25f, 0.25f, 0.f},   // (x 1 m, z 1 m): the lower triangle (0,0) (1,0) (0,1) is flat
        {0.375f, 0.375f, 5.f}, // (1.5, 1.5): upper triangle, halfway up to the raised corner
        {0.5f, 0.5f, 10.f},
        {1.5f, -1.f, 0.f}, // outside: clamped to the edge
    };
    for (const Case& c : cases)
        EXPECT_NEAR(m.GetInterpolatedHeight(c.u, c.v), c.metres, 1e-4f) << c.u << ", " << c.v;
}

TEST(TerrainMapsTest, SteepnessOfARamp)
{
    // Rises 10 m over 4 m along x, the same on every row.
    TerrainMaps m = SmallGrid({0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1});
    EXPECT_NEAR(m.GetSteepness(0.5f, 0.5f), std::atan(10.f / 4.f) * Math::Rad2Deg, 0.5f);
    const Vector3 n = m.GetInterpolatedNormal(0.5f, 0.5f);
    EXPECT_LT(n.x, 0.f);
    EXPECT_NEAR(n.z, 0.f, 1e-4f);
}

TEST(TerrainMapsTest, EditsOutsideTheGridsAreIgnoredAndValuesClamped)
{
    TerrainMaps m = SmallGrid(std::vector<float>(9, 0.f));
    m.SetHeights(2, 2, 2, 2, {2.f, 1.f, 1.f, 1.f});
    EXPECT_FLOAT_EQ(m.GetHeight(2, 2), 1.f);
    m.SetDetailPrototypes({DetailPrototype{}});
    m.SetDetailResolution(4);
    m.SetDetailLayer(3, 3, 2, 2, 0, {300, 7, 7, 7});
    EXPECT_EQ(m.GetDetail(3, 3, 0), 255);
    EXPECT_EQ(m.GetDetail(0, 0, 5), 0);
    const auto before = m.HeightsVersion();
    m.SetHeights(0, 0, 2, 2, {0.f}); // too few values: refused
    EXPECT_EQ(m.HeightsVersion(), before);
}

TEST(TerrainMapsTest, ColourBlendsTheLayersByTheirWeights)
{
    TerrainMaps m;
    m.SetLayers({{"Grass", {0, 1, 0, 1}}, {"Sand", {1, 1, 0, 1}}});
    m.SetAlphamapResolution(2);
    EXPECT_EQ(m.ColorAt(0.1f, 0.1f), Color(0, 1, 0, 1));
    m.SetAlphamaps(0, 0, 1, 1, {0.5f, 0.5f});
    const Color c = m.ColorAt(0.1f, 0.1f);
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.g, 1.f, 1e-5f);
    EXPECT_EQ(m.GetAlphamaps(0, 0, 1, 1), (std::vector<float>{0.5f, 0.5f}));
}

// What is drawn must be what GetInterpolatedHeight (and the collision grid) say, or things float or sink.
TEST(TerrainChunksTest, TheFullDetailMeshMatchesTheInterpolatedHeights)
{
    TerrainMaps m;
    m.SetSize({64.f, 20.f, 64.f});
    m.SetHeightmapResolution(33);
    std::vector<float> h(33 * 33);
    for (int z = 0; z < 33; ++z)
        for (int x = 0; x < 33; ++x)
            h[z * 33 + x] = 0.5f + 0.5f * std::sin(x * 0.7f) * std::cos(z * 0.4f);
    m.SetAllHeights(h);
    const Mesh mesh = TerrainChunks::BuildMesh(m, 0, 0, 32, 32, 1);
    // Sample the middle of each triangle of the grid proper (the skirts come after its 32 × 32 × 2 triangles).
    for (std::size_t t = 0; t < 32 * 32 * 6; t += 3)
    {
        const Vector3 c = (mesh.vertices[mesh.indices[t]].position + mesh.vertices[mesh.indices[t + 1]].position +
                           mesh.vertices[mesh.indices[t + 2]].position) /
                          3.f;
        ASSERT_NEAR(c.y, m.GetInterpolatedHeight(c.x / 64.f, c.z / 64.f), 1e-3f) << "triangle " << t / 3;
    }
}

TEST(TerrainChunksTest, CoarserLevelsKeepTheEdgesAndTheCorners)
{
    TerrainMaps m;
    m.SetSize({64.f, 20.f, 64.f});
    m.SetHeightmapResolution(33);
    for (int step : {1, 2, 4, 8})
    {
        SCOPED_TRACE(step);
        const Mesh mesh = TerrainChunks::BuildMesh(m, 0, 0, 32, 32, step);
        const Bounds& b = mesh.GetBounds();
        EXPECT_FLOAT_EQ(b.Min().x, 0.f);
        EXPECT_FLOAT_EQ(b.Max().x, 64.f);
        EXPECT_FLOAT_EQ(b.Max().z, 64.f);
        // The skirt hangs below the flat ground.
        EXPECT_LT(b.Min().y, 0.f);
    }
}

// Where chunks of different detail meet, the coarser edge cuts corners that the finer one follows: each skirt
// must reach down to the lowest edge any neighbour can have there, facing that neighbour, or the sky shows
// through the crack. Deeper is hidden but costs pixels, so on flat ground the skirts are only a sliver.
TEST(TerrainChunksTest, SkirtsReachEveryNeighboursEdgeAndNoDeeperThanThat)
{
    TerrainMaps m;
    m.SetSize({64.f, 20.f, 64.f});
    m.SetHeightmapResolution(33);
    std::vector<float> bumpy(33 * 33);
    for (int z = 0; z < 33; ++z)
        for (int x = 0; x < 33; ++x)
            bumpy[z * 33 + x] = 0.5f + 0.4f * std::sin(x * 1.3f) * std::cos(z * 0.9f);
    m.SetAllHeights(bumpy);
    const float metres = 64.f / 32.f;
    // The edge z = 0 as a mesh keeping every `step`-th sample draws it, at sample x.
    auto edge = [&](int step, int x) {
        const int a = x / step * step, b = std::min(a + step, 32);
        const float t = a == x ? 0.f : static_cast<float>(x - a) / static_cast<float>(b - a);
        return (m.GetHeight(a, 0) * (1.f - t) + m.GetHeight(b, 0) * t) * 20.f;
    };
    for (int step : {1, 2, 4, 8})
    {
        SCOPED_TRACE(step);
        const Mesh mesh = TerrainChunks::BuildMesh(m, 0, 0, 32, 32, step);
        const std::size_t grid = static_cast<std::size_t>(32 / step + 1) * (32 / step + 1);
        // The first skirt hangs from the edge z = 0, its vertices in order of x.
        std::vector<Vector3> bottom;
        for (std::size_t i = grid; i < grid + 32 / step + 1; ++i)
            bottom.push_back(mesh.vertices[i].position);
        for (std::size_t i = 0; i + 1 < bottom.size(); ++i)
            for (float x = bottom[i].x; x <= bottom[i + 1].x + 1e-3f; x += metres)
            {
                const float t = (x - bottom[i].x) / (bottom[i + 1].x - bottom[i].x);
                const float y = bottom[i].y * (1.f - t) + bottom[i + 1].y * t;
                const int sample = static_cast<int>(std::lround(x / metres));
                for (int neighbour : {1, 2, 4, 8})
                    ASSERT_LE(y, edge(neighbour, sample) - 0.05f) << "x " << x << ", neighbour step " << neighbour;
            }
    }
    // Every skirt faces away from its chunk, towards the neighbour whose crack it covers.
    for (int step : {1, 8})
    {
        const Mesh mesh = TerrainChunks::BuildMesh(m, 0, 0, 32, 32, step);
        const std::size_t gridTriangles = static_cast<std::size_t>(32 / step) * (32 / step) * 2;
        ASSERT_GT(mesh.TriangleCount(), gridTriangles);
        for (std::size_t t = gridTriangles; t < mesh.TriangleCount(); ++t)
        {
            const Vector3 a = mesh.vertices[mesh.indices[t * 3]].position;
            const Vector3 b = mesh.vertices[mesh.indices[t * 3 + 1]].position;
            const Vector3 c = mesh.vertices[mesh.indices[t * 3 + 2]].position;
            const Vector3 out = (a + b + c) / 3.f - Vector3(32.f, 0.f, 32.f);
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), Vector3(out.x, 0.f, out.z)), 0.f) << "triangle " << t;
        }
    }
    m.SetAllHeights(std::vector<float>(33 * 33, 0.25f));
    for (int step : {1, 8})
    {
        const Bounds b = TerrainChunks::BuildMesh(m, 0, 0, 32, 32, step).GetBounds();
        EXPECT_NEAR(b.Min().y, 5.f, 0.2f) << step;
    }
}

class TerrainTest : public ::testing::Test
{
protected:
    TerrainTest() { RegisterRenderComponents(); }
    TestWorld world;
};

TEST_F(TerrainTest, SamplesHeightInWorldSpaceFromItsCorner)
{
    GameObject* go = world.Build(R"({"name": "Ground", "position": [-50, 3, -50], "components": [
        {"type": "Terrain", "m_Size": [100, 20, 100], "m_HeightmapResolution": 33}]})");
    ASSERT_TRUE(go);
    auto* t = go->GetComponent<Terrain>();
    std::vector<float> h(33 * 33, 0.5f);
    t->Maps().SetAllHeights(h);
    EXPECT_FLOAT_EQ(t->SampleHeight({0, 100, 0}), 13.f);
    EXPECT_TRUE(t->Contains({49, 0, -49}));
    EXPECT_FALSE(t->Contains({51, 0, 0}));
    EXPECT_EQ(Terrain::Active(), t);
}

TEST_F(TerrainTest, BadFieldsAreReported)
{
    EXPECT_EQ(world.Build(R"({"name": "T", "components": [{"type": "Terrain", "m_HeightmapResolution": 100}]})"),
              nullptr);
    EXPECT_EQ(world.Build(R"({"name": "T", "components": [{"type": "Terrain",
        "m_TreePrototypes": [{"mesh": "Palm"}]}]})"),
              nullptr);
    EXPECT_EQ(world.Build(R"({"name": "T", "components": [{"type": "Terrain",
        "m_Layers": [{"name": "Grass", "colour": "#00FF00"}]}]})"),
              nullptr);
}

ViewData LookingNorthFrom(const Vector3& eye, float far = 1000.f)
{
    ViewData v;
    v.position = eye;
    v.view = glm::inverse(Math::TRS(eye, Math::Identity(), Vector3(1.f)));
    v.projection = glm::perspectiveLH_NO(60.f * Math::Deg2Rad, 16.f / 9.f, 0.3f, far);
    v.viewProjection = v.projection * v.view;
    v.farPlane = far;
    v.frustum = Frustum(v.viewProjection);
    return v;
}

TEST_F(TerrainTest, DrawsTreesOnlyWithinTheirDistanceAndWhenSwitchedOn)
{
    GameObject* go = world.Build(R"({"name": "Ground", "components": [
        {"type": "Terrain", "m_Size": [1000, 20, 1000], "m_HeightmapResolution": 33, "m_TreeDistance": 100,
         "m_TreeLodDistance": 40, "m_TreePrototypes": [{"mesh": "Tree0"}]}]})");
    auto* t = go->GetComponent<Terrain>();
    // Trees straight ahead of a camera at (500, 5, 0): 20 m, 60 m and 300 m away.
    std::vector<TreeInstance> trees(3);
    trees[0].position = {0.5f, 0.f, 0.02f};
    trees[1].position = {0.5f, 0.f, 0.06f};
    trees[2].position = {0.5f, 0.f, 0.3f};
    t->Maps().SetTreeInstances(trees);
    FrameData frame;
    BatchCollector out(frame);
    t->CollectDraws(LookingNorthFrom({500, 5, 0}), 1.f, out);
    out.Finish();
    EXPECT_EQ(t->LastTreeCount(), 2u);
    std::size_t nearTrees = 0, farTrees = 0;
    for (const DrawBatch& b : frame.batches)
    {
        if (b.mesh == MeshLibrary::Get("Tree0"))
            nearTrees += b.instances.size();
        if (b.mesh == MeshLibrary::FarVersion("Tree0"))
            farTrees += b.instances.size();
    }
    EXPECT_EQ(nearTrees, 1u);
    EXPECT_EQ(farTrees, 1u);

    t->m_DrawTreesAndFoliage = false;
    out.Reset();
    t->CollectDraws(LookingNorthFrom({500, 5, 0}), 1.f, out);
    EXPECT_EQ(t->LastTreeCount(), 0u);
}

// A tree beside or behind the view is not sent to be drawn, even when its cell is in view.
TEST_F(TerrainTest, TreesOutsideTheViewAreLeftOut)
{
    GameObject* go = world.Build(R"({"name": "Ground", "components": [
        {"type": "Terrain", "m_Size": [1000, 20, 1000], "m_HeightmapResolution": 33, "m_TreeDistance": 100,
         "m_TreePrototypes": [{"mesh": "Tree0"}]}]})");
    auto* t = go->GetComponent<Terrain>();
    // The camera at (460, 5, 460) looks north: one tree 30 m ahead, one 20 m behind, one 30 m to the side,
    // all three in the cell of 62.5 m (437.5 to 500 both ways) that holds the camera.
    std::vector<TreeInstance> trees(3);
    trees[0].position = {0.46f, 0.f, 0.49f};
    trees[1].position = {0.46f, 0.f, 0.44f};
    trees[2].position = {0.49f, 0.f, 0.46f};
    t->Maps().SetTreeInstances(trees);
    FrameData frame;
    BatchCollector out(frame);
    t->CollectDraws(LookingNorthFrom({460, 5, 460}), 1.f, out);
    EXPECT_EQ(t->LastTreeCount(), 1u);
}

// Grass is drawn within its distance and only where the view can see it: no plant behind the camera or beside
// the view is sent to be drawn, and those in front all are.
TEST_F(TerrainTest, GrassIsDrawnOnlyWhereTheViewSeesIt)
{
    GameObject* go = world.Build(R"({"name": "Ground", "components": [
        {"type": "Terrain", "m_Size": [100, 20, 100], "m_HeightmapResolution": 33, "m_DetailResolution": 64,
         "m_DetailDistance": 30, "m_DetailPrototypes": [{"mesh": "GrassTuft"}]}]})");
    auto* t = go->GetComponent<Terrain>();
    t->Maps().SetDetailLayer(0, 0, 64, 64, 0, std::vector<int>(64 * 64, 1));
    const ViewData view = LookingNorthFrom({50, 1, 50});
    FrameData frame;
    BatchCollector out(frame);
    t->CollectDraws(view, 1.f, out);
    out.Finish();
    std::size_t drawn = 0;
    for (const DrawBatch& b : frame.batches)
        if (b.pass == RenderPass::Grass)
            for (const InstanceData& plant : b.instances)
            {
                const Vector3 at(plant.model[3]);
                EXPECT_LE(glm::length(at - view.position), 30.f);
                EXPECT_TRUE(view.frustum.Intersects({at, Vector3(1.f)})) << at.x << " " << at.z;
                ++drawn;
            }
    // One plant a cell of 1.5625 m; the view is 60 degrees high and 16:9, so about 91.5 degrees wide.
    const double across = 2.0 * std::atan(std::tan(30.0 * Math::Deg2Rad) * 16.0 / 9.0) * Math::Rad2Deg;
    const double inView = Math::Pi * 30.0 * 30.0 / (1.5625 * 1.5625) * (across / 360.0);
    EXPECT_GT(static_cast<double>(drawn), inView * 0.8);
    EXPECT_LT(static_cast<double>(drawn), inView * 1.2);
}

// The model matrices drawn for the view, sorted, so that two grids can be compared whatever their order.
std::vector<std::vector<float>> DrawnTrees(Terrain& t, const ViewData& view)
{
    FrameData frame;
    BatchCollector out(frame);
    t.CollectDraws(view, 1.f, out);
    out.Finish();
    std::vector<std::vector<float>> drawn;
    for (const DrawBatch& b : frame.batches)
        for (const InstanceData& i : b.instances)
        {
            const float* m = &i.model[0][0];
            drawn.emplace_back(m, m + 16);
        }
    std::sort(drawn.begin(), drawn.end());
    return drawn;
}

TEST_F(TerrainTest, TreesSetOneAtATimeAreDrawnAsAFreshGridWouldDrawThem)
{
    const std::string json = R"({"name": "Ground", "components": [
        {"type": "Terrain", "m_Size": [400, 20, 400], "m_HeightmapResolution": 33, "m_TreeDistance": 500,
         "m_TreeLodDistance": 1000, "m_TreePrototypes": [{"mesh": "Tree0"}, {"mesh": "Pine0"}]}]})";
    Terrain* edited = world.Build(json)->GetComponent<Terrain>();
    std::vector<TreeInstance> trees(300);
    for (std::size_t i = 0; i < trees.size(); ++i)
    {
        trees[i].position = {0.1f + 0.8f * static_cast<float>(i % 20) / 20.f, 0.f,
                             0.2f + 0.7f * static_cast<float>(i / 20) / 15.f};
        trees[i].prototypeIndex = static_cast<int>(i % 2);
        trees[i].rotation = 0.1f * static_cast<float>(i);
    }
    edited->Maps().SetTreeInstances(trees);
    const ViewData view = LookingNorthFrom({200, 5, 0});
    const std::size_t all = DrawnTrees(*edited, view).size();
    ASSERT_GT(all, 200u);
    // Felled trees vanish, one is moved, and so many edits follow that the oldest leave the log.
    for (int round = 0; round < 3; ++round)
    {
        for (std::size_t i = static_cast<std::size_t>(round); i < trees.size(); i += 7)
        {
            trees[i].widthScale = trees[i].heightScale = 0.f;
            edited->Maps().SetTreeInstance(static_cast<int>(i), trees[i]);
        }
        trees[150].position.x = 0.95f;
        trees[150].widthScale = trees[150].heightScale = 1.5f;
        edited->Maps().SetTreeInstance(150, trees[150]);
        Terrain* fresh = world.Build(json)->GetComponent<Terrain>();
        fresh->Maps().SetTreeInstances(trees);
        EXPECT_EQ(DrawnTrees(*edited, view), DrawnTrees(*fresh, view)) << "round " << round;
    }
}

TEST_F(TerrainTest, NearChunksGetMoreDetailAndFrontChunksDrawFirst)
{
    GameObject* go = world.Build(R"({"name": "Ground", "components": [
        {"type": "Terrain", "m_Size": [2048, 20, 2048], "m_HeightmapResolution": 257, "m_LodDistance": 100}]})");
    auto* t = go->GetComponent<Terrain>();
    FrameData frame;
    BatchCollector out(frame);
    t->CollectDraws(LookingNorthFrom({1024, 5, 0}), 1.f, out);
    out.Finish();
    ASSERT_GT(frame.batches.size(), 4u);
    EXPECT_GT(frame.batches.front().mesh->TriangleCount(), frame.batches.back().mesh->TriangleCount());
    for (std::size_t i = 1; i < frame.batches.size(); ++i)
        EXPECT_LE(frame.batches[i - 1].distance, frame.batches[i].distance);
}

} // namespace
} // namespace vh::test
