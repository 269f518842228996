/*
 * Keeps a creature strolling around its starting place. OnStart records m_Home, Activate picks a
 * point near it and sends the movement there, and OnUpdate first waits for arrival, then for the
 * pause to end, which IsDone reports to the planner. A negative m_WaitUntil means still walking;
 * otherwise it is the time the pause ends.
 */
#include "creatures/Patrol.h"

#include "core/AIEventHandler.h"
#include "creatures/AIMovement.h"
#include "creatures/CreatureParts.h"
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

// There are no preconditions, so nothing has to be prepared for it. The planner starts each state
// with Wandered false, so the effect is wanted again after a finished round.
Patrol::Patrol() { m_Effects[WorldKey::Wandered] = true; }

Patrol::Patrol(const Patrol& other) : AIAction(other), m_Radius(other.m_Radius), m_WaitTime(other.m_WaitTime) {}

void Patrol::Configure(const engine::Config& c)
{
    AIAction::Configure(c);
    c.Read("m_Radius", m_Radius);
    c.Read("m_WaitTime", m_WaitTime);
}

Activity* Patrol::HubActivity() { return Hub() ? &Hub()->Patrol : nullptr; }

void Patrol::OnStart(GoalPlanner& planner)
{
    AIAction::OnStart(planner);
    // Taken in OnStart, not per walk, so that successive points stay around one centre and the
    // creature does not drift off.
    m_Home = GetTransform().Position();
}

void Patrol::Activate()
{
    m_Done = false;
    m_WaitUntil = -1.f;
    AIMovement* movement = Planner()->Movement();
    engine::NavMeshAgent* agent = movement ? movement->Agent() : nullptr;
    if (!agent || !agent->Surface() || !agent->Surface()->Mesh())
    {
        // With nowhere to walk, the longest pause (6 seconds by default) replaces the walk and
        // keeps the action from ending and restarting every frame.
        m_WaitUntil = engine::Time::Now() + m_WaitTime.y;
        return;
    }
    const engine::Vector2 offset = engine::Random::InsideUnitCircle() * m_Radius;
    engine::NavMeshHit hit;
    if (agent->Surface()->Mesh()->SamplePosition(m_Home + engine::Vector3(offset.x, 0.f, offset.y), 5.f, hit))
        movement->MoveTo(hit.position, false);
    else
        m_WaitUntil = engine::Time::Now() + m_WaitTime.x;
}

void Patrol::OnUpdate()
{
    AIMovement* movement = Planner()->Movement();
    const float now = engine::Time::Now();
    engine::Animator* animator = CreatureParts::FindAnimator(*this);
    if (m_WaitUntil < 0.f)
    {
        if (animator)
            animator->SetBool("Walk", true);
        if (!movement || movement->ReachedDestination())
            m_WaitUntil = now + engine::Random::Range(m_WaitTime.x, m_WaitTime.y);
        return;
    }
    if (animator)
        animator->SetBool("Walk", false);
    m_Done = now >= m_WaitUntil;
}

bool Patrol::IsDone() { return m_Done; }

void Patrol::OnDeactivate()
{
    if (engine::Animator* animator = CreatureParts::FindAnimator(*this))
        animator->SetBool("Walk", false);
}

} // namespace vh
