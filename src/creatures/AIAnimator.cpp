/*
 * Plays a creature's reaction to damage. Awake settles on an animator and starts listening to the
 * hub's ChangeHealth, and OnDestroy ends that.
 */
#include "creatures/AIAnimator.h"

#include "core/AIEventHandler.h"
#include "core/HealthEventData.h"
#include "creatures/CreatureParts.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

namespace vh
{

// Hub and listener belong to one instance, so a copy gets its own in Awake.
AIAnimator::AIAnimator(const AIAnimator& other) : engine::Component(other), m_Animator(other.m_Animator) {}

void AIAnimator::Configure(const engine::Config& c) { c.ReadRef("m_Animator", m_Animator); }

void AIAnimator::Awake()
{
    if (!m_Animator)
        m_Animator = CreatureParts::FindAnimator(*this);
    m_Hub = GetGameObject().GetComponentInParent<AIEventHandler>();
    if (AIEventHandler* hub = m_Hub.Get())
        m_Listener = hub->ChangeHealth.AddListener([this](const HealthEventData& d) { OnHealthChange(d); });
}

void AIAnimator::OnDestroy()
{
    if (AIEventHandler* hub = m_Hub.Get())
        hub->ChangeHealth.RemoveListener(m_Listener);
}

void AIAnimator::OnHealthChange(const HealthEventData& data)
{
    engine::Animator* animator = m_Animator.Get();
    // The negated comparison turns away NaN as well as healing and a zero change.
    if (!animator || !(data.Delta < 0.f))
        return;
    // A delta of -25 gives a weight of 0.25, and -150 is held at 1.
    animator->SetLayerWeight(1, std::min(std::fabs(data.Delta) / 100.f, 1.f));
    animator->SetTrigger("Get Hit");
}

} // namespace vh
