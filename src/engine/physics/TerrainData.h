#pragma once

#include "engine/math/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vh::engine
{

// The height grid of a terrain, shared by its collider and (later) its renderer. The terrain's object sits
// at the grid's corner: sample (x, z) lies at local (x * size.x / (resolution - 1), height, z * size.z /
// (resolution - 1)). Each grid cell is split into two triangles along the diagonal from (x + 1, z) to
// (x, z + 1); SampleHeight follows the same triangles as collisions do.
struct TerrainData
{
    int resolution = 0;         // samples per side of the square grid, at least 2
    Vector3 size{0.f};          // x: width, y: height of a sample of 1, z: length (units)
    std::vector<float> heights; // resolution * resolution samples, row by row along z, each 0..1
    std::uint32_t revision = 0; // raise after editing heights, then call TerrainCollider::Refresh

    // False (with the reason) when the grid cannot be used.
    bool IsValid(std::string* problem = nullptr) const;
    // In units above the terrain's origin.
    float Height(int x, int z) const;
    // At a local position in units (clamped to the grid).
    float SampleHeight(float localX, float localZ) const;
    // Of the triangle under a local position (length 1, pointing up).
    Vector3 SampleNormal(float localX, float localZ) const;
    float MinHeight() const; // of the samples, 0..1
    float MaxHeight() const;
    // The first triangle on origin + direction * t for t in [0, maxT], in the terrain's local frame (both
    // faces count): t, the triangle's normal facing the ray, and the triangle (cell index * 2 + 0 or 1).
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxT, float& t, Vector3& normal,
                 int& triangle) const;
};

} // namespace vh::engine
