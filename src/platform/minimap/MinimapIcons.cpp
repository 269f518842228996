/*
 * Holds the marker icons, converts between icon values and names, and appends icons to a mesh as
 * coloured triangles. Each shape is written once as convex pieces in a unit square, then flattened
 * into points, layers and indices; both tables are built on first use and kept. Adding an icon
 * then only has to scale, turn, colour and copy the ready points. The tables are indexed by the
 * enum's value, so the enum and the table entries must stay in step.
 */
#include "platform/minimap/MinimapIcons.h"

#include <cmath>
#include <vector>

namespace vh::platform
{

namespace
{

using engine::Vector2;

// One convex piece of an icon in a unit square (y down, the icon's top at y = -1). Detail pieces are drawn
// over the fill in the outline's colour.
struct Piece
{
    // In order around the edge; Flatten cuts the piece into triangles that share the first point,
    // which works only for a convex outline.
    std::vector<Vector2> points;
    bool detail = false;
};

struct Shape
{
    // Views a string literal, so what Name returns stays valid.
    std::string_view name;
    std::vector<Piece> pieces;
};

// The points start at the top and run clockwise on screen: with 12 sides, i = 0 gives (0, -1) and
// i = 3 gives (1, 0), scaled by the radius and moved to the centre.
std::vector<Vector2> Circle(Vector2 centre, float radius, int sides)
{
    std::vector<Vector2> out;
    for (int i = 0; i < sides; ++i)
    {
        const float a = 2.f * engine::Math::Pi * static_cast<float>(i) / static_cast<float>(sides);
        out.push_back(centre + radius * Vector2(std::sin(a), -std::cos(a)));
    }
    return out;
}

// A rectangle from end to end, widened by halfWidth on both sides. The two ends must differ, as a
// zero length has no direction to normalize.
std::vector<Vector2> Bar(Vector2 from, Vector2 to, float halfWidth)
{
    const Vector2 d = glm::normalize(to - from);
    const Vector2 n(-d.y * halfWidth, d.x * halfWidth);
    return {from + n, to + n, to - n, from - n};
}

std::vector<Shape> MakeShapes()
{
    // One slot per icon, sized from Arrow, which must therefore stay the last value of the enum.
    std::vector<Shape> s(static_cast<std::size_t>(MinimapIcon::Arrow) + 1);
    s[static_cast<int>(MinimapIcon::Dot)] = {"dot", {{Circle({0.f, 0.f}, 1.f, 12)}}};
    const std::vector<Vector2> square = {{-0.8f, -0.8f}, {0.8f, -0.8f}, {0.8f, 0.8f}, {-0.8f, 0.8f}};
    s[static_cast<int>(MinimapIcon::Square)] = {"square", {{square}}};
    s[static_cast<int>(MinimapIcon::Diamond)] = {"diamond", {{{{0.f, -1.f}, {1.f, 0.f}, {0.f, 1.f}, {-1.f, 0.f}}}}};
    s[static_cast<int>(MinimapIcon::Triangle)] = {"triangle", {{{{0.f, -1.f}, {0.95f, 0.75f}, {-0.95f, 0.75f}}}}};
    s[static_cast<int>(MinimapIcon::Cross)] = {
        "cross", {{Bar({-0.75f, -0.75f}, {0.75f, 0.75f}, 0.26f)}, {Bar({0.75f, -0.75f}, {-0.75f, 0.75f}, 0.26f)}}};
    s[static_cast<int>(MinimapIcon::Drop)] = {
        "drop", {{Circle({0.f, 0.3f}, 0.68f, 12)}, {{{0.f, -1.f}, {0.6f, 0.05f}, {-0.6f, 0.05f}}}}};
    s[static_cast<int>(MinimapIcon::Flame)] = {
        "flame",
        {{{{0.f, -1.f}, {0.62f, 0.05f}, {0.5f, 0.7f}, {0.f, 0.95f}, {-0.5f, 0.7f}, {-0.62f, 0.05f}}},
         {{{0.f, 0.05f}, {0.24f, 0.55f}, {0.f, 0.75f}, {-0.24f, 0.55f}}, true}}};
    s[static_cast<int>(MinimapIcon::Tent)] = {
        "tent", {{{{0.f, -0.95f}, {1.f, 0.8f}, {-1.f, 0.8f}}}, {{{0.f, 0.05f}, {0.32f, 0.8f}, {-0.32f, 0.8f}}, true}}};
    // Ten points around the star, 36 degrees apart: even ones are the tips at radius 1, odd ones
    // the notches at 0.45.
    std::vector<Vector2> star;
    for (int i = 0; i < 10; ++i)
    {
        const float a = engine::Math::Pi * static_cast<float>(i) / 5.f;
        const float r = i % 2 == 0 ? 1.f : 0.45f;
        star.emplace_back(r * std::sin(a), -r * std::cos(a));
    }
    // A star is not convex, so it is split into the pentagon of its five notches and one triangle
    // per tip.
    Shape starShape{"star", {{{star[9], star[1], star[3], star[5], star[7]}}}};
    // Each tip joins the notches on both sides; adding 9 modulo 10 steps back by one without going
    // negative, so tip 0 uses points 9, 0 and 1.
    for (int i = 0; i < 10; i += 2)
        starShape.pieces.push_back({{star[(i + 9) % 10], star[i], star[i + 1]}});
    s[static_cast<int>(MinimapIcon::Star)] = std::move(starShape);
    s[static_cast<int>(MinimapIcon::Crate)] = {
        "crate",
        {{square},
         {{{-0.8f, -0.12f}, {0.8f, -0.12f}, {0.8f, 0.12f}, {-0.8f, 0.12f}}, true},
         {{{-0.12f, -0.8f}, {0.12f, -0.8f}, {0.12f, 0.8f}, {-0.12f, 0.8f}}, true}}};
    // A chevron pointing up, in two halves so that each piece is convex.
    s[static_cast<int>(MinimapIcon::Arrow)] = {
        "arrow", {{{{0.f, -1.f}, {0.f, 0.4f}, {-0.66f, 0.85f}}}, {{{0.f, -1.f}, {0.66f, 0.85f}, {0.f, 0.4f}}}}};
    return s;
}

// How much bigger than the fill the outline is drawn.
constexpr float kOutline = 1.32f;

// A shape flattened for drawing: its points in drawing order (outline pieces, fill pieces, detail pieces),
// each with the layer it belongs to, and the triangles as indices into them.
struct Drawing
{
    std::vector<Vector2> points;
    // 0 outline, 1 fill, 2 detail.
    std::vector<std::uint8_t> layers;
    // Counted from this drawing's own first point; Add shifts them to where the points land in the
    // mesh.
    std::vector<std::uint16_t> indices;
};

// Turns each shape into one list of points and triangles, at the same position in the result as in
// the input, so the icon's value finds both.
std::vector<Drawing> Flatten(const std::vector<Shape>& shapes)
{
    std::vector<Drawing> out;
    for (const Shape& shape : shapes)
    {
        Drawing d;
        const auto add = [&](const Piece& piece, std::uint8_t layer) {
            const auto first = static_cast<std::uint16_t>(d.points.size());
            for (const Vector2& p : piece.points)
            {
                d.points.push_back(p);
                d.layers.push_back(layer);
            }
            // A fan around the piece's first point: n points give n - 2 triangles, so a square
            // becomes 0, 1, 2 and 0, 2, 3.
            for (std::size_t i = 1; i + 1 < piece.points.size(); ++i)
                for (const std::size_t k : {std::size_t{0}, i, i + 1})
                    d.indices.push_back(static_cast<std::uint16_t>(first + k));
        };
        // The outlines of all pieces go before any fill. Otherwise the border of the cross's
        // second bar would be drawn over the fill of its first.
        for (const Piece& p : shape.pieces)
            if (!p.detail)
                add(p, 0);
        for (const Piece& p : shape.pieces)
            if (!p.detail)
                add(p, 1);
        // Details come last so that they lie on top of the fill, and they get no outline of their
        // own.
        for (const Piece& p : shape.pieces)
            if (p.detail)
                add(p, 2);
        out.push_back(std::move(d));
    }
    return out;
}

const std::vector<Shape>& Shapes()
{
    static const std::vector<Shape> shapes = MakeShapes();
    return shapes;
}

const std::vector<Drawing>& Drawings()
{
    static const std::vector<Drawing> drawings = Flatten(Shapes());
    return drawings;
}

} // namespace

// The name must match exactly, including case. On failure `out` keeps its value, so a caller's
// default survives.
bool MinimapIcons::Parse(std::string_view name, MinimapIcon& out)
{
    const auto& shapes = Shapes();
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i].name == name)
        {
            out = static_cast<MinimapIcon>(i);
            return true;
        }
    return false;
}

std::string_view MinimapIcons::Name(MinimapIcon icon) { return Shapes()[static_cast<std::size_t>(icon)].name; }

std::string MinimapIcons::Names()
{
    std::string out;
    for (const Shape& s : Shapes())
        out += (out.empty() ? "" : ", ") + std::string(s.name);
    return out;
}

// Appends the icon after whatever the mesh already holds, so icons added later are drawn over
// earlier ones. Indices are 16-bit, so the mesh must not grow past 65,536 vertices.
void MinimapIcons::Add(engine::UiMesh& mesh, MinimapIcon icon, const engine::Vector2& centre, float radius, float turn,
                       engine::UiColor32 fill, engine::UiColor32 outline)
{
    if (radius <= 0.f)
        return;
    const Drawing& d = Drawings()[static_cast<std::size_t>(icon)];
    const float c = turn == 0.f ? 1.f : std::cos(turn), s = turn == 0.f ? 0.f : std::sin(turn);
    // Indexed by layer. The outline takes the full radius and the fill is shrunk inside it: a
    // radius of 13.2 leaves a fill of 10, and the rest shows as the border.
    const float scales[3] = {radius, radius / kOutline, radius / kOutline};
    const engine::UiColor32 colors[3] = {outline, fill, outline};

    const std::size_t firstVertex = mesh.vertices.size(), firstIndex = mesh.indices.size();
    mesh.vertices.resize(firstVertex + d.points.size());
    mesh.indices.resize(firstIndex + d.indices.size());
    // Taken after the resize, which may move the vertices in memory.
    engine::UiVertex* v = mesh.vertices.data() + firstVertex;
    const std::size_t n = d.points.size();
    // An unturned icon skips the rotation for each point.
    if (s == 0.f)
        for (std::size_t i = 0; i < n; ++i)
        {
            v[i].position = centre + d.points[i] * scales[d.layers[i]];
            v[i].color = colors[d.layers[i]];
        }
    else
        for (std::size_t i = 0; i < n; ++i)
        {
            const Vector2& p = d.points[i];
            // With y pointing down this turns clockwise: a quarter turn takes the top point (0,
            // -1) to (1, 0), the right.
            v[i].position = centre + Vector2(p.x * c - p.y * s, p.x * s + p.y * c) * scales[d.layers[i]];
            v[i].color = colors[d.layers[i]];
        }
    std::uint16_t* out = mesh.indices.data() + firstIndex;
    const auto base = static_cast<std::uint16_t>(firstVertex);
    for (std::size_t i = 0; i < d.indices.size(); ++i)
        out[i] = static_cast<std::uint16_t>(base + d.indices[i]);
}

} // namespace vh::platform
