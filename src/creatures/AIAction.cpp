/*
 * Holds the settings and condition tables that actions share, and links an action to its planner.
 * The hub is reached through the planner, so Hub gives null until OnStart has run.
 */
#include "creatures/AIAction.h"

#include "core/AIEventHandler.h"
#include "creatures/GoalPlanner.h"
#include "engine/core/Config.h"

namespace vh
{

// The planner is not copied: a copy has none until its own OnStart.
AIAction::AIAction(const AIAction& other)
    : engine::Component(other), m_Priority(other.m_Priority), m_Interruptible(other.m_Interruptible),
      m_OncePerActivation(other.m_OncePerActivation), m_Preconditions(other.m_Preconditions), m_Effects(other.m_Effects)
{
}

void AIAction::Configure(const engine::Config& c)
{
    c.Read("m_Priority", m_Priority);
    c.Read("m_Interruptible", m_Interruptible);
    c.Read("m_OncePerActivation", m_OncePerActivation);
}

void AIAction::OnStart(GoalPlanner& planner) { m_Planner = &planner; }

AIEventHandler* AIAction::Hub() const { return m_Planner ? m_Planner->Hub() : nullptr; }

} // namespace vh
