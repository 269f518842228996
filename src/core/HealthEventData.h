#pragma once

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace vh::engine
{
class Collider;
}

namespace vh
{

class EntityEventHandler;

// The argument of every health change request.
struct HealthEventData
{
    // Negative is damage. The approver writes the final change back (defence takes its share), so the
    // listeners of an approved change see what was applied; it may do so through the attempt's const
    // reference.
    mutable float Delta = 0.f;
    engine::Ref<EntityEventHandler> Damager;
    engine::Vector3 HitPoint{0.f};
    engine::Vector3 HitDirection{0.f};
    float HitImpulse = 0.f;
    engine::Ref<engine::Collider> AffectedCollider;

    HealthEventData() = default;
    explicit HealthEventData(float delta, EntityEventHandler* damager = nullptr);
    HealthEventData(float delta, EntityEventHandler* damager, const engine::Vector3& hitPoint,
                    const engine::Vector3& hitDirection, float hitImpulse = 0.f,
                    engine::Ref<engine::Collider> affectedCollider = {});
};

} // namespace vh
