/*
 * Gathers world-space triangles from terrains, boxes and meshes and hands out those near a given
 * area. AddBox and AddMesh move shapes into world space as they are added, while terrains stay
 * grids until Collect cuts out the cells it needs. The hashes run over settings and geometry to
 * make the cache's key. Collect changes nothing but its arguments, so threads may share one
 * geometry as long as nobody adds to it meanwhile.
 */
#include "engine/navigation/NavMeshGeometry.h"

#include "engine/navigation/NavMeshSettings.h"
#include "engine/physics/TerrainData.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{

// A seed of 0 stands for the usual FNV starting value. Passing one hash as the seed of the next
// chains them, as if their bytes lay end to end.
std::uint64_t NavHash(const void* bytes, std::size_t count, std::uint64_t seed)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::uint64_t h = seed ? seed : 14695981039346656037ull;
    for (std::size_t i = 0; i < count; ++i)
    {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// A setting missing from this list could change and still let the old cache pass as current.
// tileSize goes in as a float, which is exact up to 2^24.
std::uint64_t NavMeshSettings::Hash(std::uint64_t seed) const
{
    const float fields[] = {
        agentRadius, agentHeight, agentClimb, agentSlope, cellSize, cellHeight, static_cast<float>(tileSize), seaLevel};
    return NavHash(fields, sizeof fields, seed);
}

namespace
{
void Grow(Vector3& min, Vector3& max, const Vector3& p)
{
    min = glm::min(min, p);
    max = glm::max(max, p);
}

bool Overlaps(const Vector3& aMin, const Vector3& aMax, const Vector3& bMin, const Vector3& bMax)
{
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.z <= bMax.z && aMax.z >= bMin.z;
}

// The spacing between samples: 5 samples over 100 units lie 100 / 4 = 25 apart. The resolution
// must be at least 2.
float Step(const TerrainData& t, int axis) { return (axis == 0 ? t.size.x : t.size.z) / float(t.resolution - 1); }
} // namespace

bool NavMeshGeometry::Bounds(Vector3& min, Vector3& max) const { return BoundsAbove(-1e30f, min, max); }

// Terrain counts sample by sample, but a mesh counts with its whole box once its top reaches
// seaLevel. When nothing counts, min and max keep their inverted starting values and mean nothing.
bool NavMeshGeometry::BoundsAbove(float seaLevel, Vector3& min, Vector3& max) const
{
    min = Vector3(1e30f);
    max = Vector3(-1e30f);
    bool any = false;
    for (const TerrainInput& t : terrains)
    {
        const TerrainData& d = *t.data;
        const float sx = Step(d, 0), sz = Step(d, 2);
        for (int z = 0; z < d.resolution; ++z)
            for (int x = 0; x < d.resolution; ++x)
            {
                const float y = t.origin.y + d.Height(x, z);
                if (y < seaLevel)
                    continue;
                any = true;
                Grow(min, max, t.origin + Vector3(float(x) * sx, d.Height(x, z), float(z) * sz));
            }
    }
    for (const MeshInput& m : meshes)
        if (m.max.y >= seaLevel)
        {
            any = true;
            Grow(min, max, m.min);
            Grow(min, max, m.max);
        }
    return any;
}

// The order counts: the same shapes added in another order give another hash.
std::uint64_t NavMeshGeometry::Hash(std::uint64_t h) const
{
    for (const TerrainInput& t : terrains)
    {
        const TerrainData& d = *t.data;
        h = NavHash(&t.origin, sizeof t.origin, h);
        h = NavHash(&d.resolution, sizeof d.resolution, h);
        h = NavHash(&d.size, sizeof d.size, h);
        h = NavHash(d.heights.data(), d.heights.size() * sizeof(float), h);
    }
    for (const MeshInput& m : meshes)
    {
        h = NavHash(m.vertices.data(), m.vertices.size() * sizeof(float), h);
        h = NavHash(m.indices.data(), m.indices.size() * sizeof(int), h);
    }
    return h;
}

// minY and maxY are widened, not reset, so the caller must give them starting values. The heights
// of min and max play no part in what is taken.
void NavMeshGeometry::Collect(const Vector3& min, const Vector3& max, std::vector<float>& vertices,
                              std::vector<int>& indices, float& minY, float& maxY) const
{
    auto add = [&](const Vector3& p) {
        vertices.insert(vertices.end(), {p.x, p.y, p.z});
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        return static_cast<int>(vertices.size() / 3 - 1);
    };
    for (const TerrainInput& t : terrains)
    {
        const TerrainData& d = *t.data;
        const float sx = Step(d, 0), sz = Step(d, 2);
        const int last = d.resolution - 1;
        // Rounds outwards to whole cells, then clamps to the grid. With the origin at 0, samples 2
        // apart and an area from 5 to 9, x0 = floor(2.5) = 2 and x1 = ceil(4.5) = 5. An area
        // beside the terrain clamps both ends to the same edge and is skipped below.
        const int x0 = std::clamp(int(std::floor((min.x - t.origin.x) / sx)), 0, last);
        const int x1 = std::clamp(int(std::ceil((max.x - t.origin.x) / sx)), 0, last);
        const int z0 = std::clamp(int(std::floor((min.z - t.origin.z) / sz)), 0, last);
        const int z1 = std::clamp(int(std::ceil((max.z - t.origin.z) / sz)), 0, last);
        if (x0 >= x1 || z0 >= z1)
            continue;
        const int columns = x1 - x0 + 1;
        const int base = static_cast<int>(vertices.size() / 3);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                add(t.origin + Vector3(float(x) * sx, d.Height(x, z), float(z) * sz));
        // The collider's diagonal, from (x + 1, z) to (x, z + 1); wound so that the normals point up.
        for (int z = 0; z < z1 - z0; ++z)
            for (int x = 0; x < x1 - x0; ++x)
            {
                const int a = base + z * columns + x, b = a + 1, c = a + columns, e = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, e});
            }
    }
    for (const MeshInput& m : meshes)
    {
        if (!Overlaps(m.min, m.max, min, max))
            continue;
        // A mesh goes in whole even when it overlaps just a little. Its indices are shifted by the
        // number of vertices already there.
        const int base = static_cast<int>(vertices.size() / 3);
        vertices.insert(vertices.end(), m.vertices.begin(), m.vertices.end());
        for (int i : m.indices)
            indices.push_back(base + i);
        minY = std::min(minY, m.min.y);
        maxY = std::max(maxY, m.max.y);
    }
}

void NavMeshGeometry::AddBox(const Matrix4& toWorld, const Vector3& center, const Vector3& size)
{
    std::vector<Vector3> corners;
    // Bits 0, 1 and 2 of i choose the side on x, y and z, so corner 5 is (+, -, +). The face list
    // depends on this numbering.
    for (int i = 0; i < 8; ++i)
        corners.push_back(center + 0.5f * size * Vector3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f));
    // Each face wound so that its normal points out of the box.
    const std::vector<std::uint32_t> faces = {0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2,
                                              1, 3, 7, 1, 7, 5, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};
    AddMesh(toWorld, corners, faces);
}

// Vertices are kept even when unused, so the given indices still fit. A triangle naming a vertex
// out of range is dropped, and one or two leftover indices are ignored.
void NavMeshGeometry::AddMesh(const Matrix4& toWorld, const std::vector<Vector3>& vertices,
                              const std::vector<std::uint32_t>& indices)
{
    if (vertices.empty() || indices.size() < 3)
        return;
    MeshInput m;
    m.min = Vector3(1e30f);
    m.max = Vector3(-1e30f);
    // A mirrored transform turns every triangle over.
    const bool mirrored = glm::determinant(Matrix4(toWorld)) < 0.f;
    for (const Vector3& v : vertices)
    {
        const Vector3 p = Vector3(toWorld * Vector4(v, 1.f));
        m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z});
        Grow(m.min, m.max, p);
    }
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size())
            continue;
        // Swapping two corners turns the face back: under a scale of -1 on x, (0, 1, 2) is stored
        // as (0, 2, 1).
        m.indices.insert(m.indices.end(), {int(a), mirrored ? int(c) : int(b), mirrored ? int(b) : int(c)});
    }
    meshes.push_back(std::move(m));
}

} // namespace vh::engine
