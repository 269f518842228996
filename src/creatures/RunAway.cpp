/*
 * Makes a creature flee from the first target of its detection. CanActivate lets the planner
 * choose it only with a target and a movement; Activate and OnUpdate then call PickPoint for one
 * leg after another, spaced at least a second apart by m_NextPick, until IsDone finds the target
 * gone or far enough away.
 */
#include "creatures/RunAway.h"

#include "core/AIEventHandler.h"
#include "creatures/AIMovement.h"
#include "creatures/CreatureParts.h"
#include "creatures/Detection.h"
#include "creatures/GoalPlanner.h"
#include "engine/core/Config.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/Animator.h"

namespace vh
{

RunAway::RunAway()
{
    m_Priority = 1;
    m_Preconditions[WorldKey::PlayerInSight] = true;
    m_Effects[WorldKey::SafeFromPlayer] = true;
}

RunAway::RunAway(const RunAway& other)
    : AIAction(other), m_Distance(other.m_Distance), m_SafeDistance(other.m_SafeDistance)
{
}

void RunAway::Configure(const engine::Config& c)
{
    AIAction::Configure(c);
    c.Read("m_Distance", m_Distance);
    c.Read("m_SafeDistance", m_SafeDistance);
}

Activity* RunAway::HubActivity() { return Hub() ? &Hub()->RunAway : nullptr; }

bool RunAway::CanActivate()
{
    const Detection* detection = Planner() ? Planner()->GetDetection() : nullptr;
    return detection && detection->HasTarget() && Planner()->Movement();
}

bool RunAway::PickPoint()
{
    const Detection* detection = Planner()->GetDetection();
    AIMovement* movement = Planner()->Movement();
    engine::NavMeshAgent* agent = movement ? movement->Agent() : nullptr;
    const EntityEventHandler* threat =
        detection && detection->HasTarget() ? detection->Targets().front().Get() : nullptr;
    if (!threat || !agent || !agent->Surface() || !agent->Surface()->Mesh())
        return false;
    const engine::Vector3 self = GetTransform().Position();
    engine::Vector3 away = self - threat->GetTransform().Position();
    away.y = 0.f;
    // Straight above or below the threat the flattened vector is nearly zero and normalising it
    // could give NaN, so the facing direction is used instead. The limit 1e-4 is a squared length:
    // 0.01 apart.
    away = glm::dot(away, away) > 1e-4f ? glm::normalize(away) : GetTransform().Forward();
    // A few tries, widening the angle, for a point of the mesh away from the threat.
    for (int attempt = 0; attempt < 6; ++attempt)
    {
        // The spread grows with each try: up to 15 degrees to either side on the first, 30 on the
        // second, 90 on the sixth. Straight away is preferred, but a blocked direction can still
        // be left sideways.
        const float angle = engine::Random::Range(-30.f, 30.f) * float(attempt + 1) * 0.5f;
        const engine::Vector3 dir = glm::angleAxis(glm::radians(angle), engine::Vector3(0.f, 1.f, 0.f)) * away;
        engine::NavMeshHit hit;
        if (agent->Surface()->Mesh()->SamplePosition(self + dir * m_Distance, 6.f, hit))
            return movement->MoveTo(hit.position, true);
    }
    return false;
}

void RunAway::Activate()
{
    // The result is not needed: after a failed pick OnUpdate tries again, a second later at the
    // earliest, once the movement reports its destination reached.
    PickPoint();
    m_NextPick = engine::Time::Now() + 1.f;
}

void RunAway::OnUpdate()
{
    if (engine::Animator* animator = CreatureParts::FindAnimator(*this))
        animator->SetBool("Run", true);
    AIMovement* movement = Planner()->Movement();
    const float now = engine::Time::Now();
    if (movement && movement->ReachedDestination() && now >= m_NextPick)
    {
        PickPoint();
        m_NextPick = now + 1.f;
    }
}

// One leg may not be enough: from 10 away, a straight run of 30 ends 40 from a threat that stands
// still, short of the default 45, so OnUpdate picks another point.
bool RunAway::IsDone()
{
    const Detection* detection = Planner()->GetDetection();
    if (!detection || !detection->HasTarget())
        return true;
    const EntityEventHandler* threat = detection->Targets().front().Get();
    return !threat || CreatureParts::HorizontalDistance(threat->GetTransform().Position(), GetTransform().Position()) >=
                          m_SafeDistance;
}

void RunAway::OnDeactivate()
{
    if (engine::Animator* animator = CreatureParts::FindAnimator(*this))
        animator->SetBool("Run", false);
}

} // namespace vh
