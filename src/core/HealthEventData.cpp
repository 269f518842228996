/*
 * Builds the argument of a health change request, either from an amount and an optional damager or
 * with the details of a hit. The short form leaves point, direction and impulse at zero.
 */
#include "core/HealthEventData.h"

#include "core/EntityEventHandler.h"

namespace vh
{

HealthEventData::HealthEventData(float delta, EntityEventHandler* damager) : Delta(delta), Damager(damager) {}

HealthEventData::HealthEventData(float delta, EntityEventHandler* damager, const engine::Vector3& hitPoint,
                                 const engine::Vector3& hitDirection, float hitImpulse,
                                 engine::Ref<engine::Collider> affectedCollider)
    : Delta(delta), Damager(damager), HitPoint(hitPoint), HitDirection(hitDirection), HitImpulse(hitImpulse),
      AffectedCollider(std::move(affectedCollider))
{
}

} // namespace vh
