/*
 * Builds the primitive meshes from rings, grids and subdivided faces. Each builder adds vertices,
 * joins them with indices that count from the start of the vertex list, and ends with Changed so
 * that the bounds match. Corners are shared where the surface is smooth and repeated where normals
 * differ, as at the rim of a cylinder's cap. Ring angles start at +Z and turn towards +X, and the
 * index orders rely on that direction to face outwards.
 */
#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace vh::engine
{

namespace
{
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// Splits the quad along a-c. The corners must come in order around the edge, so that both
// triangles face the same way.
void AddQuad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A ring of vertices around the Y axis at height y, facing outwards tilted by `normalY`.
void AddRing(Mesh& m, int segments, float radius, float y, float normalY)
{
    // One vertex more than there are segments: the last lies on the first, so StitchRings and
    // AddCap can use i + 1 without wrapping round. For 16 segments a ring is 17 vertices.
    for (int i = 0; i <= segments; ++i)
    {
        const float a = 2.f * Math::Pi * static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 dir(std::sin(a), 0.f, std::cos(a));
        m.AddVertex(dir * radius + Vector3(0, y, 0), Math::Normalized(dir + Vector3(0, normalY, 0)), kWhite);
    }
}

// A flat disc at height y facing up (or down).
void AddCap(Mesh& m, int segments, float radius, float y, bool up)
{
    const Vector3 n(0, up ? 1.f : -1.f, 0);
    const std::uint32_t centre = m.AddVertex({0, y, 0}, n, kWhite);
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    // The ring is used for its positions; its outward normals are then overwritten with the cap's
    // own.
    AddRing(m, segments, radius, y, 0.f);
    for (int i = 0; i <= segments; ++i)
        m.vertices[first + i].normal = n;
    for (int i = 0; i < segments; ++i)
    {
        const std::uint32_t a = first + i, b = first + i + 1;
        if (up)
            m.indices.insert(m.indices.end(), {centre, a, b});
        else
            m.indices.insert(m.indices.end(), {centre, b, a});
    }
}

// Side quads between two rings laid out by AddRing (lower ring first).
void StitchRings(Mesh& m, std::uint32_t lower, std::uint32_t upper, int segments)
{
    for (int i = 0; i < segments; ++i)
        AddQuad(m, lower + i, lower + i + 1, upper + i + 1, upper + i);
}
} // namespace

Mesh MeshFactory::Box(const Vector3& size)
{
    Mesh m;
    const Vector3 h = size * 0.5f;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals)
    {
        // u must not run along n, or the cross product below would vanish; X serves for the top
        // and bottom faces, Y for the rest.
        const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        const Vector3 v = glm::cross(n, u);
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        // Size (2, 4, 6) gives h = (1, 2, 3). For n = +X, c is (1, 0, 0), du (0, 2, 0) and dv (0,
        // 0, 3), so the corners are (1, ±2, ±3).
        const Vector3 c = n * h;
        const Vector3 du = u * h, dv = v * h;
        m.AddVertex(c - du - dv, n, kWhite);
        m.AddVertex(c + du - dv, n, kWhite);
        m.AddVertex(c + du + dv, n, kWhite);
        m.AddVertex(c - du + dv, n, kWhite);
        // cross(u, v) = cross(u, cross(n, u)) = n, so walking -u-v, +u-v, +u+v faces outwards.
        AddQuad(m, base, base + 1, base + 2, base + 3);
    }
    m.Changed();
    return m;
}

Mesh MeshFactory::Cylinder(int segments)
{
    Mesh m;
    const auto lower = static_cast<std::uint32_t>(m.vertices.size());
    AddRing(m, segments, 0.5f, -1.f, 0.f);
    const auto upper = static_cast<std::uint32_t>(m.vertices.size());
    AddRing(m, segments, 0.5f, 1.f, 0.f);
    StitchRings(m, lower, upper, segments);
    AddCap(m, segments, 0.5f, 1.f, true);
    AddCap(m, segments, 0.5f, -1.f, false);
    m.Changed();
    return m;
}

Mesh MeshFactory::Cone(int segments)
{
    Mesh m;
    // Side normals lean up by the slope: radius 0.5 over height 1.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    AddRing(m, segments, 0.5f, -0.5f, 0.5f);
    for (int i = 0; i < segments; ++i)
    {
        // Each side triangle has its own tip vertex, because the normal there differs from face to
        // face. It takes the angle midway along the segment: with 16 segments the first is at
        // 11.25 degrees.
        const float a = 2.f * Math::Pi * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        const Vector3 n = Math::Normalized(Vector3(std::sin(a), 0.5f, std::cos(a)));
        const std::uint32_t tip = m.AddVertex({0, 0.5f, 0}, n, kWhite);
        m.indices.insert(m.indices.end(), {base + i, base + i + 1, tip});
    }
    AddCap(m, segments, 0.5f, -0.5f, false);
    m.Changed();
    return m;
}

Mesh MeshFactory::Sphere(int rings, int segments)
{
    Mesh m;
    for (int r = 0; r <= rings; ++r)
    {
        // phi climbs from -90 to 90 degrees, so row 0 is the bottom pole and StitchRings gets the
        // lower row first. With 10 rings a step is 18 degrees and row 5 is the equator.
        const float phi = Math::Pi * static_cast<float>(r) / static_cast<float>(rings) - Math::Pi * 0.5f;
        const float y = std::sin(phi), radius = std::cos(phi);
        for (int s = 0; s <= segments; ++s)
        {
            const float a = 2.f * Math::Pi * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 n(std::sin(a) * radius, y, std::cos(a) * radius);
            m.AddVertex(n * 0.5f, n, kWhite);
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        StitchRings(m, r * stride, (r + 1) * stride, segments);
    m.Changed();
    return m;
}

Mesh MeshFactory::Capsule(int rings, int segments)
{
    Mesh m;
    // Two hemispheres of radius 0.5 whose centres sit 0.5 above and below the origin.
    const int half = rings / 2;
    for (int r = 0; r <= rings + 1; ++r)
    {
        // The equator row is laid twice, once for each hemisphere, and the band between the copies
        // becomes the straight side. With 8 rings, rows 4 and 5 both have k = 4 and phi = 0, at y
        // = -0.5 and 0.5. rings must be even for that row to fall on the equator.
        const bool top = r > half;
        const int k = top ? r - 1 : r;
        const float phi = Math::Pi * static_cast<float>(k) / static_cast<float>(rings) - Math::Pi * 0.5f;
        const float y = std::sin(phi), radius = std::cos(phi);
        const float offset = top ? 0.5f : -0.5f;
        for (int s = 0; s <= segments; ++s)
        {
            const float a = 2.f * Math::Pi * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 n(std::sin(a) * radius, y, std::cos(a) * radius);
            m.AddVertex(n * 0.5f + Vector3(0, offset, 0), n, kWhite);
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r <= rings; ++r)
        StitchRings(m, r * stride, (r + 1) * stride, segments);
    m.Changed();
    return m;
}

Mesh MeshFactory::Plane(float size, int cells)
{
    Mesh m;
    const float step = size / static_cast<float>(cells);
    const float start = -size * 0.5f;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            m.AddVertex({start + x * step, 0.f, start + z * step}, {0, 1, 0}, kWhite);
    const auto stride = static_cast<std::uint32_t>(cells + 1);
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
        {
            // With 10 cells the stride is 11, so z = 1, x = 2 gives a = 13 and the quad 13, 24,
            // 25, 14; going along Z first makes it face up.
            const std::uint32_t a = z * stride + x;
            AddQuad(m, a, a + stride, a + stride + 1, a + 1);
        }
    m.Changed();
    return m;
}

Mesh MeshFactory::Quad()
{
    // Stands in the XY plane facing -Z, towards a camera looking along +Z.
    Mesh m;
    const Vector3 n(0, 0, -1);
    m.AddVertex({-0.5f, -0.5f, 0}, n, kWhite);
    m.AddVertex({-0.5f, 0.5f, 0}, n, kWhite);
    m.AddVertex({0.5f, 0.5f, 0}, n, kWhite);
    m.AddVertex({0.5f, -0.5f, 0}, n, kWhite);
    AddQuad(m, 0, 1, 2, 3);
    m.Changed();
    return m;
}

Mesh MeshFactory::Icosphere(int subdivisions)
{
    Mesh m;
    // The golden ratio: with it the twelve corners below are evenly spaced and the faces
    // equilateral.
    const float t = (1.f + std::sqrt(5.f)) * 0.5f;
    const Vector3 corners[12] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                 {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (const Vector3& c : corners)
        m.AddVertex(glm::normalize(c), glm::normalize(c), kWhite);
    std::vector<std::uint32_t> faces = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                                        4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                                        6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    for (int level = 0; level < subdivisions; ++level)
    {
        // Holds the middle vertex of each edge split at this level, so the two triangles that
        // share an edge also share its new vertex. Going from 20 to 80 faces then takes the
        // vertices from 12 to 42.
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middles;
        auto middle = [&](std::uint32_t a, std::uint32_t b) {
            // Neighbours name their shared edge in opposite directions, (a, b) and (b, a); sorting
            // gives both the same key.
            const auto key = std::minmax(a, b);
            auto it = middles.find(key);
            if (it != middles.end())
                return it->second;
            const Vector3 p = glm::normalize(m.vertices[a].position + m.vertices[b].position);
            const std::uint32_t i = m.AddVertex(p, p, kWhite);
            middles.emplace(key, i);
            return i;
        };
        std::vector<std::uint32_t> next;
        next.reserve(faces.size() * 4);
        for (std::size_t i = 0; i < faces.size(); i += 3)
        {
            const std::uint32_t a = faces[i], b = faces[i + 1], c = faces[i + 2];
            const std::uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            // Three corner triangles and the central one, all wound like their parent so they
            // still face outwards.
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        faces.swap(next);
    }
    m.indices = std::move(faces);
    m.Changed();
    return m;
}

} // namespace vh::engine
