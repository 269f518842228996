#pragma once

#include "creatures/AIAction.h"

namespace vh
{

// Flees from what the detection found: runs to a point of the mesh m_Distance away from it, until it is
// m_SafeDistance away or the point is reached. Needs "Player in sight", brings about "Safe From Player".
class RunAway : public AIAction
{
public:
    float m_Distance = 30.f;
    float m_SafeDistance = 45.f;

    RunAway();
    RunAway(const RunAway& other);

    void Configure(const engine::Config& config) override;
    const char* ActionName() const override { return "RunAway"; }
    Activity* HubActivity() override;
    bool CanActivate() override;
    void Activate() override;
    void OnUpdate() override;
    bool IsDone() override;
    void OnDeactivate() override;

private:
    bool PickPoint();
    float m_NextPick = 0.f;
};

} // namespace vh
