#pragma once

#include "engine/math/Math.h"

#include <algorithm>

namespace vh::engine
{

// An axis-aligned rectangle of the UI: x, y is the top-left corner; y grows downwards, as on the screen.
struct UiRect
{
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    constexpr UiRect() = default;
    constexpr UiRect(float left, float top, float w, float h) : x(left), y(top), width(w), height(h) {}

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Empty() const { return width <= 0.f || height <= 0.f; }
    // Edges are inside on the top-left and outside on the bottom-right, so touching cells never both hit.
    bool Contains(const Vector2& p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }

    // The overlap; an empty rectangle when there is none.
    UiRect Intersect(const UiRect& o) const
    {
        const float left = std::max(x, o.x);
        const float top = std::max(y, o.y);
        const float right = std::min(x + width, o.x + o.width);
        const float bottom = std::min(y + height, o.y + o.height);
        if (right <= left || bottom <= top)
            return {left, top, 0.f, 0.f};
        return {left, top, right - left, bottom - top};
    }

    bool operator==(const UiRect&) const = default;
};

} // namespace vh::engine
