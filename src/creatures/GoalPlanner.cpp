/*
 * Chooses and runs one action at a time by searching backwards from a goal. Update drives the
 * running action, then at intervals builds a world state and, if it changed or nothing runs, calls
 * Replan. That goes through the goals from the highest priority down, lets FirstStep and Plan look
 * for a chain, and hands its first action to Run. The rest of the chain is not stored; later
 * planning finds it again. m_State holds the state of the last plan, m_DoneThisGoal the once-only
 * actions already finished.
 */
#include "creatures/GoalPlanner.h"

#include "core/AIEventHandler.h"
#include "creatures/AIMovement.h"
#include "creatures/Detection.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace vh
{
namespace
{
const char* const kGoalNames[] = {"Kill Player", "Avoid Player", "Satisfy Hunger", "Wander"};

// A missing key counts as false, so wanting IsHungry false holds in an empty state.
bool Holds(const WorldState& state, const std::string& key, bool value)
{
    const auto it = state.find(key);
    return (it != state.end() ? it->second : false) == value;
}

bool AllHold(const WorldState& state, const WorldState& wanted)
{
    for (const auto& [key, value] : wanted)
        if (!Holds(state, key, value))
            return false;
    return true;
}
} // namespace

// Only the settings are copied. The component and action pointers belong to the original's object;
// a copy finds its own in Awake and Start.
GoalPlanner::GoalPlanner(const GoalPlanner& other)
    : engine::Component(other), m_Goals(other.m_Goals), m_ReplanInterval(other.m_ReplanInterval),
      m_AttackRange(other.m_AttackRange)
{
}

void GoalPlanner::Configure(const engine::Config& c)
{
    c.Read("m_Goals", m_Goals);
    c.Read("m_ReplanInterval", m_ReplanInterval);
    c.Read("m_AttackRange", m_AttackRange);
    for (const std::string& goal : m_Goals)
        if (std::find(std::begin(kGoalNames), std::end(kGoalNames), goal) == std::end(kGoalNames))
            c.Fail("m_Goals", "no goal named '" + goal + "'");
}

void GoalPlanner::Awake()
{
    m_Hub = GetGameObject().GetComponentInParent<AIEventHandler>();
    m_Detection = GetGameObject().GetComponent<Detection>();
    m_Movement = GetGameObject().GetComponent<AIMovement>();
}

void GoalPlanner::Start()
{
    m_Actions = GetGameObject().GetComponents<AIAction>();
    // Plan tries actions in this order, so a higher m_Priority wins when several would do; ties
    // keep the order GetComponents gave.
    std::stable_sort(m_Actions.begin(), m_Actions.end(),
                     [](const AIAction* a, const AIAction* b) { return a->m_Priority > b->m_Priority; });
    for (AIAction* action : m_Actions)
        action->OnStart(*this);
}

void GoalPlanner::OnDisable()
{
    // A creature switched off forgets what it was doing; it plans afresh when it comes back.
    StopCurrent();
    m_CurrentGoal.clear();
    m_DoneThisGoal.clear();
    m_NextReplan = 0.f;
}

void GoalPlanner::Halt()
{
    StopCurrent();
    m_Halted = true;
}

void GoalPlanner::Update()
{
    if (m_Halted)
        return;
    const float now = engine::Time::Now();
    if (AIAction* action = m_Current)
    {
        action->OnUpdate();
        const bool done = action->IsDone();
        if (done || !action->StillValid())
        {
            if (done && action->m_OncePerActivation)
                m_DoneThisGoal.push_back(action);
            StopCurrent();
            // Zero lets the interval test below pass, so the next action is chosen in this same
            // frame.
            m_NextReplan = 0.f;
        }
        else if (!action->m_Interruptible)
            return;
    }
    if (now < m_NextReplan)
        return;
    m_NextReplan = now + m_ReplanInterval;
    const WorldState state = BuildState();
    // With an action running, an unchanged state means the plan still stands. With none running it
    // plans anyway, since a CanActivate that refused before may now agree.
    if (m_Current && state == m_State)
        return;
    Replan();
}

WorldState GoalPlanner::BuildState()
{
    WorldState state;
    const Detection* detection = m_Detection.Get();
    const bool inSight = detection && detection->HasTarget();
    bool inReach = false;
    if (inSight)
        for (const auto& target : detection->Targets())
            if (const EntityEventHandler* t = target.Get())
            {
                engine::Vector3 d = t->GetTransform().Position() - GetTransform().Position();
                d.y = 0.f;
                inReach = inReach || glm::length(d) <= m_AttackRange;
            }
    state[WorldKey::PlayerInSight] = inSight;
    state[WorldKey::CanAttackPlayer] = inReach;
    state[WorldKey::PlayerDead] = false;
    state[WorldKey::SafeFromPlayer] = !inSight;
    state[WorldKey::IsHungry] = m_Hub && m_Hub->IsHungry.Get();
    state[WorldKey::Wandered] = false;
    // Sense comes last so that an action can overwrite what was set above, as Eat does with
    // IsHungry. PlayerDead and Wandered start false each time, so the goals that want them stay
    // open unless a Sense says otherwise.
    for (AIAction* action : m_Actions)
        action->Sense(state);
    return state;
}

// Priority 0 drops a goal. With the default goals, a hungry creature that sees the player gets
// Kill Player 3, Satisfy Hunger 2, Wander 1; out of sight, hunger leads.
std::vector<AIGoal> GoalPlanner::Goals(const WorldState& state) const
{
    std::vector<AIGoal> goals;
    for (const std::string& name : m_Goals)
    {
        AIGoal goal{name, {}, 0};
        if (name == "Kill Player")
            goal = {name, {{WorldKey::PlayerDead, true}}, Holds(state, WorldKey::PlayerInSight, true) ? 3 : 0};
        else if (name == "Avoid Player")
            goal = {name, {{WorldKey::SafeFromPlayer, true}}, Holds(state, WorldKey::PlayerInSight, true) ? 4 : 0};
        else if (name == "Satisfy Hunger")
            goal = {name, {{WorldKey::IsHungry, false}}, Holds(state, WorldKey::IsHungry, true) ? 2 : 0};
        else if (name == "Wander")
            goal = {name, {{WorldKey::Wandered, true}}, 1};
        if (goal.priority > 0)
            goals.push_back(std::move(goal));
    }
    std::stable_sort(goals.begin(), goals.end(),
                     [](const AIGoal& a, const AIGoal& b) { return a.priority > b.priority; });
    return goals;
}

// Picks an action whose effects give something unmet, then asks what must hold before it. For
// Satisfy Hunger with IsHungry true, the unmet part is IsHungry false; Eat gives it, its
// precondition IsHungry true holds, and first becomes Eat if it can activate. True with first
// untouched means that wanted already holds.
bool GoalPlanner::Plan(const WorldState& state, const WorldState& wanted, int depth, AIAction*& first)
{
    WorldState unmet;
    for (const auto& [key, value] : wanted)
        if (!Holds(state, key, value))
            unmet[key] = value;
    if (unmet.empty())
        return true;
    // Depth starts at 0, so a chain has at most three actions; the limit also ends loops of
    // actions that need each other.
    if (depth >= kMaxPlanLength)
        return false;
    for (AIAction* action : m_Actions)
    {
        if (action->m_OncePerActivation &&
            std::find(m_DoneThisGoal.begin(), m_DoneThisGoal.end(), action) != m_DoneThisGoal.end())
            continue;
        bool serves = false, contradicts = false;
        for (const auto& [key, value] : action->Effects())
        {
            const auto it = unmet.find(key);
            serves = serves || (it != unmet.end() && it->second == value);
            // Checked against all that is wanted here, not just the unmet part, so a step that
            // would undo what already holds is passed over.
            const auto w = wanted.find(key);
            contradicts = contradicts || (w != wanted.end() && w->second != value);
        }
        if (!serves || contradicts)
            continue;
        WorldState before;
        for (const auto& [key, value] : unmet)
            if (!action->Effects().contains(key))
                before[key] = value;
        for (const auto& [key, value] : action->Preconditions())
            before[key] = value;
        if (AllHold(state, before))
        {
            if (action->CanActivate())
            {
                first = action;
                return true;
            }
            continue;
        }
        AIAction* sub = nullptr;
        if (Plan(state, before, depth + 1, sub) && sub)
        {
            first = sub;
            return true;
        }
    }
    return false;
}

AIAction* GoalPlanner::FirstStep(const AIGoal& goal, const WorldState& state)
{
    // The running action keeps its place while it still serves the goal and its preconditions hold.
    if (m_Current && goal.name == m_CurrentGoal && AllHold(state, m_Current->Preconditions()))
    {
        // Only a strictly higher m_Priority displaces the running action. Finding no plan does not
        // stop it either: its own CanActivate may refuse while it is running.
        AIAction* first = nullptr;
        if (Plan(state, goal.wanted, 0, first) && first && first->m_Priority <= m_Current->m_Priority)
            return m_Current;
        return first ? first : m_Current;
    }
    AIAction* first = nullptr;
    return Plan(state, goal.wanted, 0, first) ? first : nullptr;
}

void GoalPlanner::Replan()
{
    m_State = BuildState();
    for (const AIGoal& goal : Goals(m_State))
    {
        if (goal.name != m_CurrentGoal)
            m_DoneThisGoal.clear();
        if (AIAction* first = FirstStep(goal, m_State))
        {
            Run(first, goal);
            return;
        }
    }
    StopCurrent();
    m_CurrentGoal.clear();
}

void GoalPlanner::Run(AIAction* action, const AIGoal& goal)
{
    m_CurrentGoal = goal.name;
    m_GoalState = goal;
    // The same action, perhaps for another goal, carries on without a second Activate.
    if (action == m_Current)
        return;
    StopCurrent();
    // Another action has run since: what was done once may be chosen again.
    std::erase_if(m_DoneThisGoal, [action](const AIAction* done) { return done != action; });
    m_Current = action;
    if (Activity* activity = action->HubActivity())
        activity->ForceStart();
    action->Activate();
}

void GoalPlanner::StopCurrent()
{
    AIAction* action = m_Current;
    if (!action)
        return;
    // Cleared before the callbacks, so a nested call from one of them finds nothing left to stop.
    m_Current = nullptr;
    if (Activity* activity = action->HubActivity())
        activity->ForceStop();
    action->OnDeactivate();
    action->ResetValues();
}

} // namespace vh
