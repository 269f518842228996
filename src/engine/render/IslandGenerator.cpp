/*
 * Builds an island from one seed and writes it to the Terrain on the same object: heights, texture
 * weights, trees, scattered objects and detail plants, in that order, because the later steps read
 * back the heights and weights set by earlier ones. A TerrainCollider on the object gets the same
 * heights, and the water object is moved to sea level at the end. Configure reads and checks the
 * settings, and Awake starts the work unless it has been done. The noise fields and random
 * generators all take their seeds from the one effective seed.
 */
#include "engine/render/IslandGenerator.h"

#include "engine/core/Config.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Noise.h"
#include "engine/render/Terrain.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace vh::engine
{

namespace
{
// Shared by all generators in the process. It is read when Generate runs, so an override set later
// doesn't alter an island already made.
std::optional<std::uint64_t>& SeedOverride()
{
    static std::optional<std::uint64_t> seed;
    return seed;
}

// Eases from 0 at edge0 to 1 at edge1. The edges may be given in falling order, as most callers
// here do, which turns the curve round: with edges 1.05 and 0.78, an x of 0.78 or less gives 1 and
// an x of 1.05 or more gives 0. Equal edges would divide by zero.
float SmoothStep(float edge0, float edge1, float x)
{
    const float t = Math::Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.f - 2.f * t);
}

// Keeps scattered things apart: points with a radius, hashed into square cells.
class SpacingGrid
{
public:
    static constexpr float kCell = 8.f;

    // Two points must be as far apart as the larger of their radii, not the sum: radii 2 and 6
    // need a distance of 6. A distance exactly equal to that is accepted.
    bool Free(const Vector2& p, float radius) const
    {
        // The search must reach any stored point that could object, including one with a much
        // larger radius than this one. With a radius of 6 and a largest stored radius of 10 it
        // covers ceil(16 / 8) = 2 cells each way.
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
                    if (glm::dot(p - q, p - q) < need * need)
                        return false;
                }
            }
        return true;
    }
    void Add(const Vector2& p, float radius)
    {
        m_Cells[Key(static_cast<int>(std::floor(p.x / kCell)), static_cast<int>(std::floor(p.y / kCell)))].push_back(
            {p, radius});
        // Free sizes its search by this, so it has to grow with the points; otherwise a distant
        // point with a large radius would be missed.
        m_MaxRadius = std::max(m_MaxRadius, radius);
    }

private:
    static std::int64_t Key(int x, int z)
    {
        // x fills the upper 32 bits and z the lower. The unsigned cast keeps a negative z from
        // spreading its sign bits over x.
        return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
    }
    std::unordered_map<std::int64_t, std::vector<std::pair<Vector2, float>>> m_Cells;
    float m_MaxRadius = 0.f;
};

// Reads only the keys that suit the kind of rule. A tree key in an object rule, or the reverse,
// stays unread and Configure then reports it as unknown.
void ReadRule(const Config& e, ScatterRule& r, bool objects)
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

// One factor scales all three channels, so the brightness varies while the hue holds until a
// channel clamps. With amount 0.2 a random value of 0.75 gives 1.1. A number is drawn even when
// the amount is 0.
Color Jitter(const Color& c, float amount, SplitMix& rng)
{
    const float f = 1.f + amount * (rng.Value() * 2.f - 1.f);
    return {Math::Clamp01(c.r * f), Math::Clamp01(c.g * f), Math::Clamp01(c.b * f), c.a};
}
} // namespace

void IslandGenerator::Configure(const Config& c)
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
    if (m_IslandRadius <= 0.f || m_IslandRadius > 0.5f)
        c.Fail("m_IslandRadius", "must be more than 0 and at most 0.5");
    if (m_NoiseScale <= 0.f)
        c.Fail("m_NoiseScale", "must be more than 0");

    auto rules = [&](std::string_view field, auto& out, auto&& readOne) {
        const nlohmann::json* raw = c.Raw(field);
        // A field that isn't given leaves the current rules in place, while a given list replaces
        // them all.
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
            Config e = c.Element((*raw)[i], std::string(field) + "[" + std::to_string(i) + "]");
            readOne(e, out.emplace_back());
            // Keys that no Read asked for are reported, so a misspelt setting doesn't pass
            // unnoticed.
            for (const std::string& f : e.UnreadFields())
                c.Fail(field, "rule " + std::to_string(i) + ": unknown key \"" + f + "\"");
        }
    };
    rules("m_Trees", m_Trees, [](const Config& e, ScatterRule& r) { ReadRule(e, r, false); });
    rules("m_Objects", m_Objects, [&](const Config& e, ScatterRule& r) {
        ReadRule(e, r, true);
        // Templates and meshes are checked here; prototype and layer indices wait until Generate,
        // where the terrain's own lists are at hand.
        if (r.templateName.empty() || !ContentLoader::TemplateExists(r.templateName))
            c.Fail("m_Objects", "no template \"" + r.templateName + "\"");
        for (const std::string& m : r.meshes)
            if (!MeshLibrary::Exists(m))
                c.Fail("m_Objects", "no mesh named \"" + m + "\"");
    });
    rules("m_Details", m_Details, [](const Config& e, DetailRule& r) {
        e.Read("layer", r.layer);
        e.Read("alphaLayer", r.alphaLayer);
        e.Read("density", r.density);
        e.Read("threshold", r.threshold);
        e.Read("maxSlope", r.maxSlope);
    });
    for (const ScatterRule& r : m_Trees)
        if (r.count < 0 || r.spacing < 0.f || r.minScale <= 0.f || r.maxScale < r.minScale)
            c.Fail("m_Trees", "a rule needs count ≥ 0, spacing ≥ 0 and 0 < minScale ≤ maxScale");
    for (const ScatterRule& r : m_Objects)
        if (r.count < 0 || r.spacing < 0.f || r.minScale <= 0.f || r.maxScale < r.minScale)
            c.Fail("m_Objects", "a rule needs count ≥ 0, spacing ≥ 0 and 0 < minScale ≤ maxScale");
}

void IslandGenerator::SetSeedOverride(std::optional<std::uint64_t> seed) { SeedOverride() = seed; }

std::uint64_t IslandGenerator::EffectiveSeed() const
{
    // An override of 0 still counts as set, because the optional tells it apart from none.
    return SeedOverride().value_or(static_cast<std::uint64_t>(m_Seed));
}

// Terrain heights count from this object's position: at y 10 with a sea level of 20, the water
// stands at 30.
float IslandGenerator::SeaLevelWorld() const { return GetTransform().Position().y + m_SeaLevel; }

void IslandGenerator::Awake()
{
    if (!m_Generated)
        Generate();
}

// Doesn't test m_Generated itself. Another call replaces the maps and trees, but adds new objects
// next to those already placed.
void IslandGenerator::Generate()
{
    // Set before the Terrain check, so Awake doesn't retry after a failure.
    m_Generated = true;
    Terrain* terrain = GetGameObject().GetComponent<Terrain>();
    if (!terrain)
    {
        Log::Error("IslandGenerator on '" + GetGameObject().Path() + "' needs a Terrain on the same object");
        return;
    }
    TerrainMaps& data = terrain->Maps();
    const std::uint64_t seed = EffectiveSeed();
    // Neighbouring seeds give four separate noise fields, so hills, ridges, coast and patches
    // don't share one pattern.
    const Noise hills(seed), ridges(seed + 1), coast(seed + 2), patches(seed + 3);
    const Vector3 size = data.Size();
    const Vector2 centre(size.x * 0.5f, size.z * 0.5f);
    const float radius = std::min(size.x, size.z) * m_IslandRadius;

    // Heights, in metres above the terrain's base.
    auto heightAt = [&](float x, float z) {
        const Vector2 p(x, z);
        // Distance as a share of the island's radius: 0 at the centre, 1 on the nominal coast. The
        // noise added next pushes the coast in and out.
        float d = glm::length(p - centre) / radius;
        d += m_CoastNoise * coast.Fractal(x / (m_NoiseScale * 0.7f), z / (m_NoiseScale * 0.7f), 4);
        // Full land up to 0.78, open sea from 1.05, and a blend between them.
        const float land = SmoothStep(1.05f, 0.78f, d);
        const float rolling = hills.Fractal(x / m_NoiseScale, z / m_NoiseScale, 5) * 0.5f + 0.5f;
        const float ridge = ridges.Ridged(x / (m_NoiseScale * 1.7f), z / (m_NoiseScale * 1.7f), 4);
        const float inland = SmoothStep(0.85f, 0.3f, d);
        // Hills fade out towards the coast and mountains fade out further inland. Cubing the ridge
        // noise keeps only the crests high: 0.5 falls to 0.125.
        const float above = m_BeachHeight * 0.6f + rolling * m_HillHeight * SmoothStep(0.95f, 0.55f, d) +
                            ridge * ridge * ridge * m_MountainHeight * inland;
        // Blends from the sea floor to the land height. With a sea depth of 20 and 3 above the
        // sea, land 0.5 gives 10 below plus 1.5, so 8.5 under sea level; the shoreline falls near
        // land 0.87.
        return m_SeaLevel - m_SeaDepth * (1.f - land) + land * above;
    };
    const int res = data.HeightmapResolution();
    std::vector<float> heights(static_cast<std::size_t>(res) * res);
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x)
        {
            // Dividing by res - 1 puts the first and last samples exactly on the terrain's edges,
            // so the resolution must be at least 2.
            const float wx = size.x * x / (res - 1), wz = size.z * z / (res - 1);
            // The height map stores shares of the terrain's height, not metres.
            heights[static_cast<std::size_t>(z) * res + x] = heightAt(wx, wz) / size.y;
        }
    data.SetAllHeights(heights);
    // The collision grid (when the object has one) gets the same heights, so what is walked on is what is seen.
    if (auto* collider = GetGameObject().GetComponent<TerrainCollider>())
    {
        auto grid = std::make_shared<TerrainData>();
        grid->resolution = res;
        grid->size = size;
        // Hands the array over instead of copying it, so this must stay after SetAllHeights and
        // nothing below may read heights.
        grid->heights = std::move(heights);
        grid->revision = 1;
        collider->SetTerrainData(std::move(grid));
    }

    // Texture layers from height above the sea, slope and a forest-floor noise.
    const int layers = data.AlphamapLayers();
    auto usable = [&](int layer) { return layer >= 0 && layer < layers; };
    const int ares = data.AlphamapResolution();
    std::vector<float> alpha(static_cast<std::size_t>(ares) * ares * layers, 0.f);
    for (int y = 0; y < ares; ++y)
        for (int x = 0; x < ares; ++x)
        {
            // Samples at the middle of each cell, unlike the heights, which sit on the grid's
            // corners.
            const float u = (x + 0.5f) / ares, v = (y + 0.5f) / ares;
            const float above = data.GetInterpolatedHeight(u, v) - m_SeaLevel;
            const float slope = data.GetSteepness(u, v);
            // With a beach height of 3, sand is full up to 2.5 above the sea and gone at 4.
            float sand = SmoothStep(m_BeachHeight + 1.f, m_BeachHeight - 0.5f, above);
            float rock = SmoothStep(m_RockSlope - 5.f, m_RockSlope + 5.f, slope) +
                         SmoothStep(m_HillHeight + 40.f, m_HillHeight + 80.f, above);
            // Sand claims its share first, rock is cut by the sand, and dirt by both. The sum can
            // still pass 1: sand 0.5, rock 0.25 and dirt 0.3 make 1.05, which is why grass is held
            // at 0 and the weights are normalised below.
            rock = Math::Clamp01(rock) * (1.f - sand);
            float dirt = SmoothStep(0.15f, 0.45f, patches.Fractal(u * size.x / 160.f, v * size.z / 160.f, 3));
            dirt *= (1.f - sand) * (1.f - rock) * 0.8f;
            float grass = std::max(0.f, 1.f - sand - rock - dirt);
            float* cell = &alpha[(static_cast<std::size_t>(y) * ares + x) * layers];
            float weights[4] = {grass, sand, rock, dirt};
            const int indices[4] = {m_GrassLayer, m_SandLayer, m_RockLayer, m_DirtLayer};
            float total = 0.f;
            for (int i = 0; i < 4; ++i)
                if (usable(indices[i]))
                {
                    // Adds instead of assigning, because two ground kinds may be set to the same
                    // layer.
                    cell[indices[i]] += weights[i];
                    total += weights[i];
                }
            // With no usable layer carrying weight, the first layer takes the whole cell, which
            // also avoids dividing by zero.
            if (total <= 0.f)
                cell[0] = total = 1.f;
            for (int l = 0; l < layers; ++l)
                cell[l] /= total;
        }
    data.SetAlphamaps(0, 0, ares, ares, alpha);

    // Trees and objects, rule by rule; the shared grid keeps everything apart.
    SpacingGrid grid;
    // Tries random spots until the rule's count is met, testing height and slope, then clustering,
    // then spacing. Each accepted spot is entered in the grid before the callback makes the tree
    // or object, and the callback goes on drawing from the same generator.
    auto place = [&](const ScatterRule& rule, std::uint64_t ruleSeed, auto&& accept) {
        SplitMix rng(ruleSeed);
        int placed = 0;
        // Bounds the work when few spots qualify: a count of 100 gets 3000 tries, and the rule may
        // end with fewer placed.
        const int attempts = rule.count * 30;
        for (int a = 0; a < attempts && placed < rule.count; ++a)
        {
            const float u = rng.Value(), v = rng.Value();
            const float above = data.GetInterpolatedHeight(u, v) - m_SeaLevel;
            if (above < rule.minHeight || above > rule.maxHeight || data.GetSteepness(u, v) > rule.maxSlope)
                continue;
            if (rule.clustering > 0.f)
            {
                // The offsets read another part of the noise that lays out the dirt, so clumps
                // don't simply follow the dirt patches.
                const float n = patches.Fractal(u * size.x / 220.f + 31.f, v * size.z / 220.f - 17.f, 3);
                // Clustering sets how strongly the noise decides: where it is low, 0.5 still
                // accepts half the tries and 1 accepts almost none.
                const float chance = Math::Lerp(1.f, SmoothStep(-0.05f, 0.3f, n), rule.clustering);
                if (rng.Value() > chance)
                    continue;
            }
            const Vector2 p(u * size.x, v * size.z);
            if (!grid.Free(p, rule.spacing))
                continue;
            grid.Add(p, rule.spacing);
            accept(u, v, above + m_SeaLevel, rng);
            ++placed;
        }
        return placed;
    };

    std::vector<TreeInstance> trees;
    m_TreesPlaced = 0;
    for (std::size_t i = 0; i < m_Trees.size(); ++i)
    {
        const ScatterRule& rule = m_Trees[i];
        if (rule.prototype < 0 || rule.prototype >= static_cast<int>(data.TreePrototypes().size()))
        {
            Log::Error("IslandGenerator on '" + GetGameObject().Path() + "': tree rule " + std::to_string(i) +
                       " names prototype " + std::to_string(rule.prototype) + ", which the terrain doesn't have");
            continue;
        }
        // Each rule has a generator of its own, so editing one doesn't shift the numbers drawn by
        // the others, though the shared grid may still turn down different spots.
        m_TreesPlaced += place(rule, seed * 1000003ull + i * 7919ull, [&](float u, float v, float h, SplitMix& rng) {
            TreeInstance t;
            // Tree positions are shares of the terrain's size: a height of 30 on a terrain 200
            // high is stored as 0.15.
            t.position = {u, h / size.y, v};
            t.prototypeIndex = rule.prototype;
            const float s = rng.Range(rule.minScale, rule.maxScale);
            t.heightScale = s;
            t.widthScale = s * rng.Range(0.9f, 1.1f);
            t.rotation = rng.Range(0.f, 2.f * Math::Pi);
            t.color = Jitter(rule.color, rule.colorJitter, rng);
            trees.push_back(t);
        });
    }
    data.SetTreeInstances(std::move(trees));

    m_ObjectsPlaced = 0;
    // Only the terrain's position is added to the spots, so its rotation and scale play no part.
    const Vector3 origin = terrain->GetTransform().Position();
    for (std::size_t i = 0; i < m_Objects.size(); ++i)
    {
        const ScatterRule& rule = m_Objects[i];
        Transform* parent = GetTransform().Find(rule.parent);
        // Creates the parent on first need; later rules naming the same parent find it and share
        // it.
        if (!parent)
            parent = &GetScene().CreateObject(rule.parent, &GetTransform())->GetTransform();
        m_ObjectsPlaced +=
            place(rule, seed * 2000003ull + i * 104729ull, [&](float u, float v, float h, SplitMix& rng) {
                const Vector3 normal = data.GetInterpolatedNormal(u, v);
                Quaternion rot = Math::AngleAxis(rng.Range(0.f, 360.f), Math::Up());
                if (rule.alignToGround)
                    rot = Math::FromToRotation(Math::Up(), normal) * rot;
                const Vector3 pos = origin + Vector3(u * size.x, h - rule.sink, v * size.z);
                GameObject* copy = ContentLoader::Instantiate(GetScene(), rule.templateName, pos, rot, parent);
                if (!copy)
                    return;
                // Multiplies the template's own scale: 2 in the template and a drawn 1.5 give 3.
                copy->GetTransform().SetLocalScale(copy->GetTransform().LocalScale() *
                                                   rng.Range(rule.minScale, rule.maxScale));
                // One mesh is chosen for the whole copy, while each renderer below gets its own
                // colour jitter. An empty list keeps the template's meshes.
                const std::string* mesh = rule.meshes.empty() ? nullptr : &rule.meshes[rng.Next() % rule.meshes.size()];
                for (MeshRenderer* r : copy->GetComponentsInChildren<MeshRenderer>(true))
                {
                    if (mesh)
                        r->SetMesh(*mesh);
                    const Color c = Jitter(rule.color, rule.colorJitter, rng);
                    r->SetColor({r->m_Color.r * c.r, r->m_Color.g * c.g, r->m_Color.b * c.b, r->m_Color.a * c.a});
                }
            });
    }

    // Detail plants from the weights of their texture layer.
    const int dres = data.DetailResolution();
    for (const DetailRule& rule : m_Details)
    {
        if (rule.layer < 0 || rule.layer >= static_cast<int>(data.DetailPrototypes().size()) ||
            !usable(rule.alphaLayer))
        {
            Log::Error("IslandGenerator on '" + GetGameObject().Path() + "': detail rule for layer " +
                       std::to_string(rule.layer) + " names a layer the terrain doesn't have");
            continue;
        }
        // Starts at zero, so cells rejected below clear any plants the layer had there.
        std::vector<int> density(static_cast<std::size_t>(dres) * dres, 0);
        for (int y = 0; y < dres; ++y)
            for (int x = 0; x < dres; ++x)
            {
                const float u = (x + 0.5f) / dres, v = (y + 0.5f) / dres;
                // Finds the texture cell under this detail cell, as the two grids may differ in
                // resolution. The min keeps rounding at the far edge inside the grid.
                const int ax = std::min(static_cast<int>(u * ares), ares - 1),
                          ay = std::min(static_cast<int>(v * ares), ares - 1);
                const float w = data.GetAlpha(ax, ay, rule.alphaLayer);
                if (w < rule.threshold || data.GetSteepness(u, v) > rule.maxSlope)
                    continue;
                // Hashed from the cell's own coordinates, so its value doesn't depend on which
                // other cells were skipped.
                const float n = Noise::Hash01(seed + 77, x, y);
                // The hash varies the amount around the layer's weight: density 8, weight 0.5 and
                // hash 0.25 give 8 * 0.5 * 0.75 = 3 plants.
                density[static_cast<std::size_t>(y) * dres + x] =
                    static_cast<int>(std::lround(rule.density * w * (0.5f + n)));
            }
        data.SetDetailLayer(0, 0, dres, dres, rule.layer, density);
    }

    Log::Info("Island '" + GetGameObject().Name() + "' made from seed " + std::to_string(seed) + ": " +
              std::to_string(m_TreesPlaced) + " trees, " + std::to_string(m_ObjectsPlaced) + " objects");
    // The water is optional, and only its height changes; x and z stay where the scene put them.
    if (Transform* water = m_Water.Get())
    {
        Vector3 p = water->Position();
        p.y = SeaLevelWorld();
        water->SetPosition(p);
    }
}

} // namespace vh::engine
