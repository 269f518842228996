/*
 * Drains health from entities in a trigger: while Active, each OnTriggerStay call sends a negative
 * health change to the entity's ChangeHealth.
 */
#include "equipment/DamageArea.h"

#include "core/EntityEventHandler.h"
#include "core/HealthEventData.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace vh
{

void DamageArea::Configure(const engine::Config& config)
{
    config.Read("Active", Active);
    config.Read("m_MinDamagePerSecond", m_MinDamagePerSecond);
    config.Read("m_MaxDamagePerSecond", m_MaxDamagePerSecond);
}

void DamageArea::OnTriggerStay(engine::Collider& other)
{
    if (!Active)
        return;
    // Only the collider's own object is searched for the handler.
    EntityEventHandler* entity = other.GetGameObject().GetComponent<EntityEventHandler>();
    if (!entity)
        return;
    // Rolled anew on each call: 4 per second with a 0.02 s step takes 0.08.
    const float perSecond = engine::Random::Range(m_MinDamagePerSecond, m_MaxDamagePerSecond);
    entity->ChangeHealth.Try(HealthEventData(-perSecond * engine::Time::FixedDelta()));
}

} // namespace vh
