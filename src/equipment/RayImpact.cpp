/*
 * Reads the curve at the clamped share of the maximum distance: 25 of 100 gives 0.25, 150 gives 1.
 */
#include "equipment/RayImpact.h"

#include <algorithm>

namespace vh
{

float RayImpact::Factor(float distance, float maxDistance) const
{
    const float share = maxDistance > 0.f ? std::clamp(distance / maxDistance, 0.f, 1.f) : 0.f;
    return m_DistanceCurve.Empty() ? 1.f : m_DistanceCurve.Evaluate(share);
}

} // namespace vh
