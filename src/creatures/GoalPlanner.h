#pragma once

#include "creatures/AIAction.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace vh
{

class AIEventHandler;
class AIMovement;
class Detection;

// A goal: the state it wants, and how much it matters now (0: not at all).
struct AIGoal
{
    std::string name;
    WorldState wanted;
    int priority = 0;
};

// Picks what a creature does: from the world state it builds (detection, attack range, hunger), it takes the
// most pressing of its goals that some chain of its actions can bring about and runs the first action of that
// chain. It plans again when the state changes, at most every m_ReplanInterval seconds, and when the running
// action is done or no longer valid; an action that is not interruptible is never cut short by a new plan.
// Goals by name: "Kill Player", "Avoid Player", "Satisfy Hunger", "Wander".
class GoalPlanner : public engine::Component
{
public:
    static constexpr int kMaxPlanLength = 3;

    std::vector<std::string> m_Goals{"Kill Player", "Satisfy Hunger", "Wander"};
    float m_ReplanInterval = 0.2f;
    float m_AttackRange = 2.2f;

    GoalPlanner() = default;
    GoalPlanner(const GoalPlanner& other);

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

    AIEventHandler* Hub() const { return m_Hub.Get(); }
    Detection* GetDetection() const { return m_Detection.Get(); }
    AIMovement* Movement() const { return m_Movement.Get(); }
    AIAction* CurrentAction() const { return m_Current; }
    const AIGoal* CurrentGoal() const { return m_CurrentGoal.empty() ? nullptr : &m_GoalState; }
    const WorldState& State() const { return m_State; }
    const std::vector<AIAction*>& Actions() const { return m_Actions; }

    // Stops the running action and plans no more (death).
    void Halt();
    bool Halted() const { return m_Halted; }
    // Builds the state and plans now.
    void Replan();

private:
    WorldState BuildState();
    std::vector<AIGoal> Goals(const WorldState& state) const;
    AIAction* FirstStep(const AIGoal& goal, const WorldState& state);
    bool Plan(const WorldState& state, const WorldState& wanted, int depth, AIAction*& first);
    void Run(AIAction* action, const AIGoal& goal);
    void StopCurrent();

    engine::Ref<AIEventHandler> m_Hub;
    engine::Ref<Detection> m_Detection;
    engine::Ref<AIMovement> m_Movement;
    std::vector<AIAction*> m_Actions;
    std::vector<AIAction*> m_DoneThisGoal;
    AIAction* m_Current = nullptr;
    std::string m_CurrentGoal;
    AIGoal m_GoalState;
    WorldState m_State;
    float m_NextReplan = 0.f;
    bool m_Halted = false;
};

} // namespace vh
