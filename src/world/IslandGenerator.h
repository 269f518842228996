#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vh::engine
{
class Terrain;
class Transform;
} // namespace vh::engine

namespace vh
{

// Where a kind of tree or object may stand on the generated island. Heights are metres above the sea.
struct ScatterRule
{
    // Tree rules: the terrain's tree prototype. Object rules: the template to copy.
    int prototype = 0;
    std::string templateName;
    // Object rules: the child of the generator's object the copies go under.
    std::string parent = "Objects";
    int count = 100;
    float minHeight = 1.f;
    float maxHeight = 1000.f;
    // Degrees from flat.
    float maxSlope = 30.f;
    // No two scattered things closer than this many metres (the larger of the two spacings counts).
    float spacing = 4.f;
    float minScale = 0.8f;
    float maxScale = 1.2f;
    // 0 = spread evenly, 1 = only in the patches of a large-scale noise (forests, rock fields).
    float clustering = 0.f;
    engine::Color color = engine::Color::White();
    // Each copy's colour is darkened or lightened by up to this share.
    float colorJitter = 0.1f;
    // Object rules: tilt the copy to the ground's slope.
    bool alignToGround = false;
    // Object rules: metres pushed into the ground.
    float sink = 0.f;
    // Object rules: each copy's renderers and mesh colliders get one of these meshes (empty: the
    // template's own).
    std::vector<std::string> meshes;
};

// Grass and other detail plants, given by a terrain texture layer.
struct DetailRule
{
    int layer = 0;
    // The terrain texture layer whose weight grows this detail.
    int alphaLayer = 0;
    // Plants per detail cell where the weight is 1.
    int density = 3;
    // Below this weight nothing grows.
    float threshold = 0.5f;
    float maxSlope = 30.f;
};

// A pond dug into the island: a bowl of `radius` and `depth` (metres) around the world point x, z (the bowl's
// samples keep a cell and a half inside the radius, so ponds want a radius of several cells), its water
// `surfaceBelow` under the ground at the centre and a rim a little above the water all round (half a radius
// or two height samples wide, whichever is more), so the water never shows outside the bowl on a slope. The
// water's transform (the pond's object) is put at the surface.
struct PondRule
{
    float x = 0.f;
    float z = 0.f;
    float radius = 8.f;
    float depth = 2.f;
    float surfaceBelow = 0.3f;
    engine::Ref<engine::Transform> water;
};

// Turns the Terrain on the same object into an island: rolling hills and a ridge of mountains inside a
// noisy coastline, sand on the shores, rock on steep slopes, dirt in the forests, then trees, objects and
// grass scattered by rules. Everything follows from the seed (content's m_Seed, or --seed): the same seed
// gives the same island. Runs in Awake, so the ground exists before anything starts.
class IslandGenerator : public engine::Component
{
public:
    std::int64_t m_Seed = 1;
    // Radius of the land as a share of the terrain's smaller side.
    float m_IslandRadius = 0.4f;
    // Metres above the terrain's base.
    float m_SeaLevel = 30.f;
    // Metres below the sea level of the open sea floor.
    float m_SeaDepth = 24.f;
    // Metres above the sea that are beach.
    float m_BeachHeight = 2.f;
    float m_HillHeight = 60.f;
    float m_MountainHeight = 110.f;
    // Metres across a typical hill.
    float m_NoiseScale = 420.f;
    // How ragged the coastline is (0 = a circle).
    float m_CoastNoise = 0.25f;
    // Degrees: steeper ground is bare rock.
    float m_RockSlope = 34.f;
    // Terrain texture layers used (negative: none).
    int m_GrassLayer = 0;
    int m_SandLayer = 1;
    int m_RockLayer = 2;
    int m_DirtLayer = 3;
    // Moved to sea level when the island is made.
    engine::Ref<engine::Transform> m_Water;
    std::vector<ScatterRule> m_Trees;
    std::vector<ScatterRule> m_Objects;
    std::vector<DetailRule> m_Details;
    std::vector<PondRule> m_Ponds;

    void Configure(const engine::Config& config) override;
    void Awake() override;

    // Replaces every island's m_Seed for this run (the command line's --seed); nullopt restores them.
    static void SetSeedOverride(std::optional<std::uint64_t> seed);
    std::uint64_t EffectiveSeed() const;

    // Builds the island now (Awake does it once).
    void Generate();
    // Builds it unless it has been built: what needs the island before its own Awake calls this.
    void EnsureGenerated();
    float SeaLevelWorld() const;
    // What the last Generate placed.
    int TreesPlaced() const { return m_TreesPlaced; }
    int ObjectsPlaced() const { return m_ObjectsPlaced; }

private:
    // What the steps of one Generate share: the terrain's maps, the seed's noises, the spacing grid.
    struct Build;

    // Generate's steps, in their order.
    void ShapeHeights(Build& build) const;
    void PaintGround(Build& build) const;
    void PlantTrees(Build& build);
    void PlaceObjects(Build& build);
    void GrowDetails(Build& build) const;
    void LevelWater() const;
    void DigPonds(const Build& build, std::vector<float>& heights) const;
    void FillPonds(const Build& build) const;

    float HeightAt(const Build& build, float x, float z) const;

    bool m_Generated = false;
    int m_TreesPlaced = 0;
    int m_ObjectsPlaced = 0;
};

} // namespace vh
