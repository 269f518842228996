/*
 * Turns a shape name into a drawing call on a canvas laid over the target rectangle. Draw looks in
 * the built-in table first and in the registered one only after a miss, so registering a built-in
 * name doesn't change what is drawn. Both tables are created on first use, so shapes can be
 * registered from static initialisers in other files whatever order those run in.
 */
#include "engine/render/IconPainter.h"

#include "engine/render/IconCanvas.h"

#include <functional>
#include <map>

namespace vh::engine
{

namespace
{
using Painter = IconPainter::Painter;

constexpr float kPi = Math::Pi;

// The shapes of the UI.
void Circle(const IconCanvas& c) { c.Circle(0.5f, 0.5f, 0.5f, c.main); }
void RingShape(const IconCanvas& c) { c.Ring(0.5f, 0.5f, 0.46f, c.main, 0.07f); }
// The corner radius is a quarter of the shorter side, capped at 16 pixels: a shorter side of 40
// gives min(0.25, 0.4), so 10 pixels, and one of 100 gives min(0.25, 0.16), so 16 pixels.
void Rounded(const IconCanvas& c) { c.Rect(0.f, 0.f, 1.f, 1.f, c.main, std::min(0.25f, c.Units(16.f))); }
void SlotFrame(const IconCanvas& c)
{
    c.Rect(0.f, 0.f, 1.f, 1.f, c.main, 0.1f);
    c.Frame(0.03f, 0.03f, 0.97f, 0.97f, c.accent, 0.05f, 0.1f);
}
void ArrowUp(const IconCanvas& c) { c.Tri(0.5f, 0.15f, 0.9f, 0.75f, 0.1f, 0.75f, c.main); }
void ArrowDown(const IconCanvas& c) { c.Tri(0.1f, 0.25f, 0.9f, 0.25f, 0.5f, 0.85f, c.main); }
void ArrowLeft(const IconCanvas& c) { c.Tri(0.15f, 0.5f, 0.75f, 0.1f, 0.75f, 0.9f, c.main); }
void ArrowRight(const IconCanvas& c) { c.Tri(0.25f, 0.1f, 0.85f, 0.5f, 0.25f, 0.9f, c.main); }
void Cross(const IconCanvas& c)
{
    c.Line(0.2f, 0.2f, 0.8f, 0.8f, c.main, 0.14f);
    c.Line(0.8f, 0.2f, 0.2f, 0.8f, c.main, 0.14f);
}
void Check(const IconCanvas& c)
{
    c.Line(0.15f, 0.55f, 0.4f, 0.8f, c.main, 0.14f);
    c.Line(0.4f, 0.8f, 0.85f, 0.25f, c.main, 0.14f);
}
void Hand(const IconCanvas& c)
{
    c.Rect(0.28f, 0.45f, 0.78f, 0.9f, c.main, 0.12f);
    // Four fingers, 0.09 wide and 0.12 apart; the outer two start 0.08 lower, so they look
    // shorter.
    for (int i = 0; i < 4; ++i)
        c.Rect(0.3f + i * 0.12f, 0.15f + (i == 0 || i == 3 ? 0.08f : 0.f), 0.39f + i * 0.12f, 0.6f, c.main, 0.05f);
    c.Poly({0.28f, 0.6f, 0.12f, 0.45f, 0.18f, 0.38f, 0.34f, 0.52f}, c.main);
}
void Backpack(const IconCanvas& c)
{
    c.Rect(0.22f, 0.25f, 0.78f, 0.92f, c.main, 0.14f);
    c.Arc(0.5f, 0.27f, 0.14f, kPi, 2.f * kPi, c.dark, 0.06f);
    c.Rect(0.3f, 0.55f, 0.7f, 0.8f, c.accent, 0.06f);
    c.Line(0.3f, 0.45f, 0.7f, 0.45f, c.dark, 0.04f);
}
} // namespace

bool IconPainter::Knows(std::string_view shape)
{
    // Copies the whole name list on each call, which makes this dearer than the map lookups in
    // Draw.
    for (const std::string& s : Shapes())
        if (s == shape)
            return true;
    return false;
}

namespace
{
const std::map<std::string, Painter, std::less<>>& UiShapes()
{
    // The transparent std::less lets find take a string_view without building a std::string.
    static const std::map<std::string, Painter, std::less<>> shapes = {
        {"circle", Circle},
        {"ring", RingShape},
        {"rounded", Rounded},
        {"slot_frame", SlotFrame},
        {"arrow_up", ArrowUp},
        {"arrow_down", ArrowDown},
        {"arrow_left", ArrowLeft},
        {"arrow_right", ArrowRight},
        {"cross", Cross},
        {"check", Check},
        {"hand", Hand},
        {"backpack", Backpack},
    };
    return shapes;
}

std::map<std::string, Painter, std::less<>>& RegisteredShapes()
{
    static std::map<std::string, Painter, std::less<>> shapes;
    return shapes;
}
} // namespace

void IconPainter::Register(std::string name, Painter painter) { RegisteredShapes()[std::move(name)] = painter; }

std::vector<std::string> IconPainter::Shapes()
{
    std::vector<std::string> names;
    for (const auto& [name, painter] : RegisteredShapes())
        names.push_back(name);
    for (const auto& [name, painter] : UiShapes())
        names.push_back(name);
    return names;
}

bool IconPainter::Draw(ImDrawList& list, std::string_view shape, float x, float y, float w, float h, const Color& color,
                       const Color& accent)
{
    const ImU32 main = ImGui::ColorConvertFloat4ToU32({color.r, color.g, color.b, color.a});
    // The accent fades along with the main colour: alphas of 0.5 and 0.5 give a detail alpha of
    // 0.25.
    const ImU32 detail = ImGui::ColorConvertFloat4ToU32({accent.r, accent.g, accent.b, accent.a * color.a});
    // Panels and frames fill their rectangle; everything else keeps its proportions.
    if (shape == "rounded" || shape == "slot_frame")
    {
        // Both names are keys of the built-in table, so at() can't throw here.
        UiShapes().at(std::string(shape))(IconCanvas(list, x, y, w, h, main, detail));
        return true;
    }
    const float size = std::min(w, h);
    // Centres the square: in a 100 by 40 rectangle it is 40 wide and starts 30 from the left.
    const IconCanvas canvas(list, x + (w - size) * 0.5f, y + (h - size) * 0.5f, size, size, main, detail);
    auto it = UiShapes().find(shape);
    if (it != UiShapes().end())
    {
        it->second(canvas);
        return true;
    }
    auto registered = RegisteredShapes().find(shape);
    if (registered == RegisteredShapes().end())
        return false;
    registered->second(canvas);
    return true;
}

} // namespace vh::engine
