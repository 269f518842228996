/*
 * Draws every value from one static Generator, so each draw moves the sequence on for all later
 * callers, and the same seed with the same order of calls gives the same numbers. Range and Value
 * turn raw bits into numbers. The circle and sphere functions redraw until a point fits, so they
 * use up a varying number of draws.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace vh::engine
{
namespace
{

// xoshiro256** seeded through splitmix64: fast, small state, and the same sequence on every platform.
struct Generator
{
    std::uint64_t seed = 0x5eed;
    std::uint64_t s[4] = {};

    static std::uint64_t SplitMix(std::uint64_t& x)
    {
        std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    void Reseed(std::uint64_t value)
    {
        seed = value;
        std::uint64_t x = value;
        // SplitMix advances x by reference, so the four words differ, and even a seed of 0 gives
        // the non-zero state that xoshiro needs.
        for (auto& word : s)
            word = SplitMix(x);
    }
    // k must be 1 to 63: with 0 the right shift would be by 64, which is undefined.
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t Next()
    {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
    Generator() { Reseed(seed); }
};

Generator& Gen()
{
    static Generator generator;
    return generator;
}

} // namespace

void Random::Seed(std::uint64_t seed) { Gen().Reseed(seed); }
// Draws don't change this value, so seeding with it again restarts the sequence from its
// beginning.
std::uint64_t Random::CurrentSeed() { return Gen().seed; }
std::uint64_t Random::NextBits() { return Gen().Next(); }

int Random::Range(int minInclusive, int maxExclusive)
{
    if (minInclusive == maxExclusive)
        return minInclusive;
    // Reversed bounds draw from (b, a]: the second bound stays the excluded one.
    const int lo = minInclusive < maxExclusive ? minInclusive : maxExclusive + 1;
    // Range(5, 2) becomes lo 3 and hi 6, a span of 3, so 3, 4 or 5 comes out.
    const int hi = minInclusive < maxExclusive ? maxExclusive : minInclusive + 1;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    // Rejection removes the modulo bias.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do
        r = Gen().Next();
    while (r >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(r % span));
}

float Random::Value()
{
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(Gen().Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive)
{
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Vector2 Random::InsideUnitCircle()
{
    for (;;)
    {
        Vector2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.f)
            return p;
    }
}

Vector3 Random::InsideUnitSphere()
{
    for (;;)
    {
        Vector3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.f)
            return p;
    }
}

Vector3 Random::OnUnitSphere()
{
    for (;;)
    {
        Vector3 p = InsideUnitSphere();
        float len = glm::length(p);
        // Too close to the centre, the division would magnify rounding errors or divide by zero,
        // so the point is drawn again.
        if (len > 1e-4f)
            return p / len;
    }
}

Quaternion Random::Rotation()
{
    // Uniform over rotations (Shoemake).
    float u1 = Value(), u2 = Value() * 2.f * Math::Pi, u3 = Value() * 2.f * Math::Pi;
    // Value() stays within [0, 1], so neither root gets a negative argument.
    float a = std::sqrt(1.f - u1), b = std::sqrt(u1);
    return glm::normalize(Quaternion(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3)));
}

} // namespace vh::engine
