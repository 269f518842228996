#pragma once

#include "engine/math/AnimationCurve.h"

namespace vh
{

// Damage and impulse of a shot by distance: the curve runs over the distance as a share of the weapon's
// maximum distance (0 … 1) and gives a factor.
struct RayImpact
{
    float m_MaxDamage = 15.f;
    float m_MaxImpulse = 15.f;
    engine::AnimationCurve m_DistanceCurve = engine::AnimationCurve::Constant(1.f);

    float GetDamageAtDistance(float distance, float maxDistance) const
    {
        return m_MaxDamage * Factor(distance, maxDistance);
    }
    float GetImpulseAtDistance(float distance, float maxDistance) const
    {
        return m_MaxImpulse * Factor(distance, maxDistance);
    }
    float Factor(float distance, float maxDistance) const;
};

} // namespace vh
