/*
 * Draws a window onto the ground around the player, or around the main camera when no player is
 * set. MakeView turns the widget's rectangle and the target's pose into a mapping between screen
 * and ground, which drawing and marker queries share. Each draw adds the ground first, then one
 * overlay mesh with rim, markers and arrow, then the north letter. The ground picture and the
 * markers come from MinimapSystem, and without it the window still draws a plain ground. The two
 * meshes are kept between frames and refilled once nothing else holds them.
 */
#include "platform/minimap/Minimap.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTree.h"
#include "platform/minimap/MinimapIcons.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/minimap/MinimapSystem.h"

#include <algorithm>
#include <cmath>

namespace vh::platform
{

namespace
{

using engine::UiColor32;
using engine::UiMesh;
using engine::Vector2;
using engine::Vector3;

constexpr int kRimSegments = 48;
// The overlay's indices are 16-bit.
constexpr std::size_t kMaxOverlayVertices = 60000;

// The returned copy and a draw command holding it raise the use count above 1, so a mesh is
// cleared only when the slot is its sole owner.
std::shared_ptr<UiMesh> Fresh(std::shared_ptr<UiMesh>& slot)
{
    // Last frame's commands may still hold the mesh; then it is left to them.
    if (!slot || slot.use_count() > 1)
        slot = std::make_shared<UiMesh>();
    else
        slot->Clear();
    return slot;
}

UiColor32 Tinted(const engine::Color& c, float alpha) { return UiColor32::From({c.r, c.g, c.b, c.a * alpha}); }

} // namespace

// The window as laid out this frame: where it is on the screen and how the ground maps onto it.
struct Minimap::View
{
    // In screen units, with y growing downwards. The radius is half the shorter side of the
    // rectangle, for the square shape too.
    Vector2 centre{0.f};
    float radius = 0.f;
    float metresPerPixel = 1.f;
    // The ground under the middle of the window (x, z).
    Vector2 ground{0.f};
    // The directions of the screen's right and up on the ground (x, z).
    Vector2 right{1.f, 0.f};
    Vector2 up{0.f, 1.f};
    // Both angles are in radians, clockwise from +z. The turn is how far the map itself is
    // rotated: the heading when it turns with the player, otherwise 0.
    float heading = 0.f;
    float turn = 0.f;
    bool hasTarget = false;

    // Up is subtracted because screen y grows downwards. At 0.5 metres per pixel, a point 20
    // pixels above the centre lies 10 metres along up.
    Vector2 GroundAt(const Vector2& screen) const
    {
        const Vector2 s = screen - centre;
        return ground + right * (s.x * metresPerPixel) - up * (s.y * metresPerPixel);
    }
};

Minimap::Minimap() { m_RaycastTarget = false; }

void Minimap::Configure(const engine::Config& c)
{
    CustomGraphic::Configure(c);
    std::string shape;
    if (c.Read("m_Shape", shape))
    {
        if (shape == "round")
            m_Shape = Shape::Round;
        else if (shape == "square")
            m_Shape = Shape::Square;
        else
            c.Fail("m_Shape", "must be \"round\" or \"square\", not \"" + shape + "\"");
    }
    c.Read("m_TurnWithPlayer", m_TurnWithPlayer);
    c.Read("m_ViewMetres", m_ViewMetres);
    c.ReadRef("m_Player", m_Player);
    c.Read("m_ArrowSize", m_ArrowSize);
    c.Read("m_RimWidth", m_RimWidth);
    c.Read("m_PinScale", m_PinScale);
    c.Read("m_ArrowColor", m_ArrowColor);
    c.Read("m_RimColor", m_RimColor);
    c.Read("m_OutlineColor", m_OutlineColor);
    c.Read("m_BackgroundColor", m_BackgroundColor);
    c.Read("m_ShowNorth", m_ShowNorth);
    c.Read("m_NorthColor", m_NorthColor);
    // Place and PicturePixelsPerMetre divide by it.
    if (m_ViewMetres <= 0.f)
        c.Fail("m_ViewMetres", "must be more than 0");
}

// Registered only while enabled; OnDisable undoes it. Without a system neither does anything.
void Minimap::OnEnable()
{
    if (MinimapSystem* system = MinimapSystem::Of(GetScene().GetEngine()))
        system->AddWidget(*this);
}

void Minimap::OnDisable()
{
    if (MinimapSystem* system = MinimapSystem::Of(GetScene().GetEngine()))
        system->RemoveWidget(*this);
}

// Negative scales become 0, which Shown then reports as hidden.
void Minimap::SetScale(float scale) { GetTransform().SetLocalScale(Vector3(std::max(0.f, scale))); }

float Minimap::Scale() const { return GetTransform().LocalScale().x; }

// The lossy scale includes the parents, so a parent scaled to zero hides the map as well.
bool Minimap::Shown() const
{
    const Vector3 s = GetTransform().LossyScale();
    return IsActiveAndEnabled() && s.x > 0.f && s.y > 0.f;
}

engine::Transform* Minimap::Target() const
{
    if (engine::Transform* player = m_Player.Get())
        return player;
    engine::Camera* camera = engine::Camera::Main();
    return camera ? &camera->GetTransform() : nullptr;
}

// Without a target the middle of the picture is used, then the origin. The area holds the lowest x
// and z followed by the extents: (-100, -50, 200, 100) gives x 0 and z 0.
Vector3 Minimap::Centre() const
{
    if (const engine::Transform* t = Target())
        return t->Position();
    if (const MinimapSystem* system = MinimapSystem::Of(GetScene().GetEngine()); system && system->Picture())
    {
        const engine::Vector4& a = system->PictureArea();
        return {a.x + a.z * 0.5f, 0.f, a.y + a.w * 0.5f};
    }
    return Vector3(0.f);
}

// Degrees clockwise from +z, from 0 up to but not including 360. Facing +x gives 90; facing -x
// gives -90, which becomes 270.
float Minimap::Heading() const
{
    const engine::Transform* t = Target();
    if (!t)
        return 0.f;
    Vector3 f = t->Forward();
    // Looking straight down, the top of the view points the way.
    if (f.x * f.x + f.z * f.z < 1e-8f)
        f = t->Up();
    if (f.x * f.x + f.z * f.z < 1e-8f)
        return 0.f;
    float degrees = std::atan2(f.x, f.z) * engine::Math::Rad2Deg;
    if (degrees < 0.f)
        degrees += 360.f;
    // A tiny negative angle plus 360 can round to exactly 360 in a float.
    return degrees >= 360.f ? 0.f : degrees;
}

bool Minimap::Place(const Vector3& world, bool keepOnRim, Placement& out) const
{
    // The offset is measured in window radii, so a rectangle of any size would do; this one has
    // radius 1.
    const View view = MakeView({0.f, 0.f, 2.f, 2.f});
    return Place(view, world, keepOnRim, out);
}

// The offset runs from -1 to 1 across the window, x to the right and y down. With 60 metres in
// view and north up, a marker 15 metres east lands at (0.5, 0). One 45 metres east reaches 1.5 and
// is pinned to (1, 0). When this returns false, the offset is left unset.
bool Minimap::Place(const View& view, const Vector3& world, bool keepOnRim, Placement& out) const
{
    const Vector2 d(world.x - view.ground.x, world.z - view.ground.y);
    const float half = m_ViewMetres * 0.5f;
    Vector2 o(glm::dot(d, view.right) / half, -glm::dot(d, view.up) / half);
    // Distance from the centre for the circle, the larger axis for the square. Dividing by it puts
    // the marker on the edge in the same direction.
    const float reach = m_Shape == Shape::Round ? glm::length(o) : std::max(std::fabs(o.x), std::fabs(o.y));
    out.pinned = reach > 1.f;
    if (out.pinned)
    {
        if (!keepOnRim)
            return false;
        o /= reach;
    }
    out.offset = o;
    return true;
}

std::vector<Minimap::PlacedMarker> Minimap::VisibleMarkers() const
{
    std::vector<PlacedMarker> out;
    const MinimapSystem* system = MinimapSystem::Of(GetScene().GetEngine());
    if (!system)
        return out;
    // Uses the same tests as the drawing, but without its limit on vertices.
    const View view = MakeView({0.f, 0.f, 2.f, 2.f});
    for (const engine::Ref<MinimapMarker>& ref : system->Markers())
    {
        MinimapMarker* m = ref.Get();
        Placement p;
        if (m && m->OnMap() && Place(view, m->WorldPosition(), m->m_KeepOnRim, p))
            out.push_back({m, p});
    }
    return out;
}

// How many picture pixels a metre should have for this window; 0 while the widget has no place on
// a canvas. Scale counts in two levels only, so small changes mostly leave the result alone. A
// 200-unit window at 1.5 device pixels per unit, showing 50 metres, gives 200 * 2 / 50 = 8.
float Minimap::PicturePixelsPerMetre() const
{
    engine::UiNode node;
    if (!engine::UiTree::Locate(GetGameObject(), node) || !node.canvas)
        return 0.f;
    const float units = std::min(node.localRect.width, node.localRect.height);
    const float devicePerUnit = node.canvas->ScaleFactor() * engine::Screen::PixelRatio();
    const float level = devicePerUnit > 1.25f ? 2.f : 1.f;
    return units * level / m_ViewMetres;
}

Minimap::View Minimap::MakeView(const engine::UiRect& rect) const
{
    View v;
    v.centre = rect.Center();
    v.radius = std::min(rect.width, rect.height) * 0.5f;
    // An empty rectangle makes this infinite, so AddDrawCommands checks the radius before using
    // the view.
    v.metresPerPixel = m_ViewMetres / (2.f * v.radius);
    const Vector3 c = Centre();
    v.ground = {c.x, c.z};
    v.hasTarget = Target() != nullptr;
    v.heading = Heading() * engine::Math::Deg2Rad;
    v.turn = m_TurnWithPlayer ? v.heading : 0.f;
    // Facing +x the turn is 90 degrees: right becomes (0, -1) and up (1, 0), so +x points up the
    // screen and -z to the right.
    v.right = {std::cos(v.turn), -std::sin(v.turn)};
    v.up = {std::sin(v.turn), std::cos(v.turn)};
    return v;
}

void Minimap::AddDrawCommands(const engine::UiDrawCommand& base, std::vector<engine::UiDrawCommand>& out) const
{
    const View view = MakeView(base.rect);
    if (view.radius <= 0.f)
        return;
    const MinimapSystem* system = MinimapSystem::Of(GetScene().GetEngine());
    const float alpha = base.color.a;
    const float unit = base.scale.y;
    const bool round = m_Shape == Shape::Round;

    // The ground: the picture under a fan (round) or a quad (square), or a plain colour without one.
    const std::shared_ptr<UiMesh> map = Fresh(m_MapMesh);
    const std::shared_ptr<const engine::UiTexture>& picture = system ? system->Picture() : nullptr;
    const engine::Vector4 area = system ? system->PictureArea() : engine::Vector4(0.f, 0.f, 1.f, 1.f);
    map->texture = picture;
    // The picture takes the widget's own colour; the plain ground takes the background colour and
    // only the widget's alpha.
    const UiColor32 groundTint = picture ? Tinted(base.color, 1.f) : Tinted(m_BackgroundColor, alpha);
    // The picture moves in whole texels: a step between two would only blur it by part of a pixel, and a map
    // that stays put is not drawn again.
    View snapped = view;
    if (picture && picture->Width() > 0 && picture->Height() > 0 && area.z > 0.f && area.w > 0.f)
    {
        const float tx = area.z / static_cast<float>(picture->Width());
        const float tz = area.w / static_cast<float>(picture->Height());
        // With 200 metres across 1000 texels a step is 0.2 metres, so a centre 10.07 metres from
        // the edge moves to 10.0. Only the ground uses this view. Markers keep the exact one and
        // differ from the picture by at most half a texel on each axis.
        snapped.ground = {area.x + std::round((view.ground.x - area.x) / tx) * tx,
                          area.y + std::round((view.ground.y - area.y) / tz) * tz};
    }
    const auto groundVertex = [&](const Vector2& screen) {
        const Vector2 g = snapped.GroundAt(screen);
        // V is flipped so that the edge with the highest z gets 0, the top of the picture.
        const Vector2 uv(area.z > 0.f ? (g.x - area.x) / area.z : 0.f,
                         area.w > 0.f ? 1.f - (g.y - area.y) / area.w : 0.f);
        map->vertices.push_back({screen, uv, groundTint});
    };
    if (round)
    {
        // Vertex 0 is the hub of the fan and the rim follows as 1 to 48. The modulo below closes
        // the circle: the last triangle ends at vertex 1 again.
        groundVertex(view.centre);
        for (int i = 0; i < kRimSegments; ++i)
        {
            // Angle 0 is the top of the window and angles grow clockwise.
            const float a = 2.f * engine::Math::Pi * static_cast<float>(i) / kRimSegments;
            groundVertex(view.centre + view.radius * Vector2(std::sin(a), -std::cos(a)));
            map->Triangle(0, static_cast<std::uint16_t>(1 + i), static_cast<std::uint16_t>(1 + (i + 1) % kRimSegments));
        }
    }
    else
    {
        const float r = view.radius;
        for (const Vector2 corner : {Vector2(-r, -r), Vector2(r, -r), Vector2(r, r), Vector2(-r, r)})
            groundVertex(view.centre + corner);
        map->Triangle(0, 1, 2);
        map->Triangle(0, 2, 3);
    }
    engine::UiDrawCommand ground = base;
    ground.kind = engine::UiDrawCommand::Kind::Mesh;
    ground.mesh = map;
    out.push_back(std::move(ground));

    // Over it: the rim, the markers, the player's arrow.
    const std::shared_ptr<UiMesh> overlay = Fresh(m_Overlay);
    const UiColor32 rim = Tinted(m_RimColor, alpha);
    const UiColor32 outline = Tinted(m_OutlineColor, alpha);
    const float rimWidth = m_RimWidth * unit;
    if (rimWidth > 0.f)
    {
        const int sides = round ? kRimSegments : 4;
        // The square rim is a ring of four sides turned by 45 degrees, and its corners lie sqrt(2)
        // times further out than its sides. Radius 50 and rim 2 put the outer corners at 50, 50
        // and the inner ones at 48, 48.
        const float outer = round ? view.radius : view.radius * std::sqrt(2.f);
        const float inner = round ? view.radius - rimWidth : (view.radius - rimWidth) * std::sqrt(2.f);
        const float phase = round ? 0.f : engine::Math::Pi * 0.25f;
        const std::uint16_t first = overlay->Next();
        for (int i = 0; i < sides; ++i)
        {
            const float a = phase + 2.f * engine::Math::Pi * static_cast<float>(i) / sides;
            const Vector2 dir(std::sin(a), -std::cos(a));
            overlay->vertices.push_back({view.centre + dir * outer, {}, rim});
            overlay->vertices.push_back({view.centre + dir * inner, {}, rim});
            // Vertices go in as pairs, outer then inner, so an inner index is its outer one plus
            // 1. The modulo joins the last side to the first.
            const auto o0 = static_cast<std::uint16_t>(first + 2 * i);
            const auto o1 = static_cast<std::uint16_t>(first + 2 * ((i + 1) % sides));
            const auto i0 = static_cast<std::uint16_t>(o0 + 1), i1 = static_cast<std::uint16_t>(o1 + 1);
            overlay->Triangle(o0, o1, i1);
            overlay->Triangle(o0, i1, i0);
        }
    }
    if (system)
    {
        // Pinned markers sit on the middle of the rim's width; the others use the full radius, to
        // match the ground beneath them.
        const float rimRadius = view.radius - rimWidth * 0.5f;
        for (const engine::Ref<MinimapMarker>& ref : system->Markers())
        {
            const MinimapMarker* m = ref.Get();
            Placement p;
            if (!m || !m->OnMap() || !Place(view, m->WorldPosition(), m->m_KeepOnRim, p))
                continue;
            const float size = m->m_Size * 0.5f * m->Scale() * unit * (p.pinned ? m_PinScale : 1.f);
            const Vector2 at = view.centre + p.offset * (p.pinned ? rimRadius : view.radius);
            // Checked before each marker. Stopping here leaves over 5000 of the 65536 possible
            // indices for the marker that crosses the limit and for the arrow. The warning appears
            // once per run, whichever map hits the limit first.
            if (overlay->vertices.size() > kMaxOverlayVertices)
            {
                static bool reported = false;
                if (!reported)
                    engine::Log::Warning("The mini-map has more markers than it can draw in one frame (" +
                                         std::to_string(system->MarkerCount()) + "); the rest are left out");
                reported = true;
                break;
            }
            MinimapIcons::Add(*overlay, m->m_Icon, at, size, 0.f, Tinted(m->m_Color, alpha), outline);
        }
    }
    // The arrow is turned relative to the map: straight up when the map turns with the player, by
    // the full heading when north stays up.
    if (view.hasTarget)
        MinimapIcons::Add(*overlay, MinimapIcon::Arrow, view.centre, m_ArrowSize * 0.5f * unit,
                          view.heading - view.turn, Tinted(m_ArrowColor, alpha), outline);
    engine::UiDrawCommand marks = base;
    marks.kind = engine::UiDrawCommand::Kind::Mesh;
    marks.mesh = overlay;
    out.push_back(std::move(marks));

    if (m_ShowNorth)
    {
        // "N" just inside the rim, where north is.
        const float size = std::max(8.f, 12.f * unit);
        // Facing +x gives (-1, 0), so north is at the left; an unturned map has it at the top.
        const Vector2 north(std::sin(-view.turn), -std::cos(-view.turn));
        // Three quarters of the letter's size keeps its box clear of the rim. The letter moves on
        // a circle even in a square window.
        const Vector2 at = view.centre + north * (view.radius - rimWidth - size * 0.75f);
        engine::UiDrawCommand label = base;
        label.kind = engine::UiDrawCommand::Kind::Text;
        // Twice as wide as it is high and centred on the point.
        label.rect = {at.x - size, at.y - size * 0.5f, size * 2.f, size};
        const engine::Color ink{m_NorthColor.r, m_NorthColor.g, m_NorthColor.b, m_NorthColor.a * alpha};
        label.text = engine::RichText::Parse("N", ink, false, true);
        label.fontSize = size;
        label.alignment = engine::TextAlignment::MiddleCenter;
        out.push_back(std::move(label));
    }
}

} // namespace vh::platform
