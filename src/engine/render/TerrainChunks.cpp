#include "engine/render/TerrainChunks.h"

#include "engine/render/Noise.h"
#include "engine/render/TerrainMaps.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{

namespace
{
// Sample indices from `from` to `to` every `step`, always ending on `to`.
std::vector<int> Samples(int from, int to, int step)
{
    std::vector<int> s;
    for (int i = from; i < to; i += step)
        s.push_back(i);
    s.push_back(to);
    return s;
}

// The height at sample `i` along a line of samples, as a mesh that keeps every `step`-th sample draws it
// (samples are kept at multiples of `step` and at the line's end, `last`).
float HeightAtStep(const std::vector<float>& line, int i, int step, int last)
{
    const int a = i / step * step;
    if (a == i || a >= last)
        return line[static_cast<std::size_t>(std::min(i, last))];
    const int b = std::min(a + step, last);
    const float t = static_cast<float>(i - a) / static_cast<float>(b - a);
    return line[static_cast<std::size_t>(a)] * (1.f - t) + line[static_cast<std::size_t>(b)] * t;
}

Vector3 SampleNormal(const TerrainMaps& d, int x, int z, float spacingX, float spacingZ)
{
    const float h = d.Size().y;
    const float dx = (d.GetHeight(x + 1, z) - d.GetHeight(x - 1, z)) * h;
    const float dz = (d.GetHeight(x, z + 1) - d.GetHeight(x, z - 1)) * h;
    const int nx = (x > 0 && x < d.HeightmapResolution() - 1) ? 2 : 1;
    const int nz = (z > 0 && z < d.HeightmapResolution() - 1) ? 2 : 1;
    return Math::Normalized(Vector3(-dx / (nx * spacingX), 1.f, -dz / (nz * spacingZ)));
}
} // namespace

void TerrainChunks::Sync(const TerrainMaps& data)
{
    if (m_HeightsVersion == data.HeightsVersion() && m_AlphaVersion == data.AlphaVersion() &&
        m_Resolution == data.HeightmapResolution())
        return;
    m_HeightsVersion = data.HeightsVersion();
    m_AlphaVersion = data.AlphaVersion();
    m_Resolution = data.HeightmapResolution();
    m_Chunks.clear();
    const int quads = m_Resolution - 1;
    const float sx = data.Size().x / quads, sz = data.Size().z / quads;
    for (int z0 = 0; z0 < quads; z0 += kChunkQuads)
        for (int x0 = 0; x0 < quads; x0 += kChunkQuads)
        {
            Chunk c;
            c.x0 = x0;
            c.z0 = z0;
            c.x1 = std::min(x0 + kChunkQuads, quads);
            c.z1 = std::min(z0 + kChunkQuads, quads);
            float lo = 1.f, hi = 0.f;
            for (int z = c.z0; z <= c.z1; ++z)
                for (int x = c.x0; x <= c.x1; ++x)
                {
                    lo = std::min(lo, data.GetHeight(x, z));
                    hi = std::max(hi, data.GetHeight(x, z));
                }
            c.bounds = Bounds::FromMinMax({c.x0 * sx, lo * data.Size().y, c.z0 * sz},
                                          {c.x1 * sx, hi * data.Size().y, c.z1 * sz});
            m_Chunks.push_back(std::move(c));
        }
}

const std::shared_ptr<Mesh>& TerrainChunks::MeshFor(const TerrainMaps& data, Chunk& chunk, int lod)
{
    lod = std::clamp(lod, 0, kLods - 1);
    if (!chunk.lods[lod])
        chunk.lods[lod] = std::make_shared<Mesh>(BuildMesh(data, chunk.x0, chunk.z0, chunk.x1, chunk.z1, 1 << lod));
    return chunk.lods[lod];
}

Mesh TerrainChunks::BuildMesh(const TerrainMaps& data, int x0, int z0, int x1, int z1, int step)
{
    Mesh m;
    const int quads = data.HeightmapResolution() - 1;
    const float sx = data.Size().x / quads, sz = data.Size().z / quads;
    const std::vector<int> xs = Samples(x0, x1, step), zs = Samples(z0, z1, step);
    const auto cols = static_cast<std::uint32_t>(xs.size());
    const auto rows = static_cast<std::uint32_t>(zs.size());
    m.vertices.reserve(cols * rows + 4 * (cols + rows));
    for (int z : zs)
        for (int x : xs)
        {
            const float u = static_cast<float>(x) / quads, v = static_cast<float>(z) / quads;
            Color c = data.ColorAt(u, v);
            // A faint mottle so large single-layer areas don't look painted flat.
            const float mottle = 0.94f + 0.12f * Noise::Hash01(7, x / 2, z / 2);
            c = {c.r * mottle, c.g * mottle, c.b * mottle, 1.f};
            m.AddVertex({x * sx, data.GetHeight(x, z) * data.Size().y, z * sz}, SampleNormal(data, x, z, sx, sz),
                        PackColor(c));
        }
    for (std::uint32_t r = 0; r + 1 < rows; ++r)
        for (std::uint32_t col = 0; col + 1 < cols; ++col)
        {
            const std::uint32_t a = r * cols + col, b = a + cols, c = b + 1, d = a + 1;
            // The diagonal from (x + 1, z) to (x, z + 1), the same split as the collision grid's.
            m.indices.insert(m.indices.end(), {a, b, d, b, c, d});
        }
    // Skirts: a copy of each edge row hung below it, facing away from the chunk, to hide the cracks where a
    // neighbour of other detail meets this edge. A crack shows only as a step up seen from the lower side, and
    // the higher edge's skirt faces that way; a step down is hidden by the edge itself. Each hangs only as deep
    // as the lowest neighbour's edge can lie below this one's there (plus a little): deeper skirts are hidden
    // anyway, but their pixels still cost.
    constexpr float kSkirtMargin = 0.1f;
    const float height = data.Size().y;
    // `line` holds the edge's heights at every sample from its start; `own` are the edge's kept samples.
    // `inwardFirst`: the chunk lies on the side that (top, bottom, next bottom) faces.
    auto skirt = [&](std::uint32_t first, std::uint32_t count, std::uint32_t stride, const std::vector<float>& line,
                     const std::vector<int>& own, int start, bool inwardFirst) {
        const int last = own.back() - start;
        std::vector<float> below(count, 0.f);
        for (std::uint32_t i = 0; i + 1 < count; ++i)
        {
            float need = 0.f;
            for (int p = own[i] - start; p <= own[i + 1] - start; ++p)
                for (int lod = 0; lod < kLods; ++lod)
                    need = std::max(need, HeightAtStep(line, p, step, last) - HeightAtStep(line, p, 1 << lod, last));
            below[i] = std::max(below[i], need);
            below[i + 1] = std::max(below[i + 1], need);
        }
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (std::uint32_t i = 0; i < count; ++i)
        {
            Vertex v = m.vertices[first + i * stride];
            v.position.y -= below[i] * height + kSkirtMargin;
            m.vertices.push_back(v);
        }
        for (std::uint32_t i = 0; i + 1 < count; ++i)
        {
            const std::uint32_t top0 = first + i * stride, top1 = first + (i + 1) * stride;
            const std::uint32_t bot0 = base + i, bot1 = base + i + 1;
            if (inwardFirst)
                m.indices.insert(m.indices.end(), {top0, bot1, bot0, top0, top1, bot1});
            else
                m.indices.insert(m.indices.end(), {top0, bot0, bot1, top0, bot1, top1});
        }
    };
    auto row = [&](int z) {
        std::vector<float> line;
        for (int x = x0; x <= x1; ++x)
            line.push_back(data.GetHeight(x, z));
        return line;
    };
    auto column = [&](int x) {
        std::vector<float> line;
        for (int z = z0; z <= z1; ++z)
            line.push_back(data.GetHeight(x, z));
        return line;
    };
    // (top, bottom, next bottom) faces +z along a row and -x along a column.
    skirt(0, cols, 1, row(z0), xs, x0, true);
    skirt((rows - 1) * cols, cols, 1, row(z1), xs, x0, false);
    skirt(0, rows, cols, column(x0), zs, z0, false);
    skirt(cols - 1, rows, cols, column(x1), zs, z0, true);
    m.Changed();
    return m;
}

} // namespace vh::engine
