/*
 * Builds trees, rocks, bushes and grass from trunks, cone layers, noisy lumps and single
 * triangles. The variant seeds a SplitMix, and sizes, turns and lump seeds are drawn from it one
 * after another, so adding, dropping or moving a draw changes the shapes that follow. The far
 * trees and rocks start from the same seed with less detail, which keeps them close to their near
 * look.
 */
#include "engine/render/MeshFactory.h"
#include "engine/render/Noise.h"

#include <cmath>

namespace vh::engine
{

namespace
{
Color Shade(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A tapered prism standing on y = 0: the trunk of a tree.
void AddTrunk(Mesh& m, int sides, float bottomRadius, float topRadius, float height, const Color& color)
{
    // The ends stay open; in both kinds of tree the top is buried in the foliage. Sides alternate
    // between 0.9 and 1.0 of the colour.
    for (int i = 0; i < sides; ++i)
    {
        const float a0 = 2.f * Math::Pi * i / sides, a1 = 2.f * Math::Pi * (i + 1) / sides;
        const Vector3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        const Vector3 b0 = d0 * bottomRadius, b1 = d1 * bottomRadius;
        const Vector3 t0 = d0 * topRadius + Vector3(0, height, 0), t1 = d1 * topRadius + Vector3(0, height, 0);
        const std::uint32_t c = PackColor(Shade(color, 0.9f + 0.1f * (i % 2)));
        m.AddFlatTriangle(b0, b1, t1, c);
        m.AddFlatTriangle(b0, t1, t0, c);
    }
}

// A faceted cone of `sides` around the Y axis: base at y, tip at y + height; the underside only when asked.
void AddConeLayer(Mesh& m, int sides, float radius, float y, float height, float twist, const Color& color,
                  bool underside)
{
    const Vector3 tip(0, y + height, 0);
    for (int i = 0; i < sides; ++i)
    {
        const float a0 = twist + 2.f * Math::Pi * i / sides, a1 = twist + 2.f * Math::Pi * (i + 1) / sides;
        const Vector3 p0(std::sin(a0) * radius, y, std::cos(a0) * radius);
        const Vector3 p1(std::sin(a1) * radius, y, std::cos(a1) * radius);
        m.AddFlatTriangle(p0, p1, tip, PackColor(Shade(color, 0.92f + 0.08f * (i % 2))));
        if (underside)
            m.AddFlatTriangle(p1, p0, Vector3(0, y, 0), PackColor(Shade(color, 0.7f)));
    }
}

// A lumpy faceted ball: an icosphere pushed in and out by noise, then scaled and moved.
Mesh Lump(int subdivisions, std::uint64_t seed, float roughness, const Vector3& scale, const Vector3& offset,
          const Color& color, float colorJitter)
{
    Mesh ball = MeshFactory::Icosphere(subdivisions);
    const Noise noise(seed);
    // This must come before MakeFlat. Corners are still shared here, so the faces around one move
    // together, and MakeFlat then takes its normals from the final shape. With roughness 0.25, n =
    // 0.4 puts a corner at 1.1 times its distance, before scale.
    for (Vertex& v : ball.vertices)
    {
        const Vector3 p = v.position;
        const float n = noise.At(p.x * 1.7f + 3.1f, p.y * 1.7f - 1.3f, p.z * 1.7f + 7.7f);
        v.position = p * (1.f + roughness * n) * scale + offset;
    }
    ball.MakeFlat();
    SplitMix rng(seed * 31 + 7);
    // After MakeFlat each run of three vertices is one face, so it can have a shade of its own.
    // With colorJitter 0.12, a Value() of 0, 0.5 or 1 gives a factor of 0.88, 1 or 1.12.
    for (std::size_t i = 0; i + 2 < ball.vertices.size(); i += 3)
    {
        const std::uint32_t c = PackColor(Shade(color, 1.f - colorJitter + 2.f * colorJitter * rng.Value()));
        ball.vertices[i].color = ball.vertices[i + 1].color = ball.vertices[i + 2].color = c;
    }
    ball.Changed();
    return ball;
}
} // namespace

Mesh MeshFactory::BroadleafTree(std::uint32_t variant, bool far)
{
    SplitMix rng(0x7EE5ull + variant * 977ull);
    Mesh m;
    const float trunkHeight = rng.Range(2.4f, 3.4f);
    // The extra 0.8 runs the trunk up into the crown, whose first lump is centred at least 0.7 *
    // 1.3 = 0.91 above trunkHeight.
    AddTrunk(m, far ? 3 : 5, rng.Range(0.2f, 0.26f), 0.12f, trunkHeight + 0.8f, {0.40f, 0.29f, 0.19f, 1});
    const Color leaves[3] = {{0.27f, 0.52f, 0.20f, 1}, {0.33f, 0.56f, 0.18f, 1}, {0.22f, 0.45f, 0.19f, 1}};
    // From afar one larger lump stands for the whole crown.
    const int blobs = far ? 1 : 2 + static_cast<int>(variant % 2);
    for (int i = 0; i < blobs; ++i)
    {
        const float r = rng.Range(1.3f, 1.9f) * (i == 0 ? (far ? 1.2f : 1.f) : 0.75f);
        // Drawn for the first lump too, where it goes unused; skipping it there would shift the
        // lump's seed and the draws after it.
        const float a = rng.Range(0.f, 2.f * Math::Pi);
        const Vector3 offset =
            i == 0 ? Vector3(0, trunkHeight + r * 0.7f, 0)
                   : Vector3(std::sin(a) * r * 0.8f, trunkHeight + r * rng.Range(0.6f, 1.3f), std::cos(a) * r * 0.8f);
        m.Append(Lump(0, rng.Next(), 0.25f, Vector3(r, r * 0.85f, r), offset, leaves[(variant + i) % 3], 0.12f),
                 Matrix4(1.f));
    }
    m.Changed();
    return m;
}

Mesh MeshFactory::PineTree(std::uint32_t variant, bool far)
{
    SplitMix rng(0x919Eull + variant * 613ull);
    Mesh m;
    const float height = rng.Range(6.f, 8.f);
    AddTrunk(m, far ? 3 : 5, 0.22f, 0.1f, height * 0.45f, {0.36f, 0.25f, 0.17f, 1});
    const Color needles = variant % 2 ? Color{0.15f, 0.36f, 0.22f, 1} : Color{0.19f, 0.40f, 0.21f, 1};
    const int layers = far ? 2 : 3 + static_cast<int>(variant % 2);
    for (int i = 0; i < layers; ++i)
    {
        // t stays below 1. With 3 layers and a height of 7, the cones start at about 1.4, 2.85 and
        // 4.29 and are 2.94 tall, so each reaches up past the base of the next.
        const float t = static_cast<float>(i) / static_cast<float>(layers);
        const float base = height * (0.2f + 0.62f * t);
        const float radius = Math::Lerp(1.9f, 0.8f, t) * rng.Range(0.9f, 1.1f);
        AddConeLayer(m, far ? 5 : 7, radius, base, height * (far ? 0.55f : 0.42f), rng.Range(0.f, 1.f),
                     Shade(needles, 1.f + 0.08f * i), !far);
    }
    m.Changed();
    return m;
}

Mesh MeshFactory::Rock(std::uint32_t variant, bool far)
{
    SplitMix rng(0x50C4ull + variant * 389ull);
    // These act as half sizes, since a lump starts with radius 1. A scale.y of 0.8 puts the centre
    // at 0.36, so the near rock spans about -0.44 to 1.16 before roughness.
    const Vector3 scale(rng.Range(0.9f, 1.2f), rng.Range(0.55f, 0.8f), rng.Range(0.8f, 1.1f));
    // Sunk a little so it sits in the ground rather than on it.
    return Lump(far ? 0 : 1, rng.Next(), 0.35f, scale, Vector3(0, scale.y * 0.45f, 0), {0.53f, 0.51f, 0.49f, 1}, 0.1f);
}

Mesh MeshFactory::Bush(std::uint32_t variant, bool far)
{
    SplitMix rng(0xB054ull + variant * 211ull);
    // The far bush draws no random numbers and is the same for every variant.
    if (far)
    {
        // Four faces of a squat pyramid are all a distant bush needs.
        Mesh m;
        const std::uint32_t c = PackColor({0.23f, 0.44f, 0.18f, 1});
        const Vector3 top(0, 1.f, 0);
        const Vector3 corners[4] = {{0.8f, 0.f, 0}, {0, 0.f, 0.8f}, {-0.8f, 0.f, 0}, {0, 0.f, -0.8f}};
        // The corners run from +X to +Z, against the direction of the rings elsewhere, so the next
        // corner comes first to face outwards.
        for (int i = 0; i < 4; ++i)
            m.AddFlatTriangle(corners[(i + 1) % 4], corners[i], top, c);
        m.Changed();
        return m;
    }
    return Lump(0, rng.Next(), 0.3f, Vector3(0.9f, 0.65f, 0.9f), Vector3(0, 0.45f, 0), {0.25f, 0.47f, 0.19f, 1}, 0.15f);
}

Mesh MeshFactory::GrassTuft()
{
    Mesh m;
    const std::uint32_t root = PackColor({0.30f, 0.50f, 0.18f, 1});
    const std::uint32_t tip = PackColor({0.55f, 0.72f, 0.30f, 1});
    const Vector3 up(0, 1, 0);
    for (int i = 0; i < 3; ++i)
    {
        // Blades stand a third of a turn apart and lean square to their width; their tips are at
        // 0.45, 0.53 and 0.61.
        const float a = 2.f * Math::Pi * i / 3.f + 0.4f;
        const Vector3 side(std::cos(a) * 0.07f, 0, std::sin(a) * 0.07f);
        const Vector3 lean(std::sin(a) * 0.12f, 0.45f + 0.08f * i, -std::cos(a) * 0.12f);
        // Lit alike from above, so a blade looks the same from either side.
        const std::uint32_t b = m.AddVertex(-side, up, root);
        const std::uint32_t c = m.AddVertex(side, up, root);
        const std::uint32_t t = m.AddVertex(lean, up, tip);
        m.indices.insert(m.indices.end(), {b, c, t});
    }
    m.twoSided = true;
    m.Changed();
    return m;
}

} // namespace vh::engine
