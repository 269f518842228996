/*
 * Makes repeatable noise from a seed. The constructor shuffles a table with SplitMix; At hashes
 * the corners of the cell around a point through that table and blends their gradients, and
 * Fractal and Ridged sum octaves of the 2D At. Hash01 needs no table: it mixes its arguments
 * straight into a SplitMix state.
 */
#include "engine/render/Noise.h"

#include <cmath>
#include <numeric>
#include <utility>

namespace vh::engine
{

namespace
{
// Rises from 0 to 1 with zero first and second derivatives at both ends, so no creases show where
// cells meet.
float Fade(float t) { return t * t * t * (t * (t * 6.f - 15.f) + 10.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// The low three bits pick one of four diagonal or four axis directions; the result is its dot
// product with the offset from the corner.
float Grad2(std::uint8_t hash, float x, float y)
{
    switch (hash & 7)
    {
    case 0:
        return x + y;
    case 1:
        return -x + y;
    case 2:
        return x - y;
    case 3:
        return -x - y;
    case 4:
        return x;
    case 5:
        return -x;
    case 6:
        return y;
    default:
        return -y;
    }
}

// Dot product with one of twelve cube-edge directions; hashes 12 to 15 repeat four of them to fill
// the sixteen cases.
float Grad3(std::uint8_t hash, float x, float y, float z)
{
    const int h = hash & 15;
    const float u = h < 8 ? x : y;
    const float v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}
} // namespace

std::uint64_t SplitMix::Next()
{
    std::uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and never rounds up to
// 1.
float SplitMix::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

Noise::Noise(std::uint64_t seed)
{
    std::array<std::uint8_t, 256> p{};
    std::iota(p.begin(), p.end(), std::uint8_t{0});
    SplitMix rng(seed);
    for (int i = 255; i > 0; --i)
        std::swap(p[i], p[rng.Next() % static_cast<std::uint64_t>(i + 1)]);
    // The second copy lets At index up to 255 + 255 + 1 = 511 without wrapping.
    for (int i = 0; i < 512; ++i)
        m_Perm[i] = p[i & 255];
}

float Noise::At(float x, float y) const
{
    // Floor rather than truncation keeps negative cells right: -0.25 gives cell -1, masked to 255,
    // and fraction 0.75. The mask makes the noise repeat every 256 units.
    const float fx = std::floor(x), fy = std::floor(y);
    const int xi = static_cast<int>(fx) & 255, yi = static_cast<int>(fy) & 255;
    x -= fx;
    y -= fy;
    const float u = Fade(x), v = Fade(y);
    const auto& P = m_Perm;
    const int aa = P[P[xi] + yi], ab = P[P[xi] + yi + 1], ba = P[P[xi + 1] + yi], bb = P[P[xi + 1] + yi + 1];
    return Lerp(Lerp(Grad2(aa, x, y), Grad2(ba, x - 1, y), u), Lerp(Grad2(ab, x, y - 1), Grad2(bb, x - 1, y - 1), u),
                v) *
           0.7071f;
}

float Noise::At(float x, float y, float z) const
{
    const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int X = static_cast<int>(fx) & 255, Y = static_cast<int>(fy) & 255, Z = static_cast<int>(fz) & 255;
    x -= fx;
    y -= fy;
    z -= fz;
    const float u = Fade(x), v = Fade(y), w = Fade(z);
    const auto& P = m_Perm;
    const int A = P[X] + Y, AA = P[A] + Z, AB = P[A + 1] + Z, B = P[X + 1] + Y, BA = P[B] + Z, BB = P[B + 1] + Z;
    return Lerp(Lerp(Lerp(Grad3(P[AA], x, y, z), Grad3(P[BA], x - 1, y, z), u),
                     Lerp(Grad3(P[AB], x, y - 1, z), Grad3(P[BB], x - 1, y - 1, z), u), v),
                Lerp(Lerp(Grad3(P[AA + 1], x, y, z - 1), Grad3(P[BA + 1], x - 1, y, z - 1), u),
                     Lerp(Grad3(P[AB + 1], x, y - 1, z - 1), Grad3(P[BB + 1], x - 1, y - 1, z - 1), u), v),
                w);
}

float Noise::Fractal(float x, float y, int octaves, float gain) const
{
    float sum = 0.f, amplitude = 1.f, norm = 0.f;
    for (int i = 0; i < octaves; ++i)
    {
        // The offset keeps octaves from lining up at the origin.
        sum += At(x + i * 17.31f, y - i * 9.77f) * amplitude;
        norm += amplitude;
        amplitude *= gain;
        x *= 2.f;
        y *= 2.f;
    }
    // Three octaves at gain 0.5 divide by 1 + 0.5 + 0.25 = 1.75; zero octaves give 0.
    return norm > 0.f ? sum / norm : 0.f;
}

float Noise::Ridged(float x, float y, int octaves, float gain) const
{
    float sum = 0.f, amplitude = 1.f, norm = 0.f;
    for (int i = 0; i < octaves; ++i)
    {
        // Noise of 0 gives 1 and noise of 0.5 or -0.5 gives 0.25, so sharp crests follow the lines
        // where At crosses zero.
        const float r = 1.f - std::fabs(At(x + i * 5.13f, y + i * 11.9f));
        sum += r * r * amplitude;
        norm += amplitude;
        amplitude *= gain;
        x *= 2.f;
        y *= 2.f;
    }
    return norm > 0.f ? sum / norm : 0.f;
}

float Noise::Hash01(std::uint64_t seed, std::int64_t a, std::int64_t b)
{
    // Different multipliers for a and b keep (1, 2) and (2, 1) apart; negative values wrap as
    // unsigned.
    SplitMix mix(seed ^ (static_cast<std::uint64_t>(a) * 0x9E3779B97F4A7C15ull) ^
                 (static_cast<std::uint64_t>(b) * 0xC2B2AE3D27D4EB4Full));
    mix.Next();
    return mix.Value();
}

} // namespace vh::engine
