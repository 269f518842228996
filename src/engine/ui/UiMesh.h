#pragma once

#include "engine/math/Math.h"
#include "engine/ui/UiTexture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vh::engine
{

// A colour of four bytes, for vertices: many of them are written every frame.
struct UiColor32
{
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    static UiColor32 From(const Color& c);
    bool operator==(const UiColor32&) const = default;
};

struct UiVertex
{
    // Screen pixels.
    Vector2 position;
    // Of the mesh's texture, 0..1 from its top-left; ignored without one.
    Vector2 uv;
    UiColor32 color;
};

// Triangles a graphic builds itself in screen pixels (a map, markers, an arrow), with one texture or none.
struct UiMesh
{
    std::vector<UiVertex> vertices;
    // Three per triangle, into `vertices`.
    std::vector<std::uint16_t> indices;
    std::shared_ptr<const UiTexture> texture;

    void Clear()
    {
        vertices.clear();
        indices.clear();
        texture.reset();
    }
    bool Empty() const { return indices.empty(); }
    // The index the next vertex will get.
    std::uint16_t Next() const { return static_cast<std::uint16_t>(vertices.size()); }
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c)
    {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
};

} // namespace vh::engine
