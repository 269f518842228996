#pragma once

#include "creatures/AIAction.h"
#include "engine/math/Math.h"

namespace vh
{

// Wanders: walks to a random point of the mesh within m_Radius of where it started, waits there, and is
// done ("Wandered").
class Patrol : public AIAction
{
public:
    float m_Radius = 15.f;
    engine::Vector2 m_WaitTime{2.f, 6.f};

    Patrol();
    Patrol(const Patrol& other);

    void Configure(const engine::Config& config) override;
    const char* ActionName() const override { return "Patrol"; }
    Activity* HubActivity() override;
    void OnStart(GoalPlanner& planner) override;
    void Activate() override;
    void OnUpdate() override;
    bool IsDone() override;
    void OnDeactivate() override;

private:
    engine::Vector3 m_Home{0.f};
    float m_WaitUntil = -1.f;
    bool m_Done = false;
};

} // namespace vh
