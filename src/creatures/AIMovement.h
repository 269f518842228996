#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace vh
{
namespace engine
{
class NavMeshAgent;
}

// How a creature moves: walking or running to a point over the navigation mesh (its NavMeshAgent).
class AIMovement : public engine::Component
{
public:
    float m_WalkSpeed = 1.6f;
    float m_RunSpeed = 6.f;
    // How close to the point counts as there when the agent has no stopping distance of its own.
    float m_ArriveDistance = 0.6f;

    AIMovement() = default;
    AIMovement(const AIMovement& other);

    void Configure(const engine::Config& config) override;
    void Awake() override;

    bool MoveTo(const engine::Vector3& position, bool run);
    void Stop();
    bool ReachedDestination() const;
    bool Running() const { return m_Running; }
    engine::NavMeshAgent* Agent() const { return m_Agent.Get(); }

private:
    engine::Ref<engine::NavMeshAgent> m_Agent;
    bool m_Running = false;
};

} // namespace vh
