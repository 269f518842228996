/*
 * Draws item icons from a few simple shapes and registers each painter under a text name.
 * Coordinates run from 0 to 1 with y pointing down, and angles start at the right and turn
 * clockwise, so the range from pi to 2 pi is the upper half of a circle. Later shapes cover
 * earlier ones, which makes the order of calls part of the picture. Most colours come from the
 * canvas, so one painter can serve items of different colours.
 */
#include "items/icons/ItemIconPainters.h"

#include "engine/render/IconCanvas.h"
#include "engine/render/IconPainter.h"

#include <cmath>
#include <map>

namespace vh
{

namespace
{
using engine::IconCanvas;
using Painter = engine::IconPainter::Painter;
constexpr float kPi = engine::Math::Pi;

// Tools and weapons lie on the diagonal from bottom left to top right, as inventories usually show them.
void Handle(const IconCanvas& c, float thickness = 0.09f) { c.Line(0.2f, 0.85f, 0.72f, 0.22f, c.accent, thickness); }

void Anvil(const IconCanvas& c)
{
    // Body, waist and foot share their edges at 0.48 and 0.68, so moving one means moving its
    // neighbour; the horn starts where the body ends, at x 0.75.
    c.Poly({0.1f, 0.3f, 0.75f, 0.3f, 0.75f, 0.48f, 0.1f, 0.42f}, c.main);
    c.Tri(0.75f, 0.3f, 0.95f, 0.32f, 0.75f, 0.45f, c.main);
    c.Rect(0.35f, 0.48f, 0.62f, 0.68f, c.dark);
    c.Rect(0.22f, 0.68f, 0.75f, 0.82f, c.main, 0.03f);
}
void Apple(const IconCanvas& c)
{
    // The two circles overlap between x 0.32 and 0.68, which gives one wide fruit with a dip at
    // the top where the stem starts.
    c.Circle(0.4f, 0.58f, 0.28f, c.main);
    c.Circle(0.6f, 0.58f, 0.28f, c.main);
    c.Line(0.5f, 0.33f, 0.55f, 0.15f, c.dark, 0.05f);
    c.Poly({0.55f, 0.22f, 0.72f, 0.12f, 0.78f, 0.2f, 0.6f, 0.28f}, c.accent);
}
void ArrowShape(const IconCanvas& c)
{
    c.Line(0.15f, 0.85f, 0.78f, 0.22f, c.main, 0.05f);
    c.Tri(0.88f, 0.12f, 0.7f, 0.2f, 0.8f, 0.3f, c.accent);
    // The two vanes share the edge from (0.15, 0.85) to (0.24, 0.76) on the shaft and mirror each
    // other across it: (0.12, 0.7) becomes (0.3, 0.88).
    c.Tri(0.15f, 0.85f, 0.12f, 0.7f, 0.24f, 0.76f, c.light);
    c.Tri(0.15f, 0.85f, 0.3f, 0.88f, 0.24f, 0.76f, c.light);
}
void Axe(const IconCanvas& c)
{
    Handle(c);
    // Drawn after the handle, so the head covers the handle's upper end.
    c.Poly({0.55f, 0.12f, 0.85f, 0.25f, 0.78f, 0.52f, 0.6f, 0.38f}, c.main);
}
void Bandage(const IconCanvas& c)
{
    c.Poly({0.15f, 0.65f, 0.65f, 0.15f, 0.85f, 0.35f, 0.35f, 0.85f}, c.main);
    // The band crosses the strip exactly from edge to edge: its ends lie on x + y = 0.8 and x + y
    // = 1.2, the strip's two long sides.
    c.Poly({0.38f, 0.42f, 0.42f, 0.38f, 0.62f, 0.58f, 0.58f, 0.62f}, c.accent);
}
void Bed(const IconCanvas& c)
{
    c.Rect(0.08f, 0.45f, 0.92f, 0.7f, c.main, 0.04f);
    c.Rect(0.12f, 0.36f, 0.34f, 0.47f, c.accent, 0.05f);
    c.Rect(0.08f, 0.7f, 0.14f, 0.85f, c.dark);
    c.Rect(0.86f, 0.7f, 0.92f, 0.85f, c.dark);
}
void Bolt(const IconCanvas& c)
{
    c.Line(0.25f, 0.75f, 0.75f, 0.25f, c.main, 0.07f);
    c.Tri(0.85f, 0.15f, 0.68f, 0.24f, 0.76f, 0.32f, c.accent);
    c.Tri(0.25f, 0.75f, 0.2f, 0.62f, 0.32f, 0.68f, c.light);
}
void Bone(const IconCanvas& c)
{
    c.Line(0.28f, 0.72f, 0.72f, 0.28f, c.main, 0.12f);
    // Moving both coordinates by the same amount goes across the shaft, so each end gets two knobs
    // side by side: the lower one at (0.16, 0.66) and (0.28, 0.78).
    for (float d : {-1.f, 1.f})
    {
        c.Circle(0.22f + 0.06f * d, 0.72f + 0.06f * d, 0.08f, c.main);
        c.Circle(0.72f + 0.06f * d, 0.22f + 0.06f * d, 0.08f, c.main);
    }
}
void Boots(const IconCanvas& c)
{
    c.Poly({0.3f, 0.12f, 0.55f, 0.12f, 0.55f, 0.6f, 0.3f, 0.7f}, c.main);
    // The foot overlaps the lower part of the shaft so that no seam shows between the two shapes.
    c.Poly({0.3f, 0.6f, 0.55f, 0.55f, 0.88f, 0.7f, 0.88f, 0.82f, 0.3f, 0.82f}, c.main);
    c.Rect(0.28f, 0.82f, 0.9f, 0.88f, c.accent);
}
void Bottle(const IconCanvas& c)
{
    c.Rect(0.32f, 0.35f, 0.68f, 0.9f, c.main, 0.08f);
    // The neck reaches down to 0.38, a little into the body that starts at 0.35, so no gap can
    // open between them.
    c.Rect(0.43f, 0.16f, 0.57f, 0.38f, c.main);
    c.Rect(0.41f, 0.1f, 0.59f, 0.18f, c.accent, 0.02f);
    c.Rect(0.36f, 0.55f, 0.45f, 0.82f, c.light, 0.03f);
}
void Bow(const IconCanvas& c)
{
    // The quarter circle around (0.2, 0.8) with radius 0.62 runs from (0.2, 0.18) to (0.82, 0.8).
    // Those are the end points of the string below, so a new radius or centre needs new string
    // ends too.
    c.Arc(0.2f, 0.8f, 0.62f, -kPi * 0.5f, 0.f, c.main, 0.07f);
    c.Line(0.2f, 0.18f, 0.82f, 0.8f, c.accent, 0.02f);
}
void Box(const IconCanvas& c)
{
    c.Rect(0.12f, 0.25f, 0.88f, 0.85f, c.main, 0.03f);
    // The lid is 0.02 wider than the box on each side and covers its top edge; the clasp comes
    // last because it lies across the lid's lower edge.
    c.Rect(0.1f, 0.2f, 0.9f, 0.34f, c.dark, 0.03f);
    c.Rect(0.45f, 0.3f, 0.55f, 0.5f, c.accent);
}
void Bullet(const IconCanvas& c)
{
    c.Rect(0.38f, 0.4f, 0.62f, 0.88f, c.main, 0.02f);
    // The radius of 0.12 is half the width of the case, so the round part ends flush with its
    // sides.
    c.Circle(0.5f, 0.38f, 0.12f, c.accent);
    c.Rect(0.38f, 0.26f, 0.62f, 0.4f, c.accent);
    c.Tri(0.38f, 0.27f, 0.62f, 0.27f, 0.5f, 0.1f, c.accent);
}
void Campfire(const IconCanvas& c)
{
    c.Line(0.15f, 0.85f, 0.85f, 0.65f, c.main, 0.1f);
    c.Line(0.15f, 0.65f, 0.85f, 0.85f, c.main, 0.1f);
    c.Poly({0.5f, 0.12f, 0.7f, 0.45f, 0.62f, 0.65f, 0.38f, 0.65f, 0.3f, 0.45f}, c.accent);
    // The inner flame has a fixed light yellow, independent of the canvas colours, and must follow
    // the outer flame to be visible.
    c.Poly({0.5f, 0.35f, 0.58f, 0.52f, 0.5f, 0.63f, 0.42f, 0.52f}, IM_COL32(255, 236, 120, 255));
}
void Can(const IconCanvas& c)
{
    c.Rect(0.28f, 0.2f, 0.72f, 0.85f, c.main, 0.05f);
    c.Rect(0.28f, 0.4f, 0.72f, 0.65f, c.accent);
    c.Rect(0.26f, 0.17f, 0.74f, 0.23f, c.light, 0.02f);
}
void Chestplate(const IconCanvas& c)
{
    c.Poly({0.2f, 0.2f, 0.38f, 0.12f, 0.62f, 0.12f, 0.8f, 0.2f, 0.75f, 0.85f, 0.25f, 0.85f}, c.main);
    c.Tri(0.4f, 0.12f, 0.6f, 0.12f, 0.5f, 0.24f, c.dark);
    c.Line(0.5f, 0.3f, 0.5f, 0.8f, c.accent, 0.04f);
}
void Cloth(const IconCanvas& c)
{
    c.Poly({0.15f, 0.25f, 0.8f, 0.18f, 0.88f, 0.75f, 0.22f, 0.82f}, c.main);
    c.Line(0.22f, 0.45f, 0.84f, 0.4f, c.accent, 0.03f);
    c.Line(0.22f, 0.62f, 0.86f, 0.58f, c.accent, 0.03f);
}
void Club(const IconCanvas& c)
{
    c.Poly({0.16f, 0.8f, 0.22f, 0.86f, 0.82f, 0.3f, 0.62f, 0.12f}, c.main);
    // The circle sits at the middle of the thick end and its radius is about half that end's
    // width, which rounds it off.
    c.Circle(0.72f, 0.22f, 0.13f, c.main);
    c.Line(0.2f, 0.84f, 0.32f, 0.72f, c.accent, 0.08f);
}
void Coal(const IconCanvas& c)
{
    c.Poly({0.18f, 0.55f, 0.35f, 0.3f, 0.62f, 0.28f, 0.82f, 0.5f, 0.7f, 0.78f, 0.3f, 0.8f}, c.main);
    c.Tri(0.35f, 0.38f, 0.5f, 0.34f, 0.42f, 0.5f, c.accent);
    c.Tri(0.6f, 0.55f, 0.72f, 0.5f, 0.66f, 0.66f, c.accent);
}
void Crossbow(const IconCanvas& c)
{
    c.Line(0.5f, 0.15f, 0.5f, 0.9f, c.accent, 0.08f);
    // The arc ends near (0.14, 0.44) and (0.86, 0.44), where the string below is attached.
    c.Arc(0.5f, 0.62f, 0.4f, -kPi * 0.85f, -kPi * 0.15f, c.main, 0.06f);
    c.Line(0.14f, 0.45f, 0.86f, 0.45f, c.light, 0.02f);
}
void Fragment(const IconCanvas& c)
{
    c.Tri(0.15f, 0.7f, 0.45f, 0.25f, 0.55f, 0.75f, c.main);
    c.Tri(0.5f, 0.3f, 0.85f, 0.4f, 0.65f, 0.8f, c.accent);
    c.Tri(0.25f, 0.85f, 0.45f, 0.75f, 0.5f, 0.9f, c.main);
}
void Furnace(const IconCanvas& c)
{
    c.Rect(0.15f, 0.18f, 0.85f, 0.88f, c.main, 0.05f);
    // The half disc spans x 0.3 to 0.7 and ends at y 0.68, where a rectangle of the same width
    // continues it, giving an arched opening.
    c.Pie(0.5f, 0.68f, 0.2f, kPi, 2.f * kPi, c.accent);
    c.Rect(0.3f, 0.68f, 0.7f, 0.8f, c.accent);
    c.Rect(0.4f, 0.05f, 0.6f, 0.18f, c.dark);
}
void Hammer(const IconCanvas& c)
{
    Handle(c, 0.08f);
    c.Poly({0.5f, 0.18f, 0.68f, 0.08f, 0.9f, 0.36f, 0.72f, 0.46f}, c.main);
}
void Helmet(const IconCanvas& c)
{
    c.Pie(0.5f, 0.62f, 0.36f, kPi, 2.f * kPi, c.main);
    // The brim starts at 0.6, slightly above the flat edge of the half disc at 0.62, and so hides
    // it.
    c.Rect(0.08f, 0.6f, 0.92f, 0.7f, c.accent, 0.03f);
}
void Knife(const IconCanvas& c)
{
    c.Line(0.18f, 0.82f, 0.4f, 0.6f, c.accent, 0.09f);
    c.Poly({0.38f, 0.56f, 0.82f, 0.12f, 0.72f, 0.42f, 0.44f, 0.66f}, c.main);
}
void Lamp(const IconCanvas& c)
{
    c.Rect(0.32f, 0.3f, 0.68f, 0.78f, c.accent, 0.1f);
    c.Rect(0.28f, 0.22f, 0.72f, 0.3f, c.main);
    c.Rect(0.28f, 0.78f, 0.72f, 0.88f, c.main);
    // The upper half circle stands on the lamp's cap at y 0.22 and forms the carrying ring.
    c.Arc(0.5f, 0.22f, 0.12f, kPi, 2.f * kPi, c.main, 0.04f);
    c.Circle(0.5f, 0.55f, 0.08f, IM_COL32(255, 236, 120, 255));
}
void Leather(const IconCanvas& c)
{
    c.Poly({0.2f, 0.22f, 0.8f, 0.22f, 0.86f, 0.5f, 0.8f, 0.8f, 0.2f, 0.8f, 0.14f, 0.5f}, c.main);
    // The dark triangles have their bases on the upper and lower edge and point inwards by 0.08,
    // so they look like notches cut from the hide.
    c.Tri(0.42f, 0.22f, 0.58f, 0.22f, 0.5f, 0.3f, c.dark);
    c.Tri(0.42f, 0.8f, 0.58f, 0.8f, 0.5f, 0.72f, c.dark);
}
void Leggings(const IconCanvas& c)
{
    c.Rect(0.25f, 0.12f, 0.75f, 0.3f, c.main, 0.03f);
    // The legs start at 0.3, where the waist ends, and leave a gap from 0.48 to 0.52 between them.
    c.Poly({0.25f, 0.3f, 0.48f, 0.3f, 0.46f, 0.9f, 0.27f, 0.9f}, c.main);
    c.Poly({0.52f, 0.3f, 0.75f, 0.3f, 0.73f, 0.9f, 0.54f, 0.9f}, c.main);
    c.Rect(0.25f, 0.12f, 0.75f, 0.17f, c.accent);
}
void Log(const IconCanvas& c)
{
    c.Rect(0.12f, 0.35f, 0.8f, 0.65f, c.main, 0.04f);
    // The radius of 0.15 is half the height of the trunk, so the cut face closes its right end
    // exactly; the ring is drawn over it.
    c.Circle(0.8f, 0.5f, 0.15f, c.accent);
    c.Ring(0.8f, 0.5f, 0.08f, c.main, 0.02f);
}
void Mace(const IconCanvas& c)
{
    Handle(c, 0.07f);
    c.Circle(0.74f, 0.24f, 0.15f, c.main);
    // Six spikes stand 60 degrees apart. Their tips are 0.24 from the head's centre and their base
    // corners 0.13, inside the head's radius of 0.15, so no spike floats free. The first tip is at
    // (0.98, 0.24), close to the right border, which limits how far they can grow.
    for (int i = 0; i < 6; ++i)
    {
        const float a = i * kPi / 3.f;
        c.Tri(0.74f + std::cos(a) * 0.24f, 0.24f + std::sin(a) * 0.24f, 0.74f + std::cos(a + 0.4f) * 0.13f,
              0.24f + std::sin(a + 0.4f) * 0.13f, 0.74f + std::cos(a - 0.4f) * 0.13f,
              0.24f + std::sin(a - 0.4f) * 0.13f, c.dark);
    }
}
void Machete(const IconCanvas& c)
{
    c.Line(0.14f, 0.86f, 0.3f, 0.7f, c.accent, 0.09f);
    c.Poly({0.28f, 0.66f, 0.78f, 0.12f, 0.9f, 0.18f, 0.36f, 0.74f}, c.main);
}
void Magazine(const IconCanvas& c)
{
    c.Poly({0.35f, 0.12f, 0.62f, 0.12f, 0.7f, 0.88f, 0.45f, 0.88f}, c.main);
    c.Rect(0.4f, 0.08f, 0.58f, 0.14f, c.accent);
}
void Meat(const IconCanvas& c)
{
    c.Line(0.25f, 0.75f, 0.5f, 0.5f, c.accent, 0.07f);
    c.Circle(0.2f, 0.78f, 0.06f, c.accent);
    // Drawn over the bone, whose upper end disappears inside the circle.
    c.Circle(0.6f, 0.4f, 0.26f, c.main);
    c.Circle(0.66f, 0.34f, 0.1f, c.light);
}
void Medkit(const IconCanvas& c)
{
    c.Rect(0.12f, 0.25f, 0.88f, 0.85f, c.main, 0.08f);
    c.Rect(0.38f, 0.15f, 0.62f, 0.25f, c.dark);
    // Both bars are centred on (0.5, 0.55), 0.12 thick and 0.34 long, which makes an even cross.
    c.Rect(0.44f, 0.38f, 0.56f, 0.72f, c.accent);
    c.Rect(0.33f, 0.49f, 0.67f, 0.61f, c.accent);
}
void Ore(const IconCanvas& c)
{
    c.Poly({0.12f, 0.6f, 0.3f, 0.25f, 0.65f, 0.2f, 0.88f, 0.5f, 0.75f, 0.82f, 0.25f, 0.85f}, c.main);
    c.Circle(0.4f, 0.45f, 0.07f, c.accent);
    c.Circle(0.62f, 0.6f, 0.06f, c.accent);
    c.Circle(0.5f, 0.72f, 0.04f, c.accent);
}
void Pickaxe(const IconCanvas& c)
{
    Handle(c, 0.08f);
    // The handle's upper end lies almost exactly on this arc, about 0.5 from its centre at (0.4,
    // 0.6), so the head meets the handle there.
    c.Arc(0.4f, 0.6f, 0.5f, -kPi * 0.72f, -kPi * 0.08f, c.main, 0.09f);
}
void Pistol(const IconCanvas& c)
{
    c.Rect(0.12f, 0.3f, 0.85f, 0.45f, c.main, 0.03f);
    c.Poly({0.2f, 0.45f, 0.42f, 0.45f, 0.36f, 0.85f, 0.16f, 0.85f}, c.accent);
    c.Frame(0.4f, 0.45f, 0.55f, 0.58f, c.main, 0.03f);
}
void Plan(const IconCanvas& c)
{
    c.Rect(0.18f, 0.12f, 0.82f, 0.88f, c.main, 0.03f);
    // The lines fall at 0.28, 0.43, 0.58 and 0.73, leaving a margin to the sheet's lower edge at
    // 0.88.
    for (int i = 0; i < 4; ++i)
        c.Line(0.28f, 0.28f + i * 0.15f, 0.72f, 0.28f + i * 0.15f, c.accent, 0.03f);
}
void Powder(const IconCanvas& c)
{
    c.Pie(0.5f, 0.8f, 0.38f, kPi, 2.f * kPi, c.main);
    c.Circle(0.7f, 0.3f, 0.04f, c.main);
    c.Circle(0.78f, 0.45f, 0.03f, c.main);
}
void Revolver(const IconCanvas& c)
{
    c.Rect(0.32f, 0.32f, 0.9f, 0.42f, c.main, 0.02f);
    c.Rect(0.28f, 0.28f, 0.5f, 0.5f, c.main, 0.04f);
    // The dark circle marks the centre of the square drum that runs from 0.28 to 0.5 in both
    // directions.
    c.Circle(0.39f, 0.39f, 0.07f, c.dark);
    c.Poly({0.2f, 0.42f, 0.36f, 0.45f, 0.28f, 0.85f, 0.1f, 0.8f}, c.accent);
}
void Rifle(const IconCanvas& c)
{
    c.Rect(0.3f, 0.4f, 0.96f, 0.48f, c.main);
    c.Poly({0.04f, 0.45f, 0.35f, 0.4f, 0.4f, 0.55f, 0.06f, 0.62f}, c.accent);
    c.Rect(0.45f, 0.48f, 0.52f, 0.6f, c.main);
}
void RockShape(const IconCanvas& c)
{
    c.Poly({0.1f, 0.7f, 0.25f, 0.35f, 0.55f, 0.22f, 0.85f, 0.45f, 0.9f, 0.75f, 0.5f, 0.85f}, c.main);
    // Two corners are shared with the outline above, so the lit face follows the rock's edge;
    // change them together.
    c.Poly({0.25f, 0.35f, 0.55f, 0.22f, 0.5f, 0.45f}, c.light);
}
void Shell(const IconCanvas& c)
{
    c.Rect(0.36f, 0.15f, 0.64f, 0.72f, c.main, 0.05f);
    c.Rect(0.33f, 0.7f, 0.67f, 0.88f, c.accent, 0.02f);
}
void Shotgun(const IconCanvas& c)
{
    c.Rect(0.32f, 0.4f, 0.96f, 0.46f, c.main);
    c.Rect(0.42f, 0.46f, 0.78f, 0.52f, c.dark);
    c.Poly({0.04f, 0.45f, 0.36f, 0.4f, 0.4f, 0.55f, 0.06f, 0.64f}, c.accent);
}
void SleepingBag(const IconCanvas& c)
{
    c.Rect(0.1f, 0.3f, 0.75f, 0.75f, c.main, 0.12f);
    // The rolled end covers the right edge of the bag, and the ring in the bag's colour shows up
    // only on top of it.
    c.Circle(0.78f, 0.52f, 0.16f, c.accent);
    c.Ring(0.78f, 0.52f, 0.08f, c.main, 0.03f);
}
void Smg(const IconCanvas& c)
{
    c.Rect(0.15f, 0.35f, 0.85f, 0.48f, c.main, 0.02f);
    c.Rect(0.42f, 0.48f, 0.52f, 0.82f, c.accent);
    c.Poly({0.2f, 0.48f, 0.32f, 0.48f, 0.28f, 0.7f, 0.16f, 0.7f}, c.main);
}
void Snack(const IconCanvas& c)
{
    c.Rect(0.22f, 0.3f, 0.78f, 0.7f, c.main, 0.04f);
    // Each side has two triangles that meet at y 0.5, which gives the wrapper its twisted ends.
    c.Tri(0.22f, 0.3f, 0.1f, 0.4f, 0.22f, 0.5f, c.main);
    c.Tri(0.22f, 0.5f, 0.1f, 0.6f, 0.22f, 0.7f, c.main);
    c.Tri(0.78f, 0.3f, 0.9f, 0.4f, 0.78f, 0.5f, c.main);
    c.Tri(0.78f, 0.5f, 0.9f, 0.6f, 0.78f, 0.7f, c.main);
    c.Rect(0.35f, 0.42f, 0.65f, 0.58f, c.accent, 0.04f);
}
void Spear(const IconCanvas& c)
{
    c.Line(0.12f, 0.88f, 0.74f, 0.26f, c.main, 0.05f);
    // The blade's tip lies on the line of the shaft and its other two corners mirror each other
    // across that line.
    c.Poly({0.7f, 0.22f, 0.9f, 0.1f, 0.78f, 0.3f}, c.accent);
}
void Spikes(const IconCanvas& c)
{
    c.Rect(0.08f, 0.75f, 0.92f, 0.85f, c.accent);
    // Each spike is 0.21 wide and starts where the one before ends: the first covers x 0.1 to 0.31
    // with its tip at 0.205, the second begins at 0.31.
    for (int i = 0; i < 4; ++i)
        c.Tri(0.1f + i * 0.21f, 0.75f, 0.31f + i * 0.21f, 0.75f, 0.205f + i * 0.21f, 0.2f, c.main);
}
void Table(const IconCanvas& c)
{
    c.Rect(0.08f, 0.35f, 0.92f, 0.45f, c.main, 0.02f);
    c.Rect(0.14f, 0.45f, 0.22f, 0.85f, c.dark);
    c.Rect(0.78f, 0.45f, 0.86f, 0.85f, c.dark);
}
void Tent(const IconCanvas& c)
{
    c.Tri(0.5f, 0.15f, 0.92f, 0.85f, 0.08f, 0.85f, c.main);
    c.Tri(0.5f, 0.45f, 0.64f, 0.85f, 0.36f, 0.85f, c.accent);
}
void Torch(const IconCanvas& c)
{
    c.Line(0.3f, 0.88f, 0.6f, 0.42f, c.main, 0.08f);
    c.Poly({0.68f, 0.1f, 0.8f, 0.32f, 0.72f, 0.48f, 0.56f, 0.42f, 0.54f, 0.26f}, c.accent);
}
void Workbench(const IconCanvas& c)
{
    // Reuses the table, so the tools above have to end at its top edge, y 0.35; moving that edge
    // in Table moves it here too.
    Table(c);
    c.Line(0.25f, 0.32f, 0.45f, 0.18f, c.accent, 0.04f);
    c.Rect(0.55f, 0.22f, 0.75f, 0.35f, c.accent, 0.02f);
}

const std::map<std::string, Painter, std::less<>>& Items()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The keys are the names that icons are asked for by, and they need not match the
    // function names: "arrow" leads to ArrowShape and "rock" to RockShape.
    static const std::map<std::string, Painter, std::less<>> items = {
        {"anvil", Anvil},
        {"apple", Apple},
        {"arrow", ArrowShape},
        {"axe", Axe},
        {"bandage", Bandage},
        {"bed", Bed},
        {"bolt", Bolt},
        {"bone", Bone},
        {"boots", Boots},
        {"bottle", Bottle},
        {"bow", Bow},
        {"box", Box},
        {"bullet", Bullet},
        {"campfire", Campfire},
        {"can", Can},
        {"chestplate", Chestplate},
        {"cloth", Cloth},
        {"club", Club},
        {"coal", Coal},
        {"crossbow", Crossbow},
        {"fragment", Fragment},
        {"furnace", Furnace},
        {"hammer", Hammer},
        {"helmet", Helmet},
        {"knife", Knife},
        {"lamp", Lamp},
        {"leather", Leather},
        {"leggings", Leggings},
        {"log", Log},
        {"mace", Mace},
        {"machete", Machete},
        {"magazine", Magazine},
        {"meat", Meat},
        {"medkit", Medkit},
        {"ore", Ore},
        {"pickaxe", Pickaxe},
        {"pistol", Pistol},
        {"plan", Plan},
        {"powder", Powder},
        {"revolver", Revolver},
        {"rifle", Rifle},
        {"rock", RockShape},
        {"shell", Shell},
        {"shotgun", Shotgun},
        {"sleeping_bag", SleepingBag},
        {"smg", Smg},
        {"snack", Snack},
        {"spear", Spear},
        {"spikes", Spikes},
        {"table", Table},
        {"tent", Tent},
        {"torch", Torch},
        {"workbench", Workbench},
    };
    return items;
}
} // namespace

void RegisterItemIconPainters()
{
    // A painter that is missing from the table is never registered, so a new icon needs both its
    // function and an entry there.
    for (const auto& [name, painter] : Items())
        engine::IconPainter::Register(name, painter);
}

} // namespace vh
