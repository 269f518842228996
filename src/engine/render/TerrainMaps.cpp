/*
 * Holds the terrain's height, layer weight and detail grids and its trees. Heights are stored as
 * 0..1 and become metres only in the interpolated reads. A setter that takes effect raises a
 * version counter, by which the chunk and detail drawers know when to rebuild. Setting a
 * resolution wipes its grid, so contents must be written afterwards. Block writes drop cells
 * outside the grid, and a block with too few values is refused whole.
 */
#include "engine/render/TerrainMaps.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{

namespace
{
int ClampIndex(int i, int resolution) { return std::clamp(i, 0, resolution - 1); }
} // namespace

void TerrainMaps::SetSize(const Vector3& size)
{
    // The small floor keeps divisions by the size finite.
    m_Size = glm::max(size, Vector3(1e-3f));
    ++m_HeightsVersion;
    ++m_TreesVersion;
    m_TreeEdits.clear();
}

void TerrainMaps::SetHeightmapResolution(int resolution)
{
    // Interpolation needs at least one cell, and the normals divide by m_HeightRes - 1.
    m_HeightRes = std::max(resolution, 2);
    m_Heights.assign(static_cast<std::size_t>(m_HeightRes) * m_HeightRes, 0.f);
    ++m_HeightsVersion;
}

// Indices off the grid repeat the edge sample, so callers may ask for neighbours such as x - 1 at
// the border.
float TerrainMaps::GetHeight(int x, int z) const
{
    return m_Heights[static_cast<std::size_t>(ClampIndex(z, m_HeightRes)) * m_HeightRes + ClampIndex(x, m_HeightRes)];
}

void TerrainMaps::SetHeights(int x, int z, int width, int length, const std::vector<float>& heights)
{
    if (width <= 0 || length <= 0 || heights.size() < static_cast<std::size_t>(width) * length)
        return;
    for (int row = 0; row < length; ++row)
        for (int col = 0; col < width; ++col)
        {
            // A block may hang over the edge and still line up: with x = -1 and width 3, column 0
            // is dropped and columns 1 and 2 land on samples 0 and 1.
            const int hx = x + col, hz = z + row;
            if (hx < 0 || hz < 0 || hx >= m_HeightRes || hz >= m_HeightRes)
                continue;
            m_Heights[static_cast<std::size_t>(hz) * m_HeightRes + hx] =
                Math::Clamp01(heights[static_cast<std::size_t>(row) * width + col]);
        }
    ++m_HeightsVersion;
}

void TerrainMaps::SetAllHeights(std::vector<float> heights)
{
    // Must match the grid exactly; otherwise heights and version both stay as they were.
    if (heights.size() != m_Heights.size())
        return;
    for (float& h : heights)
        h = Math::Clamp01(h);
    m_Heights = std::move(heights);
    ++m_HeightsVersion;
}

float TerrainMaps::GetInterpolatedHeight(float u, float v) const
{
    const float fx = Math::Clamp01(u) * (m_HeightRes - 1), fz = Math::Clamp01(v) * (m_HeightRes - 1);
    // Capped so that the cell's far corner exists: with 5 samples, u = 1 gives fx = 4, x0 = 3 and
    // tx = 1, which is the last sample.
    const int x0 = std::min(static_cast<int>(fx), m_HeightRes - 2),
              z0 = std::min(static_cast<int>(fz), m_HeightRes - 2);
    const float tx = fx - x0, tz = fz - z0;
    // With h00 = 0, h10 = 0.4, h01 = 0.2 and h11 = 0.8, the point tx = 0.5, tz = 0.25 lies in the
    // first triangle and gives 0.25; tx = tz = 0.75 lies in the second and gives 0.55.
    const float h00 = GetHeight(x0, z0), h10 = GetHeight(x0 + 1, z0);
    const float h01 = GetHeight(x0, z0 + 1), h11 = GetHeight(x0 + 1, z0 + 1);
    // The two triangles of a cell meet on the diagonal from (x + 1, z) to (x, z + 1), as the drawn mesh and
    // the collision grid do, so whatever stands on the ground sits on what is drawn.
    const float h = tx + tz <= 1.f ? h00 + (h10 - h00) * tx + (h01 - h00) * tz
                                   : h11 + (h01 - h11) * (1.f - tx) + (h10 - h11) * (1.f - tz);
    return h * m_Size.y;
}

Vector3 TerrainMaps::GetInterpolatedNormal(float u, float v) const
{
    const float du = 1.f / (m_HeightRes - 1), dv = 1.f / (m_HeightRes - 1);
    const float hl = GetInterpolatedHeight(u - du, v), hr = GetInterpolatedHeight(u + du, v);
    const float hd = GetInterpolatedHeight(u, v - dv), hu = GetInterpolatedHeight(u, v + dv);
    // The ground distance between the two reads, two samples apart: 1000 m over 513 samples gives
    // about 3.9 m. The heights are in metres already, so the slopes are plain ratios.
    const float sx = 2.f * du * m_Size.x, sz = 2.f * dv * m_Size.z;
    return Math::Normalized(Vector3(-(hr - hl) / sx, 1.f, -(hu - hd) / sz));
}

float TerrainMaps::GetSteepness(float u, float v) const
{
    // The y of a unit normal is the cosine of the slope. Rounding can push it just past 1, where
    // acos would give NaN, hence the clamp.
    return std::acos(Math::Clamp(GetInterpolatedNormal(u, v).y, -1.f, 1.f)) * Math::Rad2Deg;
}

void TerrainMaps::SetLayers(std::vector<TerrainLayer> layers)
{
    // With no layer at all ColorAt would have nothing to sum and return black.
    if (layers.empty())
        layers.push_back(TerrainLayer{"Ground", Color::White()});
    m_Layers = std::move(layers);
    // The layer count is the stride of the weight grid, so a new list needs a new grid; painted
    // weights are lost.
    SetAlphamapResolution(m_AlphaRes);
}

void TerrainMaps::SetAlphamapResolution(int resolution)
{
    m_AlphaRes = std::max(resolution, 1);
    const std::size_t layers = m_Layers.size();
    // A cell's weights lie next to each other: with 3 layers, the first layer's are at 0, 3, 6 and
    // so on.
    m_Alpha.assign(static_cast<std::size_t>(m_AlphaRes) * m_AlphaRes * layers, 0.f);
    // Everything starts as the first layer.
    for (std::size_t i = 0; i < m_Alpha.size(); i += layers)
        m_Alpha[i] = 1.f;
    ++m_AlphaVersion;
}

float TerrainMaps::GetAlpha(int x, int y, int layer) const
{
    if (layer < 0 || layer >= AlphamapLayers())
        return 0.f;
    const std::size_t cell =
        static_cast<std::size_t>(ClampIndex(y, m_AlphaRes)) * m_AlphaRes + ClampIndex(x, m_AlphaRes);
    return m_Alpha[cell * m_Layers.size() + layer];
}

std::vector<float> TerrainMaps::GetAlphamaps(int x, int y, int width, int height) const
{
    // A block over the edge keeps its full size, with the nearest edge cell's weights repeated.
    std::vector<float> out;
    if (width <= 0 || height <= 0)
        return out;
    out.reserve(static_cast<std::size_t>(width) * height * m_Layers.size());
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            for (int l = 0; l < AlphamapLayers(); ++l)
                out.push_back(GetAlpha(x + col, y + row, l));
    return out;
}

void TerrainMaps::SetAlphamaps(int x, int y, int width, int height, const std::vector<float>& weights)
{
    const std::size_t layers = m_Layers.size();
    if (width <= 0 || height <= 0 || weights.size() < static_cast<std::size_t>(width) * height * layers)
        return;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
        {
            const int ax = x + col, ay = y + row;
            if (ax < 0 || ay < 0 || ax >= m_AlphaRes || ay >= m_AlphaRes)
                continue;
            // Input runs by row, column, then layer, as GetAlphamaps returns it: width 4, 3
            // layers, row 1, column 2 starts at 18. Weights are stored as given, without scaling
            // them to a sum of 1.
            const std::size_t src = (static_cast<std::size_t>(row) * width + col) * layers;
            const std::size_t dst = (static_cast<std::size_t>(ay) * m_AlphaRes + ax) * layers;
            for (std::size_t l = 0; l < layers; ++l)
                m_Alpha[dst + l] = weights[src + l];
        }
    ++m_AlphaVersion;
}

Color TerrainMaps::ColorAt(float u, float v) const
{
    // Takes the cell under the point without blending; u = 1 would land one past the end, so it is
    // clamped.
    const int x = ClampIndex(static_cast<int>(Math::Clamp01(u) * m_AlphaRes), m_AlphaRes);
    const int y = ClampIndex(static_cast<int>(Math::Clamp01(v) * m_AlphaRes), m_AlphaRes);
    const std::size_t base = (static_cast<std::size_t>(y) * m_AlphaRes + x) * m_Layers.size();
    Color c(0, 0, 0, 1);
    float total = 0.f;
    for (std::size_t l = 0; l < m_Layers.size(); ++l)
    {
        const float w = m_Alpha[base + l];
        c.r += m_Layers[l].color.r * w;
        c.g += m_Layers[l].color.g * w;
        c.b += m_Layers[l].color.b * w;
        total += w;
    }
    // Weights of 0.5 and 1.5 sum to 2, so the colour is halved. A sum near 0 is left black rather
    // than divided by.
    if (total > 1e-4f && std::fabs(total - 1.f) > 1e-3f)
        c = {c.r / total, c.g / total, c.b / total, 1.f};
    return c;
}

void TerrainMaps::SetDetailPrototypes(std::vector<DetailPrototype> prototypes)
{
    m_DetailPrototypes = std::move(prototypes);
    // There is one grid per prototype, so they are all made again, empty.
    SetDetailResolution(m_DetailRes);
}

void TerrainMaps::SetDetailResolution(int resolution)
{
    m_DetailRes = std::max(resolution, 1);
    m_Details.assign(m_DetailPrototypes.size(),
                     std::vector<std::uint8_t>(static_cast<std::size_t>(m_DetailRes) * m_DetailRes, 0));
    ++m_DetailVersion;
}

int TerrainMaps::GetDetail(int x, int y, int layer) const
{
    // Unlike heights, cells outside read as 0 instead of repeating the edge.
    if (layer < 0 || layer >= static_cast<int>(m_Details.size()) || x < 0 || y < 0 || x >= m_DetailRes ||
        y >= m_DetailRes)
        return 0;
    return m_Details[layer][static_cast<std::size_t>(y) * m_DetailRes + x];
}

std::vector<int> TerrainMaps::GetDetailLayer(int x, int y, int width, int height, int layer) const
{
    std::vector<int> out;
    if (width <= 0 || height <= 0)
        return out;
    out.reserve(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            out.push_back(GetDetail(x + col, y + row, layer));
    return out;
}

void TerrainMaps::SetDetailLayer(int x, int y, int width, int height, int layer, const std::vector<int>& density)
{
    if (layer < 0 || layer >= static_cast<int>(m_Details.size()) || width <= 0 || height <= 0 ||
        density.size() < static_cast<std::size_t>(width) * height)
        return;
    auto& grid = m_Details[layer];
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
        {
            const int dx = x + col, dy = y + row;
            if (dx < 0 || dy < 0 || dx >= m_DetailRes || dy >= m_DetailRes)
                continue;
            // Counts are kept in one byte: 300 becomes 255 and -5 becomes 0.
            grid[static_cast<std::size_t>(dy) * m_DetailRes + dx] =
                static_cast<std::uint8_t>(std::clamp(density[static_cast<std::size_t>(row) * width + col], 0, 255));
        }
    ++m_DetailVersion;
}

void TerrainMaps::SetTreePrototypes(std::vector<TreePrototype> prototypes)
{
    m_TreePrototypes = std::move(prototypes);
    ++m_TreesVersion;
    m_TreeEdits.clear();
}

void TerrainMaps::SetTreeInstances(std::vector<TreeInstance> trees)
{
    m_Trees = std::move(trees);
    ++m_TreesVersion;
    // A log of single edits can't describe a whole new list, so it starts afresh.
    m_TreeEdits.clear();
}

void TerrainMaps::SetTreeInstance(int index, const TreeInstance& tree)
{
    if (index < 0 || index >= TreeInstanceCount())
        return;
    m_Trees[index] = tree;
    ++m_TreesVersion;
    // When full, the oldest entry makes room, so the log holds the latest edits in order of
    // version. A reader whose version is older than the log reaches back can't catch up from it
    // alone.
    if (m_TreeEdits.size() == kTreeEditLog)
        m_TreeEdits.erase(m_TreeEdits.begin());
    // Pairs the new version with the tree: editing tree 3 at version 7 logs 8 and 3.
    m_TreeEdits.push_back({m_TreesVersion, index});
}

} // namespace vh::engine
