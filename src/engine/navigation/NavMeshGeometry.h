#pragma once

#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vh::engine
{

struct TerrainData;

// The triangles a navigation mesh is baked from, in world space. Terrains stay height grids (the island's is
// half a million triangles), cut into triangles per tile as a tile is built.
struct NavMeshGeometry
{
    struct TerrainInput
    {
        std::shared_ptr<const TerrainData> data;
        Vector3 origin{0.f};
    };
    struct MeshInput
    {
        std::vector<float> vertices; // x, y, z
        std::vector<int> indices;    // three per triangle, wound so that the normal of a floor points up
        Vector3 min{0.f};
        Vector3 max{0.f};
    };

    std::vector<TerrainInput> terrains;
    std::vector<MeshInput> meshes;

    bool Empty() const { return terrains.empty() && meshes.empty(); }
    // Bounds of everything; false when empty.
    bool Bounds(Vector3& min, Vector3& max) const;
    // Bounds of the ground above `seaLevel` (the heights under it do not count); false when there is none.
    bool BoundsAbove(float seaLevel, Vector3& min, Vector3& max) const;
    // Every vertex and index, in order, for the cache's key.
    std::uint64_t Hash(std::uint64_t seed) const;
    // Appends the triangles of everything that overlaps the box on x and z; y range of what was added.
    void Collect(const Vector3& min, const Vector3& max, std::vector<float>& vertices, std::vector<int>& indices,
                 float& minY, float& maxY) const;
    void AddBox(const Matrix4& toWorld, const Vector3& center, const Vector3& size);
    void AddMesh(const Matrix4& toWorld, const std::vector<Vector3>& vertices,
                 const std::vector<std::uint32_t>& indices);
};

// FNV-1a over bytes.
std::uint64_t NavHash(const void* bytes, std::size_t count, std::uint64_t seed);

} // namespace vh::engine
