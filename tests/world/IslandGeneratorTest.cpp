/*
 * Builds small islands from JSON and checks what the generator leaves in the terrain: heights,
 * sand at the shore, trees, objects, grass and ponds. Island() supplies the description, building
 * it runs the generator, and the tests read the finished maps through Terrain::Maps(). Randomness
 * comes from the seed in the JSON unless SetSeedOverride() replaces it. That override is static,
 * so it must be set before a build and cleared afterwards.
 */
#include "world/IslandGenerator.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Terrain.h"
#include "support/TestWorld.h"
#include "world/WorldComponents.h"

#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vh::test
{
namespace
{

using namespace engine;

// A small island: 512 m of terrain, a rule each for trees and objects (the template "Rock" from content) and
// grass on the first layer.
std::string Island(const std::string& extraGenerator = "")
{
    // The position of -256 puts the terrain's middle at the world's origin. 129 heights over 512 m
    // lie 4 m apart, and the 128 alpha cells are 4 m wide. Layers count from 0 in the order
    // listed, so Grass is 0 and Sand is 1. The extra text lands inside the generator's object
    // after "m_Details" and must therefore begin with a comma.
    return R"({"name": "Island", "position": [-256, 0, -256], "components": [
        {"type": "Terrain", "m_Size": [512, 120, 512], "m_HeightmapResolution": 129, "m_AlphamapResolution": 128,
         "m_DetailResolution": 128,
         "m_Layers": [{"name": "Grass", "color": "#40A040"}, {"name": "Sand", "color": "#E0D090"},
                      {"name": "Rock", "color": "#808080"}, {"name": "Dirt", "color": "#705030"}],
         "m_TreePrototypes": [{"mesh": "Tree0"}], "m_DetailPrototypes": [{"mesh": "GrassTuft"}]},
        {"type": "TerrainCollider"},
        {"type": "IslandGenerator", "m_Seed": 42, "m_IslandRadius": 0.38, "m_SeaLevel": 20, "m_SeaDepth": 15,
         "m_HillHeight": 30, "m_MountainHeight": 50, "m_NoiseScale": 150,
         "m_Trees": [{"prototype": 0, "count": 300, "minHeight": 3, "maxHeight": 60, "maxSlope": 25, "spacing": 5}],
         "m_Objects": [{"template": "Rock", "parent": "Rocks", "count": 80, "minHeight": 1, "maxSlope": 35,
                        "spacing": 6, "meshes": ["Rock1"], "color": "#FF0000", "colorJitter": 0}],
         "m_Details": [{"layer": 0, "alphaLayer": 0, "density": 2, "threshold": 0.5}])" +
           extraGenerator + R"(}]})";
}

class IslandGeneratorTest : public ::testing::Test
{
protected:
    IslandGeneratorTest()
    {
        RegisterRenderComponents();
        RegisterPhysicsComponents();
        RegisterWorldComponents();
    }
    // Clears the override even if a test stops at a failed ASSERT, so that later islands use their
    // own seed again.
    ~IslandGeneratorTest() override { IslandGenerator::SetSeedOverride(std::nullopt); }

    // Gives null when the content is refused, so callers assert the result before using it.
    Terrain* Make(TestWorld& w, const std::string& extra = "")
    {
        GameObject* go = w.Build(Island(extra));
        return go ? go->GetComponent<Terrain>() : nullptr;
    }

    TestWorld world;
};

TEST_F(IslandGeneratorTest, LandInTheMiddleSeaAtTheEdgesAndSandBetween)
{
    Terrain* t = Make(world);
    ASSERT_TRUE(t);
    const TerrainMaps& m = t->Maps();
    // Map coordinates run from 0 to 1 across the terrain, and heights are in metres with the sea
    // at 20.
    EXPECT_GT(m.GetInterpolatedHeight(0.5f, 0.5f), 20.f);
    for (auto [u, v] : {std::pair{0.f, 0.f}, {1.f, 0.5f}, {0.5f, 1.f}, {0.02f, 0.98f}})
        EXPECT_LT(m.GetInterpolatedHeight(u, v), 20.f) << u << ", " << v;
    // Walking out from the middle the ground passes sea level once, on a sandy shore.
    float sandAtShore = 0.f;
    // One step of 0.002 is about 1 m. The walk ends at the first height below 20.5, just above the
    // sea, so that the sample is taken on the shore.
    for (float u = 0.5f; u < 1.f; u += 0.002f)
        if (m.GetInterpolatedHeight(u, 0.5f) < 20.5f)
        {
            // Turns the coordinate into an alpha cell: 0.85 gives 108. Row 64 is the middle and
            // layer 1 is Sand. If no shore is found, the value stays 0 and the check below fails.
            sandAtShore = m.GetAlpha(static_cast<int>(u * 128), 64, 1);
            break;
        }
    EXPECT_GT(sandAtShore, 0.5f);
}

TEST_F(IslandGeneratorTest, ScattersByTheRules)
{
    Terrain* t = Make(world);
    ASSERT_TRUE(t);
    const TerrainMaps& m = t->Maps();
    const auto& trees = m.TreeInstances();
    // The rule's count of 300 is not demanded in full, since height, slope and spacing limit where
    // a tree may stand.
    EXPECT_GT(trees.size(), 200u);
    for (const TreeInstance& tree : trees)
    {
        // The rule's minHeight of 3 counts from sea level, so the 20 is taken off first.
        const float above = m.GetInterpolatedHeight(tree.position.x, tree.position.z) - 20.f;
        ASSERT_GE(above, 3.f);
        ASSERT_LE(m.GetSteepness(tree.position.x, tree.position.z), 25.f);
        // A tree's height is stored as a fraction of the terrain's 120 m: ground at 30 m gives
        // 0.25.
        ASSERT_NEAR(tree.position.y * 120.f, above + 20.f, 1e-3f);
    }
    // The first 60 trees are compared with all later ones, which keeps the number of pairs small.
    for (std::size_t i = 0; i < std::min<std::size_t>(trees.size(), 60); ++i)
        for (std::size_t j = i + 1; j < trees.size(); ++j)
        {
            // Positions are fractions of the terrain, so times 512 gives metres to hold against
            // the spacing of 5. Height is left out: the spacing is measured on the map.
            const Vector2 d =
                Vector2(trees[i].position.x - trees[j].position.x, trees[i].position.z - trees[j].position.z) * 512.f;
            ASSERT_GE(glm::length(d), 5.f - 1e-3f);
        }
    // The scene text has no such child; the generator makes it from the rule's "parent".
    GameObject* rocks = world.GetScene().Find("Island/Rocks");
    ASSERT_TRUE(rocks);
    EXPECT_GT(rocks->GetTransform().ChildCount(), 40u);
    auto* first = rocks->GetTransform().GetChild(0)->GetGameObject().GetComponent<MeshRenderer>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->m_Mesh, "Rock1");
    // The rule's colour is pure red with a jitter of 0, so green must be exactly 0.
    EXPECT_FLOAT_EQ(first->m_Color.g, 0.f);
    int grass = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            grass += m.GetDetail(x, y, 0);
    EXPECT_GT(grass, 1000);
}

TEST_F(IslandGeneratorTest, TheSameSeedMakesTheSameIslandAndTheOverrideWins)
{
    // A world of its own, so that equal islands come from the equal seed and not from shared
    // objects.
    TestWorld other;
    Terrain* a = Make(world);
    Terrain* b = Make(other);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Maps().TreeInstanceCount(), b->Maps().TreeInstanceCount());
    for (int i = 0; i < 129; i += 7)
        ASSERT_EQ(a->Maps().GetHeight(i, 64), b->Maps().GetHeight(i, 64));

    // Set after the first two islands are built, which therefore keep the seed 42 from the JSON.
    IslandGenerator::SetSeedOverride(7);
    TestWorld third;
    Terrain* c = Make(third);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetGameObject().GetComponent<IslandGenerator>()->EffectiveSeed(), 7u);
    // More than 64 of the 129 heights in the middle row must differ, so a few chance differences
    // are not enough.
    int differ = 0;
    for (int i = 0; i < 129; ++i)
        differ += a->Maps().GetHeight(i, 64) != c->Maps().GetHeight(i, 64);
    EXPECT_GT(differ, 64);
}

TEST_F(IslandGeneratorTest, HandsTheHeightsToTheCollider)
{
    Terrain* t = Make(world);
    ASSERT_TRUE(t);
    auto* collider = t->GetGameObject().GetComponent<TerrainCollider>();
    // The collider must hold the generated heights, not those from before. The second and third
    // points lie between the 4 m samples, so the interpolation is compared too.
    ASSERT_TRUE(collider && collider->GetTerrainData());
    for (const Vector3& p : {Vector3(0, 0, 0), Vector3(40.3f, 0, -12.7f), Vector3(-101.1f, 0, 77.7f)})
        EXPECT_NEAR(collider->SampleHeight(p), t->SampleHeight(p), 1e-3f) << p.x << ", " << p.z;
}

TEST_F(IslandGeneratorTest, RulesThatNameMissingThingsAreContentErrors)
{
    struct Case
    {
        const char* what;
        std::string json;
    };
    // Each case has one mistake and must stop the whole build. "cout" is misspelt on purpose: an
    // unknown key is an error and is not skipped over.
    const Case cases[] = {
        {"template", R"({"name": "I", "components": [{"type": "Terrain"}, {"type": "IslandGenerator",
            "m_Objects": [{"template": "NoSuchTemplate"}]}]})"},
        {"mesh", R"({"name": "I", "components": [{"type": "Terrain"}, {"type": "IslandGenerator",
            "m_Objects": [{"template": "Rock", "meshes": ["Cube"]}]}]})"},
        {"key", R"({"name": "I", "components": [{"type": "Terrain"}, {"type": "IslandGenerator",
            "m_Trees": [{"prototype": 0, "cout": 10}]}]})"},
        {"scale", R"({"name": "I", "components": [{"type": "Terrain"}, {"type": "IslandGenerator",
            "m_Trees": [{"prototype": 0, "minScale": 2, "maxScale": 1}]}]})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world.Build(c.json), nullptr) << c.what;
}

// Unlike the mistakes above, this one does not stop the build: the object is made, the rule plants
// nothing, and the log names the rule by its index, here 0.
TEST_F(IslandGeneratorTest, ATreeRuleForAMissingPrototypeIsSkippedWithAnError)
{
    GameObject* go = world.Build(R"({"name": "I", "components": [{"type": "Terrain", "m_HeightmapResolution": 33},
        {"type": "IslandGenerator", "m_Trees": [{"prototype": 3, "count": 5}]}]})");
    ASSERT_TRUE(go);
    EXPECT_EQ(go->GetComponent<Terrain>()->Maps().TreeInstanceCount(), 0);
    EXPECT_LOGGED(world.Log(),
                  "IslandGenerator on '/I': tree rule 0 names prototype 3, which the terrain doesn't have");
}

} // namespace
} // namespace vh::test

namespace vh::test
{
namespace
{

// A pond dug into the small island's middle: whatever the seed, its water object stands at the surface, the
// bowl lies below it and the ground all round stays above it, so the water shows nowhere outside the bowl.
TEST(IslandPonds, APondIsDugAroundItsWaterWhateverTheSeed)
{
    // These tests don't use the fixture, so they register the types and clear the override
    // themselves.
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterWorldComponents();
    for (std::uint64_t seed : {1u, 42u, 20240611u})
    {
        IslandGenerator::SetSeedOverride(seed);
        TestWorld world;
        // Built before the island, whose pond rule refers to it by path. It starts at height 0, so
        // the height read below is the one the generator gave it.
        ASSERT_TRUE(world.Build(R"({"name": "Pond", "position": [0, 0, 0]})"));
        engine::GameObject* island = world.Build(Island(R"(, "m_Ponds": [{"x": 10, "z": -15, "radius": 12, "depth": 2,
            "water": "/Pond"}])"));
        ASSERT_TRUE(island) << seed;
        const Terrain* t = island->GetComponent<Terrain>();
        const float surface = world.GetScene().Find("Pond")->GetTransform().Position().y;
        EXPECT_GT(surface, 21.f) << seed << ": above the sea";
        // The small island's height samples are 4 m apart: the bowl is as deep and round as they allow.
        EXPECT_LT(t->SampleHeight({10.f, 0.f, -15.f}), surface - 1.f) << seed << ": the bottom";
        // 24 directions at three distances, from the rim at 12 m to 2 m beyond it. At 0 degrees
        // and 12 m the point is (22, -15).
        for (float angle = 0.f; angle < 360.f; angle += 15.f)
        {
            const float a = angle * Math::Deg2Rad;
            for (float r : {12.f, 13.f, 14.f})
            {
                const Vector3 p(10.f + std::cos(a) * r, 0.f, -15.f + std::sin(a) * r);
                EXPECT_GT(t->SampleHeight(p), surface) << seed << " at " << angle << " deg, " << r << " m";
            }
        }
        IslandGenerator::SetSeedOverride(std::nullopt);
    }
}

// A pond without x, one with a radius of 0 and one with an unknown key must each make the whole
// island fail to build.
TEST(IslandPonds, APondsFieldsAreChecked)
{
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterWorldComponents();
    for (const char* pond : {R"({"z": 1})", R"({"x": 1, "z": 1, "radius": 0})", R"({"x": 1, "z": 1, "deep": 2})"})
    {
        TestWorld world;
        EXPECT_FALSE(world.Build(Island(std::string(R"(, "m_Ponds": [)") + pond + "]"))) << pond;
    }
}

} // namespace
} // namespace vh::test
