/*
 * Turns a creature's movement orders into calls on its NavMeshAgent, which Awake looks up. Without
 * an agent MoveTo fails, Stop does nothing and ReachedDestination answers true.
 */
#include "creatures/AIMovement.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>

namespace vh
{

AIMovement::AIMovement(const AIMovement& other)
    : engine::Component(other), m_WalkSpeed(other.m_WalkSpeed), m_RunSpeed(other.m_RunSpeed),
      m_ArriveDistance(other.m_ArriveDistance)
{
}

void AIMovement::Configure(const engine::Config& c)
{
    c.Read("m_WalkSpeed", m_WalkSpeed);
    c.Read("m_RunSpeed", m_RunSpeed);
    c.Read("m_ArriveDistance", m_ArriveDistance);
}

void AIMovement::Awake() { m_Agent = GetGameObject().GetComponent<engine::NavMeshAgent>(); }

bool AIMovement::MoveTo(const engine::Vector3& position, bool run)
{
    engine::NavMeshAgent* agent = m_Agent.Get();
    if (!agent)
        return false;
    // The agent's own speed is compared too, so a value set elsewhere is replaced even when the
    // gait stays the same.
    if (run != m_Running || agent->m_Speed != (run ? m_RunSpeed : m_WalkSpeed))
        agent->SetSpeed(run ? m_RunSpeed : m_WalkSpeed);
    m_Running = run;
    agent->SetStopped(false);
    // Asking the same point again every frame would restart the path search each time.
    if (agent->HasPath() && glm::length(agent->Destination() - position) < 0.5f)
        return agent->IsOnNavMesh();
    // The distance is measured from the destination in use, so small moves add up: a target moving
    // off in steps of 0.2 gets a new path at the third, at 0.6.
    return agent->SetDestination(position);
}

void AIMovement::Stop()
{
    if (engine::NavMeshAgent* agent = m_Agent.Get())
        agent->ResetPath();
}

bool AIMovement::ReachedDestination() const
{
    const engine::NavMeshAgent* agent = m_Agent.Get();
    // Counts as arrived, so that a caller waiting for the end of the move is not held up for good.
    if (!agent || !agent->IsOnNavMesh())
        return true;
    if (agent->PathPending())
        return false;
    return agent->RemainingDistance() <= std::max(agent->StoppingDistance(), m_ArriveDistance);
}

} // namespace vh
