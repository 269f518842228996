/*
 * Places detail plants around the camera and batches the ones in view. Collect works out which
 * patches of cells lie within reach, has Build fill those not yet cached, and drops cached ones
 * well outside. In each patch that meets the frustum it then tests the plants one by one. Cached
 * plants are in world space, so a new origin, like a change of heights or details, empties the
 * cache.
 */
#include "engine/render/TerrainDetailDrawer.h"

#include "engine/render/MeshLibrary.h"
#include "engine/render/Noise.h"
#include "engine/render/TerrainMaps.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{

// Instances and positions are filled side by side, so index i means the same plant in both and
// Collect can test distance without unpacking a matrix.
TerrainDetailDrawer::Patch TerrainDetailDrawer::Build(const TerrainMaps& data, const Vector3& origin, int px,
                                                      int pz) const
{
    Patch patch;
    const int res = data.DetailResolution();
    const auto& protos = data.DetailPrototypes();
    patch.instances.resize(protos.size());
    patch.positions.resize(protos.size());
    const Vector3 size = data.Size();
    float lo = size.y, hi = 0.f;
    for (std::size_t layer = 0; layer < protos.size(); ++layer)
    {
        const DetailPrototype& proto = protos[layer];
        // The last patch is cut at the grid's edge: with 40 cells a side, patch 2 covers cells 32
        // to 39.
        for (int cz = pz * kPatchCells; cz < std::min((pz + 1) * kPatchCells, res); ++cz)
            for (int cx = px * kPatchCells; cx < std::min((px + 1) * kPatchCells, res); ++cx)
            {
                const int count = data.GetDetail(cx, cz, static_cast<int>(layer));
                for (int k = 0; k < count; ++k)
                {
                    const std::int64_t cell = static_cast<std::int64_t>(cz) * res + cx;
                    const std::uint64_t seed = 0xD37A11ull + layer * 131ull;
                    // Each plant takes four hash inputs of its own, for x, z, scale and turn:
                    // plant 0 uses 0 to 3, plant 1 uses 4 to 7. The seed differs by layer, so that
                    // layers don't put their plants on the same spots.
                    const float fx = (cx + Noise::Hash01(seed, cell, 4 * k)) / res;
                    const float fz = (cz + Noise::Hash01(seed, cell, 4 * k + 1)) / res;
                    const float h = data.GetInterpolatedHeight(fx, fz);
                    const float s = Math::Lerp(proto.minScale, proto.maxScale, Noise::Hash01(seed, cell, 4 * k + 2));
                    const float r = Noise::Hash01(seed, cell, 4 * k + 3) * 360.f;
                    const Vector3 p = origin + Vector3(fx * size.x, h, fz * size.z);
                    const float shade = 0.85f + 0.3f * Noise::Hash01(seed + 1, cell, k);
                    const Color c{proto.color.r * shade, proto.color.g * shade, proto.color.b * shade, 1.f};
                    patch.instances[layer].push_back({Math::TRS(p, Math::AngleAxis(r, Math::Up()), Vector3(s)), c});
                    patch.positions[layer].push_back(p);
                    lo = std::min(lo, h);
                    hi = std::max(hi, h + s);
                }
            }
    }
    const float x0 = px * kPatchCells * size.x / res, z0 = pz * kPatchCells * size.z / res;
    const float x1 = std::min((px + 1) * kPatchCells, res) * size.x / res;
    const float z1 = std::min((pz + 1) * kPatchCells, res) * size.z / res;
    // In a patch without plants lo is still size.y and hi is 0; taking the smaller gives a flat
    // box instead of an inverted one.
    patch.bounds = Bounds::FromMinMax(origin + Vector3(x0, std::min(lo, hi), z0), origin + Vector3(x1, hi, z1));
    return patch;
}

std::size_t TerrainDetailDrawer::Collect(const TerrainMaps& data, const Vector3& origin, const ViewData& view,
                                         float distance, BatchCollector& out)
{
    if (data.DetailPrototypes().empty() || distance <= 0.f)
        return 0;
    // Both counters only go up, so their sum changes when either does. The mesh count also forces
    // a fill on the first call, when m_Meshes is still empty.
    if (m_Version != data.DetailVersion() + data.HeightsVersion() || m_Origin != origin ||
        m_Meshes.size() != data.DetailPrototypes().size())
    {
        m_Version = data.DetailVersion() + data.HeightsVersion();
        m_Origin = origin;
        m_Patches.clear();
        m_Meshes.clear();
        for (const DetailPrototype& p : data.DetailPrototypes())
            m_Meshes.push_back(MeshLibrary::Get(p.mesh));
    }
    const int res = data.DetailResolution();
    // Rounds up, so that a partial patch counts: 40 cells make 3 patches.
    const int patches = (res + kPatchCells - 1) / kPatchCells;
    const Vector3 size = data.Size();
    const float patchX = kPatchCells * size.x / res, patchZ = kPatchCells * size.z / res;
    const Vector3 local = view.position - origin;
    // With patches of 31.25 m, a reach of 45 m and the camera at local x = 100, this gives patches
    // 1 to 4. The floor matters below zero: a view wholly off the low side gets a maximum of -1
    // and an empty range, where a plain cast could give 0.
    const int pxMin = std::max(0, static_cast<int>(std::floor((local.x - distance) / patchX)));
    const int pxMax = std::min(patches - 1, static_cast<int>(std::floor((local.x + distance) / patchX)));
    const int pzMin = std::max(0, static_cast<int>(std::floor((local.z - distance) / patchZ)));
    const int pzMax = std::min(patches - 1, static_cast<int>(std::floor((local.z + distance) / patchZ)));

    // Forget patches well out of reach, so a long walk doesn't keep the whole island's grass in memory.
    for (auto it = m_Patches.begin(); it != m_Patches.end();)
    {
        // Undoes the key pz * patches + px. This holds because a new detail resolution raises the
        // detail version, which has already emptied the cache above.
        const int px = it->first % patches, pz = it->first / patches;
        // The two spare patches on each side keep a camera that wavers across a border from
        // rebuilding the same ones.
        if (px < pxMin - 2 || px > pxMax + 2 || pz < pzMin - 2 || pz > pzMax + 2)
            it = m_Patches.erase(it);
        else
            ++it;
    }

    std::size_t added = 0;
    const float d2 = distance * distance;
    for (int pz = pzMin; pz <= pzMax; ++pz)
        for (int px = pxMin; px <= pxMax; ++px)
        {
            const int key = pz * patches + px;
            auto it = m_Patches.find(key);
            // Built before the frustum test, which needs the bounds that Build works out; patches
            // behind the camera are therefore built too.
            if (it == m_Patches.end())
                it = m_Patches.emplace(key, Build(data, origin, px, pz)).first;
            const Patch& patch = it->second;
            if (!view.frustum.Intersects(patch.bounds))
                continue;
            for (std::size_t layer = 0; layer < patch.instances.size(); ++layer)
            {
                if (!m_Meshes[layer] || patch.instances[layer].empty())
                    continue;
                auto& list = out.Batch(m_Meshes[layer], {MaterialKind::Lit, false, true, 0, RenderPass::Grass}, 0.f);
                // A patch at the edge of the view is mostly outside it: each plant is looked at on its own, in a
                // box that holds it however it is turned about the vertical.
                const Bounds& plant = m_Meshes[layer]->GetBounds();
                // A square turned by 45 degrees reaches sqrt(2) times as far along an axis, hence
                // the factor just above it. An offset of 0.1 and an extent of 0.3 give about 0.57.
                const float reach = 1.4143f * (std::max(std::fabs(plant.center.x), std::fabs(plant.center.z)) +
                                               std::max(plant.extents.x, plant.extents.z));
                for (std::size_t i = 0; i < patch.instances[layer].size(); ++i)
                {
                    const Vector3& at = patch.positions[layer][i];
                    const Vector3 d = at - view.position;
                    if (glm::dot(d, d) > d2)
                        continue;
                    // Column 1 is the up axis times the plant's scale; a turn about the vertical
                    // leaves it alone, so its length is the scale.
                    const float size = glm::length(Vector3(patch.instances[layer][i].model[1]));
                    const Bounds box{at + Vector3(0.f, plant.center.y * size, 0.f),
                                     Vector3(reach, plant.extents.y, reach) * size};
                    if (!view.frustum.Intersects(box))
                        continue;
                    list.push_back(patch.instances[layer][i]);
                    ++added;
                }
            }
        }
    return added;
}

} // namespace vh::engine
