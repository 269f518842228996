/*
 * Strikes a target within reach in a cycle of turning, wind-up, hit and cooldown. Sense tells the
 * planner whether a living target is in range, CanActivate picks one, and OnUpdate runs the cycle
 * on it. The cycle's state is m_HitTime: negative while no blow is under way, else the time the
 * blow lands. Activate takes movement and turning from the agent, and OnDeactivate gives them
 * back.
 */
#include "creatures/Attack.h"

#include "core/AIEventHandler.h"
#include "core/HealthEventData.h"
#include "creatures/AIMovement.h"
#include "creatures/CreatureParts.h"
#include "creatures/Detection.h"
#include "creatures/GoalPlanner.h"
#include "engine/core/Config.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Animator.h"

#include <cmath>

namespace vh
{

Attack::Attack()
{
    m_Priority = 2;
    m_Preconditions[WorldKey::CanAttackPlayer] = true;
    m_Effects[WorldKey::PlayerDead] = true;
}

// The target and the timers are left out, so a copy does not inherit a fight under way.
Attack::Attack(const Attack& other)
    : AIAction(other), m_Range(other.m_Range), m_Angle(other.m_Angle), m_Damage(other.m_Damage),
      m_WindUp(other.m_WindUp), m_Cooldown(other.m_Cooldown), m_AttackAudio(other.m_AttackAudio.m_Clips)
{
}

void Attack::Configure(const engine::Config& c)
{
    AIAction::Configure(c);
    c.Read("m_Range", m_Range);
    c.Read("m_Angle", m_Angle);
    c.Read("m_Damage", m_Damage);
    c.Read("m_WindUp", m_WindUp);
    c.Read("m_Cooldown", m_Cooldown);
    c.Read("m_AttackAudio", m_AttackAudio.m_Clips);
}

Activity* Attack::HubActivity() { return Hub() ? &Hub()->Attack : nullptr; }

bool Attack::InReach(const EntityEventHandler& target, float slack) const
{
    // Height is ignored. The slack widens the range: a range of 2 with slack 1.25 reaches 2.5.
    return CreatureParts::HorizontalDistance(target.GetTransform().Position(), GetTransform().Position()) <=
           m_Range * slack;
}

bool Attack::Facing(const EntityEventHandler& target) const
{
    engine::Vector3 to = target.GetTransform().Position() - GetTransform().Position();
    to.y = 0.f;
    // A target on the same spot has no direction to normalize and counts as faced.
    if (glm::dot(to, to) < 1e-4f)
        return true;
    engine::Vector3 forward = GetTransform().Forward();
    forward.y = 0.f;
    if (glm::dot(forward, forward) < 1e-6f)
        return false;
    // The angle is the whole cone, so half lies on each side: 90 degrees allows 45 either way, a
    // cosine of about 0.707.
    return glm::dot(glm::normalize(to), glm::normalize(forward)) >= std::cos(glm::radians(m_Angle * 0.5f));
}

bool Attack::CanActivate()
{
    const Detection* detection = Planner() ? Planner()->GetDetection() : nullptr;
    if (!detection)
        return false;
    // Takes the first living target in reach in the list's order, which need not be the nearest.
    for (const auto& t : detection->Targets())
        if (EntityEventHandler* target = t.Get(); target && target->Health.Get() > 0.f && InReach(*target, 1.f))
        {
            m_Target = target;
            return true;
        }
    return false;
}

void Attack::Activate()
{
    if (AIMovement* movement = Planner()->Movement(); movement && movement->Agent())
    {
        movement->Agent()->SetStopped(true);
        // OnUpdate turns the creature itself, and the agent would turn it as well.
        movement->Agent()->SetUpdateRotation(false);
    }
    if (engine::Animator* animator = CreatureParts::FindAnimator(*this))
        animator->SetBool("Run", false);
    // Drops a blow left over from an earlier run. The cooldown in m_NextAttack stays, so
    // restarting the action does not shorten it.
    m_HitTime = -1.f;
}

void Attack::OnUpdate()
{
    EntityEventHandler* target = m_Target.Get();
    if (!target)
        return;
    const float now = engine::Time::Now();
    CreatureParts::TurnTowards(GetTransform(), target->GetTransform().Position(), engine::Time::Delta() * 8.f);
    if (m_HitTime < 0.f)
    {
        if (now >= m_NextAttack && Facing(*target))
        {
            if (engine::Animator* animator = CreatureParts::FindAnimator(*this))
                animator->SetTrigger("Attack");
            CreatureParts::Play(m_AttackAudio, *this);
            // With a wind-up of 0.5 s and a cooldown of 1.5 s, a swing begun at 10.0 lands at 10.5
            // and the next may begin at 12.0.
            m_HitTime = now + m_WindUp;
        }
        return;
    }
    if (now < m_HitTime)
        return;
    // Both timers are set before the reach test, so a miss costs the full cooldown too.
    m_HitTime = -1.f;
    m_NextAttack = now + m_Cooldown;
    if (!InReach(*target, 1.25f) || !Facing(*target))
        return; // it stepped out of the bite
    const engine::Vector3 from = GetTransform().Position();
    const engine::Vector3 to = target->GetTransform().Position();
    engine::Vector3 direction = to - from;
    direction = glm::dot(direction, direction) > 1e-6f ? glm::normalize(direction) : GetTransform().Forward();
    HealthEventData hit(-m_Damage, Hub(), to + engine::Vector3(0.f, 1.f, 0.f), direction);
    // Counts only the blows the target accepted.
    if (target->ChangeHealth.Try(hit))
        ++m_Hits;
}

bool Attack::StillValid()
{
    const EntityEventHandler* target = m_Target.Get();
    // A blow under way is played out whatever the distance, and OnUpdate decides whether it lands.
    // Between blows the wider limit keeps a target at the edge of the range from switching the
    // action on and off.
    return target && target->Health.Get() > 0.f && (m_HitTime >= 0.f || InReach(*target, 1.25f));
}

bool Attack::IsDone()
{
    const EntityEventHandler* target = m_Target.Get();
    return !target || target->Health.Get() <= 0.f;
}

void Attack::OnDeactivate()
{
    if (AIMovement* movement = Planner()->Movement(); movement && movement->Agent())
    {
        // MoveTo would lift the stop but not the rotation, so both are restored here.
        movement->Agent()->SetStopped(false);
        movement->Agent()->SetUpdateRotation(true);
    }
}

void Attack::Sense(WorldState& state)
{
    bool inReach = false;
    if (const Detection* detection = Planner() ? Planner()->GetDetection() : nullptr)
        for (const auto& t : detection->Targets())
            if (const EntityEventHandler* target = t.Get(); target && target->Health.Get() > 0.f)
                inReach = inReach || InReach(*target, 1.f);
    // Written when false as well, so that an earlier true does not linger in the state.
    state[WorldKey::CanAttackPlayer] = inReach;
}

void Attack::ResetValues()
{
    m_Target.Reset();
    m_HitTime = -1.f;
}

} // namespace vh
