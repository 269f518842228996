/*
 * Draws icons from simple shapes by adding them to an ImGui draw list, with coordinates and sizes
 * converted on the way. The constructor derives a darker and a lighter tone from the main colour,
 * so an icon can be shaded from one colour. The list is held by reference and must outlive the
 * canvas.
 */
#include "engine/render/IconCanvas.h"

#include <algorithm>
#include <vector>

namespace vh::engine
{

namespace
{
// Scales the colour channels and keeps alpha. The clamp stops a factor above 1 from overflowing:
// 0.8 at 1.35 would be 1.08 and becomes 1.
ImU32 Shade(ImU32 c, float f)
{
    ImVec4 v = ImGui::ColorConvertU32ToFloat4(c);
    return ImGui::ColorConvertFloat4ToU32(
        {Math::Clamp01(v.x * f), Math::Clamp01(v.y * f), Math::Clamp01(v.z * f), v.w});
}
} // namespace

IconCanvas::IconCanvas(ImDrawList& list, float x, float y, float width, float height, ImU32 mainColor,
                       ImU32 accentColor)
    : main(mainColor), accent(accentColor), m_List(list), m_X(x), m_Y(y), m_Width(width), m_Height(height),
      m_Size(std::min(width, height))
{
    dark = Shade(main, 0.6f);
    light = Shade(main, 1.35f);
    // A fully transparent accent counts as none given, so `dark` must be set before this.
    if (((accent >> IM_COL32_A_SHIFT) & 0xFF) == 0)
        accent = dark;
}

void IconCanvas::Rect(float u0, float v0, float u1, float v1, ImU32 c, float rounding) const
{
    m_List.AddRectFilled(P(u0, v0), P(u1, v1), c, S(rounding));
}

void IconCanvas::Frame(float u0, float v0, float u1, float v1, ImU32 c, float thickness, float rounding) const
{
    m_List.AddRect(P(u0, v0), P(u1, v1), c, S(rounding), 0, S(thickness));
}

void IconCanvas::Circle(float u, float v, float r, ImU32 c) const { m_List.AddCircleFilled(P(u, v), S(r), c, 24); }

void IconCanvas::Ring(float u, float v, float r, ImU32 c, float thickness) const
{
    m_List.AddCircle(P(u, v), S(r), c, 32, S(thickness));
}

void IconCanvas::Line(float u0, float v0, float u1, float v1, ImU32 c, float thickness) const
{
    m_List.AddLine(P(u0, v0), P(u1, v1), c, S(thickness));
}

void IconCanvas::Tri(float u0, float v0, float u1, float v1, float u2, float v2, ImU32 c) const
{
    m_List.AddTriangleFilled(P(u0, v0), P(u1, v1), P(u2, v2), c);
}

// Takes u, v pairs that must outline a convex shape; an odd last number is ignored.
void IconCanvas::Poly(std::initializer_list<float> uv, ImU32 c) const
{
    std::vector<ImVec2> points;
    for (auto it = uv.begin(); it + 1 < uv.end(); it += 2)
        points.push_back(P(*it, *(it + 1)));
    m_List.AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), c);
}

void IconCanvas::Arc(float u, float v, float r, float from, float to, ImU32 c, float thickness) const
{
    m_List.PathArcTo(P(u, v), S(r), from, to, 24);
    m_List.PathStroke(c, 0, S(thickness));
}

void IconCanvas::Pie(float u, float v, float r, float from, float to, ImU32 c) const
{
    // Quarter turns at most, so every piece stays convex.
    const float step = Math::Pi * 0.5f;
    const float dir = to >= from ? 1.f : -1.f;
    // The small margin keeps rounding from adding a sliver at the end. Going from 0 to 2 radians
    // gives two pieces, 0 to 1.571 and 1.571 to 2; `dir` lets the sweep run backwards too.
    for (float a = from; dir * (to - a) > 1e-4f; a += dir * step)
    {
        const float b = dir > 0 ? std::min(a + step, to) : std::max(a - step, to);
        m_List.PathLineTo(P(u, v));
        m_List.PathArcTo(P(u, v), S(r), a, b, 12);
        m_List.PathFillConvex(c);
    }
}

} // namespace vh::engine
