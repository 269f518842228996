#pragma once

#include "engine/math/Math.h"

#include <cstdint>
#include <vector>

namespace vh::engine
{

// Colours are packed as RGBA bytes, red in the lowest byte (the order the GPU reads them in).
std::uint32_t PackColor(const Color& c);
Color UnpackColor(std::uint32_t packed);

struct Vertex
{
    Vector3 position{0.f};
    Vector3 normal{0.f, 1.f, 0.f};
    std::uint32_t color = 0xFFFFFFFFu;
};

// Triangles in the CPU's memory. A triangle (a, b, c) faces where cross(b - a, c - a) points; every builder
// here keeps that rule, so the renderer can cull back faces. Meshes are shared (MeshLibrary) and drawn by
// many objects; the renderer keeps a GPU copy keyed by Id() and refreshes it when Version() rises.
class Mesh
{
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // Drawn from both sides (thin things such as grass blades): no back-face culling.
    bool twoSided = false;

    std::uint64_t Id() const { return m_Id; }
    std::uint32_t Version() const { return m_Version; }
    const Bounds& GetBounds() const { return m_Bounds; }
    std::size_t TriangleCount() const { return indices.size() / 3; }

    // Call after editing vertices or indices.
    void Changed();
    void Clear();

    std::uint32_t AddVertex(const Vector3& position, const Vector3& normal, std::uint32_t color);
    // A flat-shaded triangle with its own three vertices.
    void AddFlatTriangle(const Vector3& a, const Vector3& b, const Vector3& c, std::uint32_t color);
    // Copies `other` moved by `transform`, its vertex colours multiplied by `tint`.
    void Append(const Mesh& other, const Matrix4& transform, const Color& tint = Color::White());
    // Turns a smooth mesh into a faceted one: every triangle gets its own vertices and face normal.
    void MakeFlat();

private:
    std::uint64_t m_Id;
    std::uint32_t m_Version = 1;
    Bounds m_Bounds;
};

} // namespace vh::engine
