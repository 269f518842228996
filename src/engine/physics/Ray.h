#pragma once

#include "engine/math/Math.h"

namespace vh::engine
{

// A half-line: an origin and a direction of length 1 (or zero when built from a zero vector).
struct Ray
{
    Vector3 origin{0.f};
    Vector3 direction{0.f, 0.f, 1.f};

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Math::Normalized(d)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace vh::engine
