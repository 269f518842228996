#include "engine/physics/TerrainData.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{
namespace
{
struct Cell
{
    int x = 0, z = 0;
    float fx = 0.f, fz = 0.f;
};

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
    if (heights.size() != static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution))
        return fail("the number of heights must be resolution * resolution");
    if (!(size.x > 0.f) || !(size.z > 0.f) || !(size.y >= 0.f))
        return fail("the size must be positive");
    for (float h : heights)
        if (!std::isfinite(h))
            return fail("every height must be a finite number");
    return true;
}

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

float TerrainData::MinHeight() const { return heights.empty() ? 0.f : *std::min_element(heights.begin(), heights.end()); }
float TerrainData::MaxHeight() const { return heights.empty() ? 0.f : *std::max_element(heights.begin(), heights.end()); }

} // namespace vh::engine
