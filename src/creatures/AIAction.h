#pragma once

#include "engine/core/Component.h"

#include <map>
#include <string>

namespace vh
{

class Activity;
class AIEventHandler;
class GoalPlanner;

// The world-state keys the planner and its actions speak in.
namespace WorldKey
{
inline constexpr const char* PlayerInSight = "Player in sight";
inline constexpr const char* CanAttackPlayer = "Can Attack Player";
inline constexpr const char* PlayerDead = "Player Dead";
inline constexpr const char* SafeFromPlayer = "Safe From Player";
inline constexpr const char* IsHungry = "Is Hungry";
inline constexpr const char* Wandered = "Wandered";
} // namespace WorldKey

using WorldState = std::map<std::string, bool, std::less<>>;

// One thing a creature can do, chosen by its GoalPlanner: preconditions that must hold, effects it brings
// about, and the entry points the planner calls. Each action's component sits on the creature beside the
// planner; `m_Priority` breaks ties between actions that serve the same goal.
class AIAction : public engine::Component
{
public:
    int m_Priority = 0;
    bool m_Interruptible = true;
    // Once done, it is not chosen again until the planner picks another goal.
    bool m_OncePerActivation = false;

    AIAction() = default;
    AIAction(const AIAction& other);

    void Configure(const engine::Config& config) override;

    virtual const char* ActionName() const = 0;
    const WorldState& Preconditions() const { return m_Preconditions; }
    const WorldState& Effects() const { return m_Effects; }

    // Once, when the planner starts.
    virtual void OnStart(GoalPlanner& planner);
    virtual bool CanActivate() { return true; }
    virtual void Activate() {}
    virtual void OnUpdate() {}
    virtual bool StillValid() { return true; }
    virtual bool IsDone() { return false; }
    // When it stops, done or not.
    virtual void OnDeactivate() {}
    virtual void ResetValues() {}
    // Reads what only this action knows into the planner's state before each plan (hunger).
    virtual void Sense(WorldState&) {}

    // The hub's activity it runs under, if any.
    virtual Activity* HubActivity() { return nullptr; }

protected:
    GoalPlanner* Planner() const { return m_Planner; }
    AIEventHandler* Hub() const;

    WorldState m_Preconditions;
    WorldState m_Effects;

private:
    GoalPlanner* m_Planner = nullptr;
};

} // namespace vh
