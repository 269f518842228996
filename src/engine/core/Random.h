#pragma once

#include "engine/math/Math.h"

#include <cstdint>

namespace vh::engine
{

// The one seedable generator of a run. Draws follow the game's rules: Range(int a, int b) includes a and
// excludes b (equal bounds give a; reversed bounds draw from (b, a]); Range(float a, float b) includes both ends.
class Random
{
public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed();

    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    // In [0, 1], both ends included.
    static float Value();
    static Vector2 InsideUnitCircle();
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
    static Quaternion Rotation();

    static std::uint64_t NextBits();
};

} // namespace vh::engine
