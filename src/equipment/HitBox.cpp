/*
 * Carries a hit from a struck object to the entity that owns the body part. FindDamageable picks
 * the receiver, and ReceiveDamage scales the health change and asks the entity's ChangeHealth.
 */
#include "equipment/HitBox.h"

#include "core/EntityEventHandler.h"
#include "core/HealthEventData.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace vh
{

IDamageable* FindDamageable(const engine::GameObject& object)
{
    for (IDamageable* receiver : object.GetComponents<IDamageable>())
    {
        // A receiver that is not a component has no enabled state and is accepted as it is.
        auto* component = dynamic_cast<engine::Component*>(receiver);
        if (!component || component->Enabled())
            return receiver;
    }
    return nullptr;
}

void HitBox::Configure(const engine::Config& config)
{
    config.Read("m_DamageMultiplier", m_DamageMultiplier);
    config.ReadRef("m_Collider", m_Collider);
    config.ReadRef("m_Rigidbody", m_Rigidbody);
    config.ReadRef("m_ParentEntity", m_ParentEntity);
}

void HitBox::Awake()
{
    // References set by the configuration are kept; only the empty ones are searched for.
    if (!m_Collider)
        m_Collider = GetGameObject().GetComponent<engine::Collider>();
    if (!m_Rigidbody)
        m_Rigidbody = GetGameObject().GetComponent<engine::Rigidbody>();
    if (!m_ParentEntity)
        m_ParentEntity = GetGameObject().GetComponentInParent<EntityEventHandler>();
}

void HitBox::ReceiveDamage(const HealthEventData& data)
{
    EntityEventHandler* entity = m_ParentEntity.Get();
    if (!Enabled() || !entity || entity->Health.Get() <= 0.f)
        return;
    HealthEventData scaled = data;
    // A delta of -15 with a multiplier of 2 asks for -30; the impulse below stays unscaled.
    scaled.Delta = data.Delta * m_DamageMultiplier;
    if (!scaled.AffectedCollider)
        scaled.AffectedCollider = m_Collider;
    entity->ChangeHealth.Try(scaled);
    // The entity was alive on entry, so health at or below zero here means this blow killed it.
    if (entity->Health.Get() <= 0.f)
        if (engine::Rigidbody* body = m_Rigidbody.Get())
            body->AddForceAtPosition(data.HitDirection * data.HitImpulse, data.HitPoint, engine::ForceMode::Impulse);
}

} // namespace vh
