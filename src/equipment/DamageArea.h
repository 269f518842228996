#pragma once

#include "engine/core/Component.h"

namespace vh
{

// A trigger that hurts whoever stands in it (a lit campfire): every physics step, each entity inside loses a
// random amount between the minimum and maximum damage per second, times the step.
class DamageArea : public engine::Component
{
public:
    bool Active = true;
    float m_MinDamagePerSecond = 3.f;
    float m_MaxDamagePerSecond = 5.f;

    void Configure(const engine::Config& config) override;
    void OnTriggerStay(engine::Collider& other) override;
};

} // namespace vh
