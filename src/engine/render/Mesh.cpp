/*
 * Builds triangle lists in memory and tracks when they change. AddVertex, AddFlatTriangle and
 * Append only push data and leave the bounds and version alone, so a builder calls Changed once at
 * the end. Clear, MakeFlat and assignment do that themselves. Each constructed mesh takes its own
 * id, which it keeps for life.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>

namespace vh::engine
{

namespace
{
// The counter is atomic, so meshes built on different threads still get different ids; the first
// is 1.
std::uint64_t NextMeshId()
{
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// Clamping keeps a channel within its 8 bits, or it would spill into its neighbour in PackColor.
// 0.5 gives 127.5, which lround takes to 128.
std::uint32_t ToByte(float v) { return static_cast<std::uint32_t>(std::lround(Math::Clamp01(v) * 255.f)); }
} // namespace

std::uint32_t PackColor(const Color& c)
{
    return ToByte(c.r) | (ToByte(c.g) << 8) | (ToByte(c.b) << 16) | (ToByte(c.a) << 24);
}

Color UnpackColor(std::uint32_t p)
{
    return {(p & 0xFF) / 255.f, ((p >> 8) & 0xFF) / 255.f, ((p >> 16) & 0xFF) / 255.f, ((p >> 24) & 0xFF) / 255.f};
}

Mesh::Mesh() : m_Id(NextMeshId()) {}

// A copy is a different mesh to the GPU cache.
Mesh::Mesh(const Mesh& other)
    : vertices(other.vertices), indices(other.indices), twoSided(other.twoSided), m_Id(NextMeshId()),
      m_Bounds(other.m_Bounds)
{
}

// Keeps this mesh's own id and raises its version instead, and works the bounds out afresh from
// the copied vertices.
Mesh& Mesh::operator=(const Mesh& other)
{
    vertices = other.vertices;
    indices = other.indices;
    twoSided = other.twoSided;
    Changed();
    return *this;
}

void Mesh::Changed()
{
    ++m_Version;
    if (vertices.empty())
    {
        m_Bounds = {};
        return;
    }
    Vector3 lo = vertices.front().position, hi = lo;
    for (const Vertex& v : vertices)
    {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    m_Bounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::Clear()
{
    vertices.clear();
    indices.clear();
    Changed();
}

std::uint32_t Mesh::AddVertex(const Vector3& position, const Vector3& normal, std::uint32_t color)
{
    vertices.push_back({position, normal, color});
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void Mesh::AddFlatTriangle(const Vector3& a, const Vector3& b, const Vector3& c, std::uint32_t color)
{
    const Vector3 n = Math::Normalized(glm::cross(b - a, c - a));
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({a, n, color});
    vertices.push_back({b, n, color});
    vertices.push_back({c, n, color});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void Mesh::Append(const Mesh& other, const Matrix4& transform, const Color& tint)
{
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // Normals need the inverse transpose to stay square to a stretched surface: a scale of (2, 1,
    // 1) turns (1, 1, 0) into (0.5, 1, 0) before normalizing. The transform must be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform turns the winding inside out; swap two corners to keep faces outward.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.f;
    for (const Vertex& v : other.vertices)
    {
        Color c = UnpackColor(v.color);
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        vertices.push_back(
            {Vector3(transform * Vector4(v.position, 1.f)), Math::Normalized(normalMatrix * v.normal), PackColor(c)});
    }
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3)
    {
        const std::uint32_t a = base + other.indices[i], b = base + other.indices[i + 1],
                            c = base + other.indices[i + 2];
        if (mirrored)
            indices.insert(indices.end(), {a, c, b});
        else
            indices.insert(indices.end(), {a, b, c});
    }
}

void Mesh::MakeFlat()
{
    // The old lists are swapped out first, because AddFlatTriangle appends to the member vectors
    // while the old corners are still being read.
    std::vector<Vertex> oldVertices;
    std::vector<std::uint32_t> oldIndices;
    oldVertices.swap(vertices);
    oldIndices.swap(indices);
    vertices.reserve(oldIndices.size());
    indices.reserve(oldIndices.size());
    for (std::size_t i = 0; i + 2 < oldIndices.size(); i += 3)
    {
        const Vertex& a = oldVertices[oldIndices[i]];
        const Vertex& b = oldVertices[oldIndices[i + 1]];
        const Vertex& c = oldVertices[oldIndices[i + 2]];
        // A face takes one colour, that of its first corner.
        AddFlatTriangle(a.position, b.position, c.position, a.color);
    }
    Changed();
}

} // namespace vh::engine
