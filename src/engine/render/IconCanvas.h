#pragma once

#include "engine/math/Math.h"

#include <imgui.h>
#include <initializer_list>

namespace vh::engine
{

// A unit square (0..1, y down) laid over a screen rectangle, with the few strokes icons are drawn from.
// Lengths (radii, thicknesses) are shares of the rectangle's shorter side. What shape painters draw with.
class IconCanvas
{
public:
    IconCanvas(ImDrawList& list, float x, float y, float width, float height, ImU32 main, ImU32 accent);

    ImVec2 P(float u, float v) const { return {m_X + u * m_Width, m_Y + v * m_Height}; }
    float S(float u) const { return u * m_Size; }
    // Screen pixels as a share of the shorter side.
    float Units(float pixels) const { return m_Size > 0.f ? pixels / m_Size : 0.f; }

    void Rect(float u0, float v0, float u1, float v1, ImU32 c, float rounding = 0.f) const;
    void Frame(float u0, float v0, float u1, float v1, ImU32 c, float thickness, float rounding = 0.f) const;
    void Circle(float u, float v, float r, ImU32 c) const;
    void Ring(float u, float v, float r, ImU32 c, float thickness) const;
    void Line(float u0, float v0, float u1, float v1, ImU32 c, float thickness) const;
    void Tri(float u0, float v0, float u1, float v1, float u2, float v2, ImU32 c) const;
    // A convex polygon from (u, v) pairs.
    void Poly(std::initializer_list<float> uv, ImU32 c) const;
    void Arc(float u, float v, float r, float from, float to, ImU32 c, float thickness) const;
    // A filled pie slice; angles in radians, 0 = right, growing clockwise on screen.
    void Pie(float u, float v, float r, float from, float to, ImU32 c) const;

    ImU32 main, accent, dark, light;

private:
    ImDrawList& m_List;
    float m_X, m_Y, m_Width, m_Height, m_Size;
};

} // namespace vh::engine
