/*
 * Lets a creature grow hungry over time and feed. The planner calls Sense while it builds the
 * world state, which is where hunger is raised; once Eat is chosen it calls Activate, then
 * OnUpdate and IsDone each frame, and OnDeactivate at the end. m_EatingUntil carries the phase
 * between these calls: negative while walking, otherwise the time at which the meal is over.
 */
#include "creatures/Eat.h"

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

Eat::Eat()
{
    m_Preconditions[WorldKey::IsHungry] = true;
    m_Effects[WorldKey::IsHungry] = false;
}

Eat::Eat(const Eat& other)
    : AIAction(other), m_HungerInterval(other.m_HungerInterval), m_EatTime(other.m_EatTime),
      m_SearchRadius(other.m_SearchRadius)
{
}

void Eat::Configure(const engine::Config& c)
{
    AIAction::Configure(c);
    c.Read("m_HungerInterval", m_HungerInterval);
    c.Read("m_EatTime", m_EatTime);
    c.Read("m_SearchRadius", m_SearchRadius);
}

void Eat::Sense(WorldState& state)
{
    AIEventHandler* hub = Hub();
    if (!hub)
        return;
    // Tested on each state build, whether or not Eat is the running action. With LastFedTime at
    // 100 and an interval of 180, the flag goes up at the first build from 280 on.
    if (!hub->IsHungry.Get() && engine::Time::Now() - hub->LastFedTime.Get() >= m_HungerInterval)
        hub->IsHungry.Set(true);
    state[WorldKey::IsHungry] = hub->IsHungry.Get();
}

// Without a mesh, or a point found on it, the creature eats where it stands: m_EatingUntil is set
// at once and OnUpdate skips the walk.
void Eat::Activate()
{
    m_Done = false;
    m_EatingUntil = -1.f;
    AIMovement* movement = Planner()->Movement();
    engine::NavMeshAgent* agent = movement ? movement->Agent() : nullptr;
    engine::NavMeshHit hit;
    const engine::Vector2 offset = engine::Random::InsideUnitCircle() * m_SearchRadius;
    if (agent && agent->Surface() && agent->Surface()->Mesh() &&
        agent->Surface()->Mesh()->SamplePosition(GetTransform().Position() + engine::Vector3(offset.x, 0.f, offset.y),
                                                 4.f, hit))
        movement->MoveTo(hit.position, false);
    else
        m_EatingUntil = engine::Time::Now() + m_EatTime;
}

void Eat::OnUpdate()
{
    const float now = engine::Time::Now();
    AIMovement* movement = Planner()->Movement();
    if (m_EatingUntil < 0.f)
    {
        if (!movement || movement->ReachedDestination())
        {
            m_EatingUntil = now + m_EatTime;
            if (engine::Animator* animator = CreatureParts::FindAnimator(*this))
                animator->SetBool("Eat", true);
        }
        return;
    }
    if (now < m_EatingUntil)
        return;
    if (AIEventHandler* hub = Hub())
    {
        // Both values must change: with the old LastFedTime the interval would still have elapsed,
        // and the next Sense would raise IsHungry again.
        hub->LastFedTime.Set(now);
        hub->IsHungry.Set(false);
    }
    m_Done = true;
}

bool Eat::IsDone() { return m_Done; }

void Eat::OnDeactivate()
{
    if (engine::Animator* animator = CreatureParts::FindAnimator(*this))
        animator->SetBool("Eat", false);
}

} // namespace vh
