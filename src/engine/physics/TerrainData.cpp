/*
 * Answers height, normal and ray queries on a square grid of samples, in the terrain's local
 * frame. Point queries turn a position into a cell and a fraction with Locate, then pick one of
 * that cell's two triangles. Raycast clips the ray to the footprint and walks the cells along it,
 * testing triangles only where the heights can meet. They read vertices through Height, which
 * applies size.y, so they describe the same surface. Nothing is cached, so edited samples count at
 * the next call.
 */
#include "engine/physics/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vh::engine
{
namespace
{
struct Cell
{
    int x = 0, z = 0;
    float fx = 0.f, fz = 0.f;
};

// Needs a resolution of at least 2. The cell index stops at resolution - 2 so that its far corners
// exist; the far edge is therefore the last cell with a fraction of 1. With resolution 5 and
// size.x 8, localX 8 gives gx 4, x 3 and fx 1.
Cell Locate(const TerrainData& d, float localX, float localZ)
{
    const float cellsX = static_cast<float>(d.resolution - 1);
    const float gx = std::clamp(d.size.x > 0.f ? localX / d.size.x * cellsX : 0.f, 0.f, cellsX);
    const float gz = std::clamp(d.size.z > 0.f ? localZ / d.size.z * cellsX : 0.f, 0.f, cellsX);
    Cell c;
    c.x = std::min(static_cast<int>(gx), d.resolution - 2);
    c.z = std::min(static_cast<int>(gz), d.resolution - 2);
    c.fx = gx - static_cast<float>(c.x);
    c.fz = gz - static_cast<float>(c.z);
    return c;
}
} // namespace

bool TerrainData::IsValid(std::string* problem) const
{
    auto fail = [&](const char* why) {
        if (problem)
            *problem = why;
        return false;
    };
    if (resolution < 2)
        return fail("the resolution must be at least 2");
    // Widened before multiplying, so a large resolution cannot overflow int.
    if (heights.size() != static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution))
        return fail("the number of heights must be resolution * resolution");
    // The negated comparisons also reject NaN. A size.y of 0 passes and gives a flat terrain.
    if (!(size.x > 0.f) || !(size.z > 0.f) || !(size.y >= 0.f))
        return fail("the size must be positive");
    for (float h : heights)
        if (!std::isfinite(h))
            return fail("every height must be a finite number");
    return true;
}

// Indices outside the grid read the nearest edge sample. With resolution 5, (2, 3) reads heights[3
// * 5 + 2], which is element 17. The grid must not be empty.
float TerrainData::Height(int x, int z) const
{
    x = std::clamp(x, 0, resolution - 1);
    z = std::clamp(z, 0, resolution - 1);
    return heights[static_cast<std::size_t>(z) * static_cast<std::size_t>(resolution) + static_cast<std::size_t>(x)] *
           size.y;
}

float TerrainData::SampleHeight(float localX, float localZ) const
{
    if (resolution < 2 || heights.empty())
        return 0.f;
    const Cell c = Locate(*this, localX, localZ);
    const float h00 = Height(c.x, c.z), h10 = Height(c.x + 1, c.z);
    const float h01 = Height(c.x, c.z + 1), h11 = Height(c.x + 1, c.z + 1);
    if (c.fx + c.fz <= 1.f)
        return h00 + c.fx * (h10 - h00) + c.fz * (h01 - h00);
    return h11 + (1.f - c.fx) * (h01 - h11) + (1.f - c.fz) * (h10 - h11);
}

// Builds the normal from the triangle's slopes along x and z; y starts at 1, so the result points
// up. A rise of 1 unit per unit of x gives (-1, 1, 0) before normalising.
Vector3 TerrainData::SampleNormal(float localX, float localZ) const
{
    if (resolution < 2 || heights.empty())
        return Math::Up();
    const Cell c = Locate(*this, localX, localZ);
    const float dx = size.x / static_cast<float>(resolution - 1);
    const float dz = size.z / static_cast<float>(resolution - 1);
    Vector3 n;
    if (c.fx + c.fz <= 1.f)
    {
        const float h00 = Height(c.x, c.z);
        n = Vector3(-(Height(c.x + 1, c.z) - h00) / dx, 1.f, -(Height(c.x, c.z + 1) - h00) / dz);
    }
    else
    {
        const float h11 = Height(c.x + 1, c.z + 1);
        n = Vector3(-(h11 - Height(c.x, c.z + 1)) / dx, 1.f, -(h11 - Height(c.x + 1, c.z)) / dz);
    }
    return glm::normalize(n);
}

namespace
{
// Möller-Trumbore, both faces: the t of the hit, or false.
bool RayTriangle(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b, const Vector3& c, float& t)
{
    const Vector3 e1 = b - a, e2 = c - a;
    const Vector3 p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    // The ray is parallel to the triangle's plane, or the triangle has no area; dividing by det
    // would be meaningless.
    if (std::abs(det) < 1e-12f)
        return false;
    const float inv = 1.f / det;
    const Vector3 s = o - a;
    const float u = glm::dot(s, p) * inv;
    // The small tolerance keeps a ray along a shared edge from slipping between two triangles.
    if (u < -1e-6f || u > 1.f + 1e-6f)
        return false;
    const Vector3 q = glm::cross(s, e1);
    const float v = glm::dot(d, q) * inv;
    if (v < -1e-6f || u + v > 1.f + 1e-6f)
        return false;
    // May be negative, for a hit behind the origin; Raycast checks the range.
    t = glm::dot(e2, q) * inv;
    return true;
}
} // namespace

// Distances are multiples of `direction`, which need not have length 1. The outputs are written
// only on a hit.
bool TerrainData::Raycast(const Vector3& origin, const Vector3& direction, float maxT, float& t, Vector3& normal,
                          int& triangle) const
{
    if (resolution < 2 || heights.size() != static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution))
        return false;
    const int cells = resolution - 1;
    const float dx = size.x / static_cast<float>(cells), dz = size.z / static_cast<float>(cells);
    // Clip the ray to the grid's footprint; heights are checked cell by cell.
    const Vector3 lo(0.f), hi(size.x, 0.f, size.z);
    float t0 = 0.f, t1 = maxT;
    // Visits x and z only, which is why hi.y can stay 0.
    for (int i = 0; i < 3; i += 2)
    {
        if (direction[i] == 0.f)
        {
            if (origin[i] < lo[i] || origin[i] > hi[i])
                return false;
            continue;
        }
        float a = (lo[i] - origin[i]) / direction[i], b = (hi[i] - origin[i]) / direction[i];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return false;
    }
    // Walk the cells under the ray in order; the first with a hit has the nearest one.
    const Vector3 start = origin + direction * t0;
    // A start on the far edge, or rounding, can land one cell outside, hence the clamp.
    int x = std::clamp(static_cast<int>(std::floor(start.x / dx)), 0, cells - 1);
    int z = std::clamp(static_cast<int>(std::floor(start.z / dz)), 0, cells - 1);
    const int stepX = direction.x > 0.f ? 1 : -1, stepZ = direction.z > 0.f ? 1 : -1;
    const float inf = std::numeric_limits<float>::infinity();
    const float deltaX = direction.x != 0.f ? dx / std::abs(direction.x) : inf;
    const float deltaZ = direction.z != 0.f ? dz / std::abs(direction.z) : inf;
    // The t at which the ray meets the next grid line in x. With dx 2, x 1, origin.x 3 and
    // direction.x 1 it is (4 - 3) / 1 = 1, and later lines follow every deltaX = 2.
    float nextX =
        direction.x != 0.f ? (static_cast<float>(x + (stepX > 0 ? 1 : 0)) * dx - origin.x) / direction.x : inf;
    float nextZ =
        direction.z != 0.f ? (static_cast<float>(z + (stepZ > 0 ? 1 : 0)) * dz - origin.z) / direction.z : inf;
    float enter = t0;
    for (;;)
    {
        const float leave = std::min({nextX, nextZ, t1});
        const float h00 = Height(x, z), h10 = Height(x + 1, z), h01 = Height(x, z + 1), h11 = Height(x + 1, z + 1);
        const float cellLo = std::min({h00, h10, h01, h11}), cellHi = std::max({h00, h10, h01, h11});
        // The ray's height range inside this cell; if it misses the range of the four corners,
        // neither triangle needs testing.
        const float yIn = origin.y + direction.y * enter, yOut = origin.y + direction.y * leave;
        if (std::min(yIn, yOut) <= cellHi + 1e-4f && std::max(yIn, yOut) >= cellLo - 1e-4f)
        {
            const float fx = static_cast<float>(x) * dx, fz = static_cast<float>(z) * dz;
            const Vector3 v00(fx, h00, fz), v10(fx + dx, h10, fz), v01(fx, h01, fz + dz), v11(fx + dx, h11, fz + dz);
            float best = inf;
            int which = -1;
            float hit = 0.f;
            if (RayTriangle(origin, direction, v00, v01, v10, hit) && hit >= 0.f && hit <= maxT && hit < best)
            {
                best = hit;
                which = 0;
            }
            if (RayTriangle(origin, direction, v10, v01, v11, hit) && hit >= 0.f && hit <= maxT && hit < best)
            {
                best = hit;
                which = 1;
            }
            if (which >= 0)
            {
                // Both cross products point up; the sign is then flipped if needed to face the
                // ray.
                const Vector3 n = which == 0 ? glm::cross(v01 - v00, v10 - v00) : glm::cross(v01 - v10, v11 - v10);
                normal = glm::normalize(glm::dot(n, direction) > 0.f ? -n : n);
                t = best;
                // With 4 cells per side, x 1, z 2 and the second triangle this is (2 * 4 + 1) * 2
                // + 1 = 19.
                triangle = (z * cells + x) * 2 + which;
                return true;
            }
        }
        if (leave >= t1)
            return false;
        enter = leave;
        // Crosses whichever grid line comes first. On a tie z steps first and x follows after a
        // cell of zero length.
        if (nextX < nextZ)
        {
            x += stepX;
            nextX += deltaX;
        }
        else
        {
            z += stepZ;
            nextZ += deltaZ;
        }
        if (x < 0 || x >= cells || z < 0 || z >= cells)
            return false;
    }
}

// Raw sample value, without the size.y factor that Height applies.
float TerrainData::MinHeight() const
{
    return heights.empty() ? 0.f : *std::min_element(heights.begin(), heights.end());
}
float TerrainData::MaxHeight() const
{
    return heights.empty() ? 0.f : *std::max_element(heights.begin(), heights.end());
}

} // namespace vh::engine
