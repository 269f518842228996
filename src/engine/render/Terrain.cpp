/*
 * Ties a heightmap terrain to its scene object: reads the settings from config, pushes them into
 * the height, layer, detail and tree maps, answers world-space queries against those maps, and
 * gathers visible chunks, trees and plants for drawing. The maps are set up once, by Awake or by
 * the first call to Maps(), whichever comes sooner. Queries and drawing both take the object's
 * position as the terrain's corner.
 */
#include "engine/render/Terrain.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/FrameData.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/TerrainChunks.h"
#include "engine/render/TerrainDetailDrawer.h"
#include "engine/render/TerrainTreeDrawer.h"

#include <algorithm>

namespace vh::engine
{

namespace
{
// Measures per axis how far the point lies past the box's face, with negatives cut to 0, so a
// point inside gives 0. With extents of 8 and a point 11 from the centre along x alone, the
// distance is 3.
float DistanceToBox(const Bounds& b, const Vector3& p)
{
    return glm::length(glm::max(glm::abs(p - b.center) - b.extents, Vector3(0.f)));
}

// Must run after the element's fields have been read: a key still unread by then is reported
// against the parent's list, so a misspelt one doesn't go unnoticed.
void CheckAllRead(const Config& parent, const Config& element, std::string_view field)
{
    for (const std::string& f : element.UnreadFields())
        parent.Fail(field, "unknown key \"" + f + "\"");
}

// n - 1 is a power of two when it shares no bit with n - 2: 33 gives 32 & 31 = 0, while 34 gives
// 33 & 32 = 32 and fails. Without n >= 3, 2 would pass as 1 & 0.
bool IsPowerOfTwoPlusOne(int n) { return n >= 3 && ((n - 1) & (n - 2)) == 0; }
} // namespace

Terrain::Terrain() = default;
Terrain::~Terrain() = default;

void Terrain::Configure(const Config& c)
{
    c.Read("m_Size", m_Size);
    c.Read("m_HeightmapResolution", m_HeightmapResolution);
    c.Read("m_AlphamapResolution", m_AlphamapResolution);
    c.Read("m_DetailResolution", m_DetailResolution);
    c.Read("m_DrawTreesAndFoliage", m_DrawTreesAndFoliage);
    c.Read("m_TreeDistance", m_TreeDistance);
    c.Read("m_TreeLodDistance", m_TreeLodDistance);
    c.Read("m_DetailDistance", m_DetailDistance);
    c.Read("m_LodDistance", m_LodDistance);
    c.Read("m_CastShadows", m_CastShadows);
    if (m_Size.x <= 0.f || m_Size.y <= 0.f || m_Size.z <= 0.f)
        c.Fail("m_Size", "every side must be more than 0");
    if (!IsPowerOfTwoPlusOne(m_HeightmapResolution) || m_HeightmapResolution > 4097)
        c.Fail("m_HeightmapResolution", "must be a power of two plus one (33, 65, ..., 4097)");
    if (m_AlphamapResolution < 1 || m_AlphamapResolution > 4096)
        c.Fail("m_AlphamapResolution", "must be between 1 and 4096");
    if (m_DetailResolution < 1 || m_DetailResolution > 4096)
        c.Fail("m_DetailResolution", "must be between 1 and 4096");

    auto list = [&](std::string_view field, auto&& readOne) {
        const nlohmann::json* raw = c.Raw(field);
        if (!raw)
            return;
        if (!raw->is_array())
        {
            c.Fail(field, "expected a list");
            return;
        }
        for (std::size_t i = 0; i < raw->size(); ++i)
        {
            Config e = c.Element((*raw)[i], std::string(field) + "[" + std::to_string(i) + "]");
            readOne(e);
            CheckAllRead(c, e, field);
        }
    };
    // Cleared only when the field is present: a config that omits it keeps the current layers, and
    // one that gives it replaces them instead of adding to them.
    if (c.Raw("m_Layers"))
        m_Layers.clear();
    list("m_Layers", [&](const Config& e) {
        TerrainLayer l;
        e.Read("name", l.name);
        e.Read("color", l.color);
        m_Layers.push_back(l);
    });
    if (c.Raw("m_TreePrototypes"))
        m_TreePrototypes.clear();
    list("m_TreePrototypes", [&](const Config& e) {
        TreePrototype p;
        e.Read("mesh", p.mesh);
        if (!MeshLibrary::Exists(p.mesh))
            c.Fail("m_TreePrototypes", "no mesh named \"" + p.mesh + "\"");
        m_TreePrototypes.push_back(p);
    });
    if (c.Raw("m_DetailPrototypes"))
        m_DetailPrototypes.clear();
    list("m_DetailPrototypes", [&](const Config& e) {
        DetailPrototype p;
        e.Read("mesh", p.mesh);
        e.Read("color", p.color);
        e.Read("minScale", p.minScale);
        e.Read("maxScale", p.maxScale);
        if (!MeshLibrary::Exists(p.mesh))
            c.Fail("m_DetailPrototypes", "no mesh named \"" + p.mesh + "\"");
        m_DetailPrototypes.push_back(p);
    });
}

// These setters reset the height, alpha and detail grids, so running this again would wipe what
// generators have written. Both callers check m_DataApplied first.
void Terrain::ApplyConfiguredData()
{
    m_DataApplied = true;
    if (!m_Data)
        m_Data = std::make_unique<TerrainMaps>();
    m_Data->SetSize(m_Size);
    m_Data->SetHeightmapResolution(m_HeightmapResolution);
    m_Data->SetAlphamapResolution(m_AlphamapResolution);
    // An empty list leaves the maps' own layers alone; SetLayers would replace them with a single
    // white one.
    if (!m_Layers.empty())
        m_Data->SetLayers(m_Layers);
    m_Data->SetDetailResolution(m_DetailResolution);
    m_Data->SetDetailPrototypes(m_DetailPrototypes);
    m_Data->SetTreePrototypes(m_TreePrototypes);
}

void Terrain::Awake()
{
    if (!m_DataApplied)
        ApplyConfiguredData();
}

void Terrain::OnEnable() { RenderRegistry::Add(GetScene().GetEngine(), this); }
void Terrain::OnDisable() { RenderRegistry::Remove(GetScene().GetEngine(), this); }

Terrain* Terrain::Active()
{
    Engine* engine = Engine::CurrentOrNull();
    RenderRegistry* r = engine ? RenderRegistry::Find(*engine) : nullptr;
    if (!r)
        return nullptr;
    for (Terrain* t : r->terrains)
        if (t->IsActiveAndEnabled())
            return t;
    return nullptr;
}

// Another component may ask for the maps before this one's Awake has run; Awake then finds them
// applied and doesn't reset them.
TerrainMaps& Terrain::Maps()
{
    if (!m_DataApplied)
        ApplyConfiguredData();
    return *m_Data;
}

// Even a const query can be the first use and so build the maps, hence the cast.
const TerrainMaps& Terrain::Maps() const { return const_cast<Terrain*>(this)->Maps(); }

// Not clamped, because Contains needs to see values outside 0..1. With the corner at x = 100 and a
// width of 1000, world x = 350 gives 0.25.
Vector2 Terrain::ToNormalized(const Vector3& world) const
{
    const Vector3 local = world - GetTransform().Position();
    const Vector3 size = Maps().Size();
    return {local.x / size.x, local.z / size.z};
}

Vector3 Terrain::FromNormalized(const Vector3& n) const { return GetTransform().Position() + n * Maps().Size(); }

float Terrain::SampleHeight(const Vector3& world) const
{
    const Vector2 uv = ToNormalized(world);
    return GetTransform().Position().y + Maps().GetInterpolatedHeight(uv.x, uv.y);
}

Vector3 Terrain::Normal(const Vector3& world) const
{
    const Vector2 uv = ToNormalized(world);
    return Maps().GetInterpolatedNormal(uv.x, uv.y);
}

bool Terrain::Contains(const Vector3& world) const
{
    const Vector2 uv = ToNormalized(world);
    return uv.x >= 0.f && uv.x <= 1.f && uv.y >= 0.f && uv.y <= 1.f;
}

// Spans the full configured height, not just the range the ground takes up.
Bounds Terrain::WorldBounds() const
{
    const Vector3 p = GetTransform().Position();
    return Bounds::FromMinMax(p, p + Maps().Size());
}

void Terrain::CollectDraws(const ViewData& view, float distanceScale, BatchCollector& out)
{
    TerrainMaps& data = Maps();
    // The three are made together, so testing one is enough.
    if (!m_Chunks)
    {
        m_Chunks = std::make_unique<TerrainChunks>();
        m_Trees = std::make_unique<TerrainTreeDrawer>();
        m_Details = std::make_unique<TerrainDetailDrawer>();
    }
    const Vector3 origin = GetTransform().Position();
    const InstanceData placement{Math::TRS(origin, Math::Identity(), Vector3(1.f)), Color::White()};
    // Has to come before the loop, since it may replace the whole chunk list.
    m_Chunks->Sync(data);
    // The floor of 1 keeps the limit growing: doubling 0 stays 0, and every chunk away from the
    // camera would get the coarsest mesh.
    const float lodDistance = std::max(1.f, m_LodDistance * distanceScale);
    for (TerrainChunks::Chunk& chunk : m_Chunks->Chunks())
    {
        const Bounds world{chunk.bounds.center + origin, chunk.bounds.extents};
        const float d = DistanceToBox(world, view.position);
        if (d > view.farPlane || !view.frustum.Intersects(world) || view.UnderWater(world))
            continue;
        int lod = 0;
        // With lodDistance 120, a chunk at 100 takes level 0, at 200 level 1, at 400 level 2 and
        // at 500 level 3, the last.
        for (float limit = lodDistance; d > limit && lod < TerrainChunks::kLods - 1; limit *= 2.f)
            ++lod;
        out.Batch(m_Chunks->MeshFor(data, chunk, lod), {MaterialKind::Lit, m_CastShadows, true, 1, RenderPass::Terrain},
                  d)
            .push_back(placement);
    }
    // Reset ahead of the early return, so the count reads 0 while trees are switched off.
    m_LastTrees = 0;
    if (!m_DrawTreesAndFoliage)
        return;
    m_LastTrees = m_Trees->Collect(data, origin, view, m_TreeDistance * distanceScale,
                                   m_TreeLodDistance * distanceScale, m_CastShadows, out);
    m_Details->Collect(data, origin, view, m_DetailDistance * distanceScale, out);
}

} // namespace vh::engine
