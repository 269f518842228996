#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "equipment/IDamageable.h"

namespace vh::engine
{
class Collider;
class Rigidbody;
} // namespace vh::engine

namespace vh
{

class EntityEventHandler;

// A creature's body part: scales a hit by m_DamageMultiplier and asks the creature's ChangeHealth with it.
// The killing blow pushes the body part (the ragdoll reacts).
class HitBox : public engine::Component, public IDamageable
{
public:
    float m_DamageMultiplier = 1.f;
    engine::Ref<engine::Collider> m_Collider;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<EntityEventHandler> m_ParentEntity;

    void Configure(const engine::Config& config) override;
    void Awake() override;

    void ReceiveDamage(const HealthEventData& data) override;
};

} // namespace vh
