/*
 * Drives the creature towards a target supplied by its Detection, with screams on the way.
 * CanActivate stores the pick in m_Target, Activate gives the first move order, and OnUpdate
 * repeats that order from the target's present place. StillValid asks Detection whether it has a
 * target at all, while IsDone measures the distance to m_Target itself.
 */
#include "creatures/Chase.h"

#include "core/AIEventHandler.h"
#include "creatures/AIMovement.h"
#include "creatures/CreatureParts.h"
#include "creatures/Detection.h"
#include "creatures/GoalPlanner.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Animator.h"
#include "ui/menus/ExtraMenu.h"

namespace vh
{

Chase::Chase()
{
    m_Priority = 1;
    m_Interruptible = false;
    m_OncePerActivation = true;
    m_Preconditions[WorldKey::PlayerInSight] = true;
    m_Effects[WorldKey::CanAttackPlayer] = true;
}

// Hands over the clip lists and the interval only: m_Target and m_NextScreamTime start from their
// defaults, so a copy does not take over the other's target.
Chase::Chase(const Chase& other)
    : AIAction(other), m_InitialScreamAudio(other.m_InitialScreamAudio.m_Clips),
      m_ScreamingAudio(other.m_ScreamingAudio.m_Clips), m_ScreamInterval(other.m_ScreamInterval)
{
}

void Chase::Configure(const engine::Config& c)
{
    AIAction::Configure(c);
    c.Read("m_InitialScreamAudio", m_InitialScreamAudio.m_Clips);
    c.Read("m_ScreamingAudio", m_ScreamingAudio.m_Clips);
    c.Read("m_ScreamInterval", m_ScreamInterval);
    // Equal values pass and give a fixed interval; 1.2 followed by 0.7 is refused.
    if (m_ScreamInterval.x > m_ScreamInterval.y)
        c.Fail("m_ScreamInterval", "the first value is the shorter one");
}

Activity* Chase::HubActivity() { return Hub() ? &Hub()->Chase : nullptr; }

bool Chase::CanActivate()
{
    Detection* detection = Planner() ? Planner()->GetDetection() : nullptr;
    if (!detection || !detection->HasTarget())
        return false;
    m_Target = detection->RandomTarget();
    detection->LastChasedTarget = m_Target;
    // Detection's list holds references that can go empty between its checks, so having a target
    // there does not prove that the pick exists.
    return m_Target.Get() != nullptr;
}

void Chase::Activate()
{
    const EntityEventHandler* target = m_Target.Get();
    AIMovement* movement = Planner()->Movement();
    if (!target || !movement)
        return;
    const engine::Vector3 at = target->GetTransform().Position();
    movement->MoveTo(at, true);
    if (glm::length(at - GetTransform().Position()) > kInitialScreamDistance)
        CreatureParts::Play(m_InitialScreamAudio, *this);
}

void Chase::OnUpdate()
{
    const EntityEventHandler* target = m_Target.Get();
    AIMovement* movement = Planner()->Movement();
    engine::NavMeshAgent* agent = movement ? movement->Agent() : nullptr;
    if (!target || !movement || !agent)
        return;
    const engine::Vector3 at = target->GetTransform().Position();
    movement->MoveTo(at, true);
    engine::Animator* animator = CreatureParts::FindAnimator(*this);
    const engine::Vector3 velocity = agent->Velocity();
    // Compares squares, so the limit is a speed of 0.1. Below it the creature counts as standing
    // and is turned by hand, with the agent's own rotation off so that the two do not compete.
    if (glm::dot(velocity, velocity) < 0.01f)
    {
        if (animator)
            animator->SetBool("Run", false);
        agent->SetUpdateRotation(false);
        // At a frame of 0.02 s the step is 0.1 of the remaining turn; from 0.2 s on it is clamped
        // to the whole turn.
        CreatureParts::TurnTowards(GetTransform(), at, engine::Time::Delta() * kTurnSpeed);
        return;
    }
    agent->SetUpdateRotation(true);
    if (animator)
        animator->SetBool("Run", true);
    if (ExtraMenu* menu = ExtraMenu::Find(GetScene()))
        menu->CombatAc();
    const float now = engine::Time::Now();
    // Starts at 0, so the first moving update normally screams at once. At time 10 with a draw of
    // 0.9 the next scream comes after 10.9.
    if (now > m_NextScreamTime)
    {
        CreatureParts::Play(m_ScreamingAudio, *this);
        m_NextScreamTime = now + engine::Random::Range(m_ScreamInterval.x, m_ScreamInterval.y);
    }
}

bool Chase::StillValid()
{
    const Detection* detection = Planner()->GetDetection();
    if (detection && detection->HasTarget())
        return true;
    // Losing the last target ends the chase here, so the run animation and the agent's rotation,
    // both changed by OnUpdate, are put back first.
    if (engine::Animator* animator = CreatureParts::FindAnimator(*this))
        animator->SetBool("Run", false);
    if (AIMovement* movement = Planner()->Movement(); movement && movement->Agent())
        movement->Agent()->SetUpdateRotation(true);
    return false;
}

bool Chase::IsDone()
{
    const EntityEventHandler* target = m_Target.Get();
    AIMovement* movement = Planner()->Movement();
    if (!target || !movement || !movement->Agent())
        return true;
    const float stopping = movement->Agent()->StoppingDistance();
    const engine::Vector3 d = target->GetTransform().Position() - GetTransform().Position();
    // Both tests are needed: the destination is the last point ordered, while the target may have
    // moved on since. With a stopping distance of 2, a target 1.9 away passes (3.61 < 4).
    return movement->ReachedDestination() && glm::dot(d, d) < stopping * stopping;
}

void Chase::ResetValues() { m_Target.Reset(); }

} // namespace vh
