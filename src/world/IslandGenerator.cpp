/*
 * Builds an island from a seed and a set of rules. Configure reads and checks the rules; Awake, or
 * an earlier caller of EnsureGenerated, then runs Generate, which hands one Build through all the
 * steps. Their order matters: heights come first because painting, scattering and details read
 * height and slope back from the terrain maps, and details also read the painted weights. Trees
 * and objects share one spacing grid, so the trees, placed first, get first claim on the ground.
 * Random streams and noises derive from the seed, which makes the result repeatable.
 */
#include "world/IslandGenerator.h"

#include "engine/core/Config.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Noise.h"
#include "engine/render/Terrain.h"
#include "world/CollisionMeshLibrary.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace vh
{

namespace
{
// One value shared by all generators, created on first use.
std::optional<std::uint64_t>& SeedOverride()
{
    static std::optional<std::uint64_t> seed;
    return seed;
}

// The edges may be given in falling order, which turns the curve round: SmoothStep(1.05, 0.78, d)
// is 0 from d = 1.05 outwards and 1 from 0.78 inwards. They must differ, since their difference is
// the divisor.
float SmoothStep(float edge0, float edge1, float x)
{
    const float t = engine::Math::Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.f - 2.f * t);
}

// Keeps scattered things apart: points with a radius, hashed into square cells.
class SpacingGrid
{
public:
    static constexpr float kCell = 8.f;

    bool Free(const engine::Vector2& p, float radius) const
    {
        // Two points need the larger of their radii between them, which is never more than radius
        // + m_MaxRadius, so this square of cells holds every point that could matter. A radius of
        // 4 with a largest of 10 gives ceil(14 / 8) = 2, so 5 × 5 cells.
        const int reach = static_cast<int>(std::ceil((radius + m_MaxRadius) / kCell));
        const int cx = static_cast<int>(std::floor(p.x / kCell)), cz = static_cast<int>(std::floor(p.y / kCell));
        for (int z = cz - reach; z <= cz + reach; ++z)
            for (int x = cx - reach; x <= cx + reach; ++x)
            {
                auto it = m_Cells.find(Key(x, z));
                if (it == m_Cells.end())
                    continue;
                for (const auto& [q, r] : it->second)
                {
                    const float need = std::max(radius, r);
                    // Squared distances save the root. Points exactly the needed distance apart
                    // are allowed.
                    if (glm::dot(p - q, p - q) < need * need)
                        return false;
                }
            }
        return true;
    }
    void Add(const engine::Vector2& p, float radius)
    {
        m_Cells[Key(static_cast<int>(std::floor(p.x / kCell)), static_cast<int>(std::floor(p.y / kCell)))].push_back(
            {p, radius});
        // Free derives its search range from this, so it must cover every point added; a smaller
        // value would let it miss widely spaced neighbours.
        m_MaxRadius = std::max(m_MaxRadius, radius);
    }

private:
    static std::int64_t Key(int x, int z)
    {
        // x fills the upper half and z the lower. The unsigned cast matters for the negative cells
        // Free looks up near the terrain's edge: a sign-extended z of -1 would flip the bits of x
        // as well.
        return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
    }
    std::unordered_map<std::int64_t, std::vector<std::pair<engine::Vector2, float>>> m_Cells;
    float m_MaxRadius = 0.f;
};

// The flag decides which keys count as known. A key of the other kind, such as "prototype" in an
// object rule, is left unread, and Configure reports it as unknown.
void ReadRule(const engine::Config& e, ScatterRule& r, bool objects)
{
    if (objects)
    {
        e.Read("template", r.templateName);
        e.Read("parent", r.parent);
        e.Read("alignToGround", r.alignToGround);
        e.Read("sink", r.sink);
        e.Read("meshes", r.meshes);
    }
    else
        e.Read("prototype", r.prototype);
    e.Read("count", r.count);
    e.Read("minHeight", r.minHeight);
    e.Read("maxHeight", r.maxHeight);
    e.Read("maxSlope", r.maxSlope);
    e.Read("spacing", r.spacing);
    e.Read("minScale", r.minScale);
    e.Read("maxScale", r.maxScale);
    e.Read("clustering", r.clustering);
    e.Read("color", r.color);
    e.Read("colorJitter", r.colorJitter);
}

engine::Color Jitter(const engine::Color& c, float amount, engine::SplitMix& rng)
{
    // One factor for all three channels: an amount of 0.1 gives 0.9 to 1.1. The clamp means a
    // white colour can only get darker. Uses one draw from rng.
    const float f = 1.f + amount * (rng.Value() * 2.f - 1.f);
    return {engine::Math::Clamp01(c.r * f), engine::Math::Clamp01(c.g * f), engine::Math::Clamp01(c.b * f), c.a};
}
} // namespace

void IslandGenerator::Configure(const engine::Config& c)
{
    c.Read("m_Seed", m_Seed);
    c.Read("m_IslandRadius", m_IslandRadius);
    c.Read("m_SeaLevel", m_SeaLevel);
    c.Read("m_SeaDepth", m_SeaDepth);
    c.Read("m_BeachHeight", m_BeachHeight);
    c.Read("m_HillHeight", m_HillHeight);
    c.Read("m_MountainHeight", m_MountainHeight);
    c.Read("m_NoiseScale", m_NoiseScale);
    c.Read("m_CoastNoise", m_CoastNoise);
    c.Read("m_RockSlope", m_RockSlope);
    c.Read("m_GrassLayer", m_GrassLayer);
    c.Read("m_SandLayer", m_SandLayer);
    c.Read("m_RockLayer", m_RockLayer);
    c.Read("m_DirtLayer", m_DirtLayer);
    c.ReadRef("m_Water", m_Water);
    // The radius is a share of the smaller side, so at 0.5 the nominal circle just touches the
    // terrain's nearer borders.
    if (m_IslandRadius <= 0.f || m_IslandRadius > 0.5f)
        c.Fail("m_IslandRadius", "must be more than 0 and at most 0.5");
    // HeightAt divides by it.
    if (m_NoiseScale <= 0.f)
        c.Fail("m_NoiseScale", "must be more than 0");

    // Reads one list of rules. A missing field leaves the list as it was, while a given one
    // replaces it whole. Each rule is read in place before the next is added, so the reference
    // handed to readOne stays valid even though the vector grows.
    auto rules = [&](std::string_view field, auto& out, auto&& readOne) {
        const nlohmann::json* raw = c.Raw(field);
        if (!raw)
            return;
        if (!raw->is_array())
        {
            c.Fail(field, "expected a list of rules");
            return;
        }
        out.clear();
        for (std::size_t i = 0; i < raw->size(); ++i)
        {
            engine::Config e = c.Element((*raw)[i], std::string(field) + "[" + std::to_string(i) + "]");
            readOne(e, out.emplace_back());
            for (const std::string& f : e.UnreadFields())
                c.Fail(field, "rule " + std::to_string(i) + ": unknown key \"" + f + "\"");
        }
    };
    if (const nlohmann::json* ponds = c.List("m_Ponds", "a list of ponds"))
    {
        // The water references resolve into these elements later: the list must not move once read.
        m_Ponds.assign(ponds->size(), PondRule());
        for (std::size_t i = 0; i < ponds->size(); ++i)
        {
            const engine::Config e = c.Element((*ponds)[i], "field 'm_Ponds', pond " + std::to_string(i));
            PondRule& pond = m_Ponds[i];
            e.ReadRequired("x", pond.x);
            e.ReadRequired("z", pond.z);
            e.Read("radius", pond.radius);
            e.Read("depth", pond.depth);
            e.Read("surfaceBelow", pond.surfaceBelow);
            e.ReadRef("water", pond.water);
            for (const std::string& f : e.UnreadFields())
                e.Fail(f, "no such field");
            // Written as a negation so that NaN fails too. DigPonds divides by a bowl width
            // derived from the radius, which therefore has to be positive.
            if (!(pond.radius > 0.f))
                e.Fail("radius", "must be more than 0");
            if (!(pond.depth > 0.f))
                e.Fail("depth", "must be more than 0");
        }
    }
    rules("m_Trees", m_Trees, [](const engine::Config& e, ScatterRule& r) { ReadRule(e, r, false); });
    rules("m_Objects", m_Objects, [&](const engine::Config& e, ScatterRule& r) {
        ReadRule(e, r, true);
        if (r.templateName.empty() || !engine::ContentLoader::TemplateExists(r.templateName))
            c.Fail("m_Objects", "no template \"" + r.templateName + "\"");
        for (const std::string& m : r.meshes)
            if (!engine::MeshLibrary::Exists(m))
                c.Fail("m_Objects", "no mesh named \"" + m + "\"");
    });
    rules("m_Details", m_Details, [](const engine::Config& e, DetailRule& r) {
        e.Read("layer", r.layer);
        e.Read("alphaLayer", r.alphaLayer);
        e.Read("density", r.density);
        e.Read("threshold", r.threshold);
        e.Read("maxSlope", r.maxSlope);
    });
    // Checked once the lists are read, so defaults take part: a rule that sets only maxScale to
    // 0.5 fails against the default minScale of 0.8. A count of 0 is allowed and places nothing.
    for (const ScatterRule& r : m_Trees)
        if (r.count < 0 || r.spacing < 0.f || r.minScale <= 0.f || r.maxScale < r.minScale)
            c.Fail("m_Trees", "a rule needs count ≥ 0, spacing ≥ 0 and 0 < minScale ≤ maxScale");
    for (const ScatterRule& r : m_Objects)
        if (r.count < 0 || r.spacing < 0.f || r.minScale <= 0.f || r.maxScale < r.minScale)
            c.Fail("m_Objects", "a rule needs count ≥ 0, spacing ≥ 0 and 0 < minScale ≤ maxScale");
}

// Takes effect when an island is generated, so it has to be set before the generators wake; an
// island already built stays as it is.
void IslandGenerator::SetSeedOverride(std::optional<std::uint64_t> seed) { SeedOverride() = seed; }

std::uint64_t IslandGenerator::EffectiveSeed() const
{
    // A negative m_Seed wraps to a large unsigned number, which is just as repeatable: -1 becomes
    // 2^64 - 1.
    return SeedOverride().value_or(static_cast<std::uint64_t>(m_Seed));
}

// m_SeaLevel counts from the terrain's base: with the object at y = 5 and a sea level of 30, the
// sea lies at world height 35.
float IslandGenerator::SeaLevelWorld() const { return GetTransform().Position().y + m_SeaLevel; }

void IslandGenerator::Awake() { EnsureGenerated(); }

void IslandGenerator::EnsureGenerated()
{
    if (!m_Generated)
        Generate();
}

// Lives for one Generate call, so each run starts with an empty grid. The maps are held by
// reference, and the steps write straight into the terrain.
struct IslandGenerator::Build
{
    // Neighbouring seeds give four different noise fields that all follow from the island's seed.
    // Members are initialised in the order they are declared, so data must stay before size, and
    // size before centre and radius. A terrain of 1000 × 800 m with a share of 0.4 gets its centre
    // at (500, 400) and a radius of 320 m.
    Build(engine::Terrain& onTerrain, std::uint64_t islandSeed, float islandRadius)
        : terrain(onTerrain), data(onTerrain.Maps()), seed(islandSeed), hills(islandSeed), ridges(islandSeed + 1),
          coast(islandSeed + 2), patches(islandSeed + 3), size(data.Size()), centre(size.x * 0.5f, size.z * 0.5f),
          radius(std::min(size.x, size.z) * islandRadius)
    {
    }

    // False for the negative "none" as well as for an index past the terrain's layers, so callers
    // can test both at once.
    bool Usable(int layer) const { return layer >= 0 && layer < data.AlphamapLayers(); }

    // Draws spots for the rule's copies (up to 30 tries each) and calls accept(u, v, height above the
    // terrain's base, rng) for each spot that the rule and the shared grid allow. How many were accepted.
    template <class Accept>
    int Scatter(const ScatterRule& rule, float seaLevel, std::uint64_t ruleSeed, Accept&& accept);

    engine::Terrain& terrain;
    engine::TerrainMaps& data;
    const std::uint64_t seed;
    const engine::Noise hills, ridges, coast, patches;
    const engine::Vector3 size;
    const engine::Vector2 centre;
    const float radius;
    // Keeps trees and objects apart, across all rules.
    SpacingGrid grid;
};

// Spots and the callback's own choices come from the same random stream. Adding, removing or
// reordering a draw, here or in a callback, therefore moves every later spot of that rule for the
// same seed.
template <class Accept>
int IslandGenerator::Build::Scatter(const ScatterRule& rule, float seaLevel, std::uint64_t ruleSeed, Accept&& accept)
{
    engine::SplitMix rng(ruleSeed);
    int placed = 0;
    // Bounds the search when little ground suits the rule: a count of 100 gets 3000 tries, and
    // then fewer copies are placed.
    const int attempts = rule.count * 30;
    for (int a = 0; a < attempts && placed < rule.count; ++a)
    {
        // Separate declarations fix the order of the two draws, u then v; as arguments of one call
        // their order would be unspecified.
        const float u = rng.Value(), v = rng.Value();
        const float above = data.GetInterpolatedHeight(u, v) - seaLevel;
        if (above < rule.minHeight || above > rule.maxHeight || data.GetSteepness(u, v) > rule.maxSlope)
            continue;
        if (rule.clustering > 0.f)
        {
            // Every rule samples the same field at the same offsets, so clustered trees and
            // clustered objects favour the same areas.
            const float n = patches.Fractal(u * size.x / 220.f + 31.f, v * size.z / 220.f - 17.f, 3);
            // Clustering blends from "always" towards the patch value. At 0.5, a spot outside the
            // patches (noise at or below -0.05) keeps a chance of 0.5, and one well inside (0.3 or
            // more) keeps 1.
            const float chance = engine::Math::Lerp(1.f, SmoothStep(-0.05f, 0.3f, n), rule.clustering);
            if (rng.Value() > chance)
                continue;
        }
        const engine::Vector2 p(u * size.x, v * size.z);
        if (!grid.Free(p, rule.spacing))
            continue;
        // Entered with the rule's own spacing, so later rules with a smaller spacing still keep
        // this distance.
        grid.Add(p, rule.spacing);
        accept(u, v, above + seaLevel, rng);
        ++placed;
    }
    return placed;
}

void IslandGenerator::Generate()
{
    // Set before the work, so EnsureGenerated doesn't try again even when the Terrain is missing,
    // and the error isn't repeated by Awake.
    m_Generated = true;
    engine::Terrain* terrain = GetGameObject().GetComponent<engine::Terrain>();
    if (!terrain)
    {
        engine::Log::Error("IslandGenerator on '" + GetGameObject().Path() + "' needs a Terrain on the same object");
        return;
    }
    Build build(*terrain, EffectiveSeed(), m_IslandRadius);
    ShapeHeights(build);
    PaintGround(build);
    PlantTrees(build);
    PlaceObjects(build);
    GrowDetails(build);
    engine::Log::Info("Island '" + GetGameObject().Name() + "' made from seed " + std::to_string(build.seed) + ": " +
                      std::to_string(m_TreesPlaced) + " trees, " + std::to_string(m_ObjectsPlaced) + " objects");
    // Water is only moved, not shaped. FillPonds still needs the build, because it works out each
    // pond's surface from the same noises.
    LevelWater();
    FillPonds(build);
}

// Metres above the terrain's base.
float IslandGenerator::HeightAt(const Build& b, float x, float z) const
{
    const engine::Vector2 p(x, z);
    // 0 at the centre and 1 on the nominal coastline.
    float d = glm::length(p - b.centre) / b.radius;
    // Noise moves the point in or out before any other curve uses d, so beach, hills and mountains
    // all follow the ragged coast. With m_CoastNoise at 0.25, a noise value of 0.4 adds 0.1, as if
    // the point lay 40 m further out on a 400 m island.
    d += m_CoastNoise * b.coast.Fractal(x / (m_NoiseScale * 0.7f), z / (m_NoiseScale * 0.7f), 4);
    const float land = SmoothStep(1.05f, 0.78f, d);
    // Shifts noise centred on 0 to one centred on 0.5, so hills mostly add height.
    const float rolling = b.hills.Fractal(x / m_NoiseScale, z / m_NoiseScale, 5) * 0.5f + 0.5f;
    const float ridge = b.ridges.Ridged(x / (m_NoiseScale * 1.7f), z / (m_NoiseScale * 1.7f), 4);
    const float inland = SmoothStep(0.85f, 0.3f, d);
    // A low base of 0.6 beach heights everywhere, hills that fade in from d = 0.95, and mountains
    // from 0.85. Cubing the ridge leaves only its crests high: 0.5 becomes 0.125, or 13.75 m of a
    // 110 m mountain.
    const float above = m_BeachHeight * 0.6f + rolling * m_HillHeight * SmoothStep(0.95f, 0.55f, d) +
                        ridge * ridge * ridge * m_MountainHeight * inland;
    // land blends sea floor into island. With the defaults, 0 gives 30 - 24 = 6 m, and 1 gives at
    // least 31.2 m, of which 1.2 m is the beach base.
    return m_SeaLevel - m_SeaDepth * (1.f - land) + land * above;
}

void IslandGenerator::ShapeHeights(Build& b) const
{
    const int res = b.data.HeightmapResolution();
    std::vector<float> heights(static_cast<std::size_t>(res) * res);
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x)
        {
            // The first and last samples lie exactly on the terrain's edges, hence res - 1: 501
            // samples over 1000 m are 2 m apart.
            const float wx = b.size.x * x / (res - 1), wz = b.size.z * z / (res - 1);
            // The maps store heights as a share of size.y, row by row along z.
            heights[static_cast<std::size_t>(z) * res + x] = HeightAt(b, wx, wz) / b.size.y;
        }
    // Dug into the buffer before it goes anywhere, so the visible ground and the collision grid
    // both have the ponds.
    DigPonds(b, heights);
    b.data.SetAllHeights(heights);
    // The collision grid (when the object has one) gets the same heights, so what is walked on is what is
    // seen.
    if (auto* collider = GetGameObject().GetComponent<engine::TerrainCollider>())
    {
        auto grid = std::make_shared<engine::TerrainData>();
        grid->resolution = res;
        grid->size = b.size;
        // The buffer is given away here, so it has to be copied to the terrain maps before this
        // point.
        grid->heights = std::move(heights);
        grid->revision = 1;
        collider->SetTerrainData(std::move(grid));
    }
}

// Texture layers from height above the sea, slope and a forest-floor noise.
void IslandGenerator::PaintGround(Build& b) const
{
    engine::TerrainMaps& data = b.data;
    const int layers = data.AlphamapLayers();
    const int ares = data.AlphamapResolution();
    std::vector<float> alpha(static_cast<std::size_t>(ares) * ares * layers, 0.f);
    for (int y = 0; y < ares; ++y)
        for (int x = 0; x < ares; ++x)
        {
            const float u = (x + 0.5f) / ares, v = (y + 0.5f) / ares;
            const float above = data.GetInterpolatedHeight(u, v) - m_SeaLevel;
            const float slope = data.GetSteepness(u, v);
            // With a beach height of 2, ground is all sand up to 1.5 m above the sea, the sea
            // floor included, and free of sand from 3 m.
            float sand = SmoothStep(m_BeachHeight + 1.f, m_BeachHeight - 0.5f, above);
            // Rock comes from slope or from height alone. With the defaults it fades in between 29
            // and 39 degrees, and between 100 and 140 m above the sea even on flat ground.
            float rock = SmoothStep(m_RockSlope - 5.f, m_RockSlope + 5.f, slope) +
                         SmoothStep(m_HillHeight + 40.f, m_HillHeight + 80.f, above);
            rock = engine::Math::Clamp01(rock) * (1.f - sand);
            float dirt = SmoothStep(0.15f, 0.45f, b.patches.Fractal(u * b.size.x / 160.f, v * b.size.z / 160.f, 3));
            dirt *= (1.f - sand) * (1.f - rock) * 0.8f;
            // The other three can exceed 1 together: sand 0.5, rock 0.5 and dirt 0.5 × 0.5 × 0.8 =
            // 0.2 make 1.2. Grass is then held at 0, and the division by total below brings the
            // sum back to 1.
            float grass = std::max(0.f, 1.f - sand - rock - dirt);
            // All layers of a cell lie side by side: with 4 layers and 512 cells a row, cell (3,
            // 2) starts at (2 × 512 + 3) × 4 = 4108.
            float* cell = &alpha[(static_cast<std::size_t>(y) * ares + x) * layers];
            float weights[4] = {grass, sand, rock, dirt};
            const int indices[4] = {m_GrassLayer, m_SandLayer, m_RockLayer, m_DirtLayer};
            float total = 0.f;
            for (int i = 0; i < 4; ++i)
                if (b.Usable(indices[i]))
                {
                    // Added rather than assigned, because two of the indices may name the same
                    // layer. Weights of unusable layers are dropped and the rest scaled up to fill
                    // their share.
                    cell[indices[i]] += weights[i];
                    total += weights[i];
                }
            // Happens when the cell's whole weight belongs to unusable layers, such as pure sand
            // without a sand layer. Layer 0 takes the cell, and the division below stays defined.
            if (total <= 0.f)
                cell[0] = total = 1.f;
            for (int l = 0; l < layers; ++l)
                cell[l] /= total;
        }
    data.SetAlphamaps(0, 0, ares, ares, alpha);
}

void IslandGenerator::PlantTrees(Build& b)
{
    std::vector<engine::TreeInstance> trees;
    m_TreesPlaced = 0;
    for (std::size_t i = 0; i < m_Trees.size(); ++i)
    {
        const ScatterRule& rule = m_Trees[i];
        if (rule.prototype < 0 || rule.prototype >= static_cast<int>(b.data.TreePrototypes().size()))
        {
            engine::Log::Error("IslandGenerator on '" + GetGameObject().Path() + "': tree rule " + std::to_string(i) +
                               " names prototype " + std::to_string(rule.prototype) +
                               ", which the terrain doesn't have");
            continue;
        }
        // The seed depends on the rule's place in the list, so reordering rules changes the
        // island. PlaceObjects uses other multipliers, so that a tree rule and an object rule at
        // the same index don't draw the same spots. Unsigned overflow simply wraps.
        const std::uint64_t ruleSeed = b.seed * 1000003ull + i * 7919ull;
        m_TreesPlaced += b.Scatter(rule, m_SeaLevel, ruleSeed, [&](float u, float v, float h, engine::SplitMix& rng) {
            engine::TreeInstance t;
            // Tree positions are shares of the terrain's size on all three axes, so the height in
            // metres is divided by size.y.
            t.position = {u, h / b.size.y, v};
            t.prototypeIndex = rule.prototype;
            const float s = rng.Range(rule.minScale, rule.maxScale);
            t.heightScale = s;
            t.widthScale = s * rng.Range(0.9f, 1.1f);
            t.rotation = rng.Range(0.f, 2.f * engine::Math::Pi);
            t.color = Jitter(rule.color, rule.colorJitter, rng);
            trees.push_back(t);
        });
    }
    // Handed over once, after all rules, even when the list is empty.
    b.data.SetTreeInstances(std::move(trees));
}

void IslandGenerator::PlaceObjects(Build& b)
{
    m_ObjectsPlaced = 0;
    const engine::Vector3 origin = b.terrain.GetTransform().Position();
    for (std::size_t i = 0; i < m_Objects.size(); ++i)
    {
        const ScatterRule& rule = m_Objects[i];
        // The first rule to name a missing parent creates it, and later rules with that name find
        // it.
        engine::Transform* parent = GetTransform().Find(rule.parent);
        if (!parent)
            parent = &GetScene().CreateObject(rule.parent, &GetTransform())->GetTransform();
        const std::uint64_t ruleSeed = b.seed * 2000003ull + i * 104729ull;
        m_ObjectsPlaced += b.Scatter(rule, m_SeaLevel, ruleSeed, [&](float u, float v, float h, engine::SplitMix& rng) {
            const engine::Vector3 normal = b.data.GetInterpolatedNormal(u, v);
            engine::Quaternion rot = engine::Math::AngleAxis(rng.Range(0.f, 360.f), engine::Math::Up());
            // The spin is applied first and the tilt after it, so the copy turns about its own
            // upright axis and then leans with the ground.
            if (rule.alignToGround)
                rot = engine::Math::FromToRotation(engine::Math::Up(), normal) * rot;
            // h counts from the terrain's base, so adding the origin gives world height: 40 m with
            // a sink of 0.5 on a terrain at y = 0 stands at 39.5.
            const engine::Vector3 pos = origin + engine::Vector3(u * b.size.x, h - rule.sink, v * b.size.z);
            engine::GameObject* copy =
                engine::ContentLoader::Instantiate(GetScene(), rule.templateName, pos, rot, parent);
            if (!copy)
                return;
            // Multiplies the template's own scale: 2 with a factor of 1.1 becomes 2.2.
            copy->GetTransform().SetLocalScale(copy->GetTransform().LocalScale() *
                                               rng.Range(rule.minScale, rule.maxScale));
            // One mesh for the whole copy, so its renderers and colliders match. The draw is made
            // only when the rule lists meshes.
            const std::string* mesh = rule.meshes.empty() ? nullptr : &rule.meshes[rng.Next() % rule.meshes.size()];
            for (engine::MeshRenderer* r : copy->GetComponentsInChildren<engine::MeshRenderer>(true))
            {
                if (mesh)
                    r->SetMesh(*mesh);
                // Drawn for each renderer, so the parts of one copy can differ slightly in shade.
                const engine::Color c = Jitter(rule.color, rule.colorJitter, rng);
                r->SetColor({r->m_Color.r * c.r, r->m_Color.g * c.g, r->m_Color.b * c.b, r->m_Color.a * c.a});
            }
            // What is hit is what is seen.
            if (mesh)
                for (auto* collider : copy->GetComponentsInChildren<engine::MeshCollider>(true))
                    collider->SetMesh(CollisionMeshLibrary::Get(*mesh));
        });
    }
}

// Detail plants from the weights of their texture layer.
void IslandGenerator::GrowDetails(Build& b) const
{
    engine::TerrainMaps& data = b.data;
    const int ares = data.AlphamapResolution();
    const int dres = data.DetailResolution();
    for (const DetailRule& rule : m_Details)
    {
        // A rule that doesn't fit the terrain is logged and skipped, and the remaining rules still
        // run.
        if (rule.layer < 0 || rule.layer >= static_cast<int>(data.DetailPrototypes().size()) ||
            !b.Usable(rule.alphaLayer))
        {
            engine::Log::Error("IslandGenerator on '" + GetGameObject().Path() + "': detail rule for layer " +
                               std::to_string(rule.layer) + " names a layer the terrain doesn't have");
            continue;
        }
        std::vector<int> density(static_cast<std::size_t>(dres) * dres, 0);
        for (int y = 0; y < dres; ++y)
            for (int x = 0; x < dres; ++x)
            {
                const float u = (x + 0.5f) / dres, v = (y + 0.5f) / dres;
                // Finds the texture cell under the middle of the detail cell, as the two maps may
                // differ in resolution; the limit guards against rounding up at the far edge.
                const int ax = std::min(static_cast<int>(u * ares), ares - 1);
                const int ay = std::min(static_cast<int>(v * ares), ares - 1);
                const float w = data.GetAlpha(ax, ay, rule.alphaLayer);
                if (w < rule.threshold || data.GetSteepness(u, v) > rule.maxSlope)
                    continue;
                // Hashed from the seed and the cell rather than drawn from a stream, so the value
                // doesn't depend on which cells were skipped.
                const float n = engine::Noise::Hash01(b.seed + 77, x, y);
                // Scales the density by 0.5 to 1.5: 3 plants at weight 0.8 and n = 0.5 give 2.4,
                // rounded to 2.
                density[static_cast<std::size_t>(y) * dres + x] =
                    static_cast<int>(std::lround(rule.density * w * (0.5f + n)));
            }
        data.SetDetailLayer(0, 0, dres, dres, rule.layer, density);
    }
}

void IslandGenerator::DigPonds(const Build& b, std::vector<float>& heights) const
{
    const int res = b.data.HeightmapResolution();
    const engine::Vector3 origin = GetTransform().Position();
    // Ponds are dug in list order into the same buffer, so where two overlap, the later one works
    // on ground the earlier one has changed.
    for (const PondRule& pond : m_Ponds)
    {
        const float cx = pond.x - origin.x, cz = pond.z - origin.z;
        // HeightAt gives the ground as it was before any digging. FillPonds repeats this sum to
        // place the water, so the two must stay the same.
        const float surface = HeightAt(b, cx, cz) - pond.surfaceBelow;
        // The rim must hold between the height samples too: at least two of them wide, and as wide again to
        // fade back into the ground.
        const float cell = std::max(b.size.x, b.size.z) / static_cast<float>(res - 1);
        // Between samples the ground is their blend: the bowl's samples stop a cell's diagonal short of the
        // radius, so that at the radius (the water's edge) the ground is above the water already.
        const float bowl = std::max(pond.radius - cell * 1.5f, pond.radius * 0.4f);
        // With samples 2 m apart and a radius of 8, the bowl ends at 5 m, the full rim at 12 and
        // the fade at 16.
        const float rimEnd = pond.radius + std::max(pond.radius * 0.5f, 2.f * cell);
        const float fadeEnd = rimEnd + std::max(pond.radius * 0.5f, 2.f * cell);
        if (surface < m_SeaLevel + 0.5f)
            engine::Log::Warning("IslandGenerator: the pond at " + std::to_string(static_cast<int>(pond.x)) + ", " +
                                 std::to_string(static_cast<int>(pond.z)) + " lies at the sea on this island");
        const float reach = fadeEnd;
        // Limits the work to samples the pond can touch. The far side gets one extra because the
        // cast rounds down, and the clamps cut off a pond at the terrain's border; one wholly
        // outside leaves an empty range.
        const int x0 = std::max(0, static_cast<int>((cx - reach) / b.size.x * (res - 1)));
        const int x1 = std::min(res - 1, static_cast<int>((cx + reach) / b.size.x * (res - 1)) + 1);
        const int z0 = std::max(0, static_cast<int>((cz - reach) / b.size.z * (res - 1)));
        const int z1 = std::min(res - 1, static_cast<int>((cz + reach) / b.size.z * (res - 1)) + 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
            {
                // Here cell is the stored height, a share of size.y, not the sample spacing above.
                float& cell = heights[static_cast<std::size_t>(z) * res + x];
                float h = cell * b.size.y;
                const float wx = b.size.x * x / (res - 1), wz = b.size.z * z / (res - 1);
                const float metres = std::hypot(wx - cx, wz - cz);
                const float d = metres / bowl;
                // The bowl is a parabola: 2 m deep, it lies 2 m under the surface at the centre,
                // 1.5 m at d = 0.5 and level with it at d = 1. The minimum keeps ground that is
                // already lower. Further out, low ground is raised to 0.5 m above the water up to
                // rimEnd, then eased back to its own height by fadeEnd.
                if (d < 1.f)
                    h = std::min(h, surface - pond.depth * (1.f - d * d));
                else if (metres < fadeEnd)
                {
                    // A rim above the water (the square water's corners, at 1.41 radii, lie within it).
                    h = engine::Math::Lerp(std::max(h, surface + 0.5f), h, SmoothStep(rimEnd, fadeEnd, metres));
                }
                cell = h / b.size.y;
            }
    }
}

void IslandGenerator::FillPonds(const Build& b) const
{
    const engine::Vector3 origin = GetTransform().Position();
    // A pond without a water reference is still dug; only its water is left out.
    for (const PondRule& pond : m_Ponds)
        if (engine::Transform* water = pond.water.Get())
        {
            // The surface counts from the terrain's base, so origin.y is added back for the world
            // position.
            const float surface = HeightAt(b, pond.x - origin.x, pond.z - origin.z) - pond.surfaceBelow;
            water->SetPosition({pond.x, origin.y + surface, pond.z});
        }
}

void IslandGenerator::LevelWater() const
{
    if (engine::Transform* water = m_Water.Get())
    {
        // Only the height changes; the water keeps its place in x and z.
        engine::Vector3 p = water->Position();
        p.y = SeaLevelWorld();
        water->SetPosition(p);
    }
}

} // namespace vh
