#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace vh::engine
{

class NavMeshSurface;

// Moves its object over the scene's navigation mesh, in the surface's crowd, while it is enabled on an active
// object; switched off it leaves the crowd and costs nothing. One that is not on the mesh when it comes on
// says so once and stands still. Content: "NavMeshAgent" {m_Speed, m_Acceleration, m_AngularSpeed,
// m_StoppingDistance, m_Radius, m_Height, m_UpdateRotation}.
class NavMeshAgent : public Component
{
public:
    static constexpr float kArrivalMargin = 0.15f;

    float m_Speed = 3.5f;
    float m_Acceleration = 8.f;
    float m_AngularSpeed = 360.f; // degrees per second, while it turns itself
    float m_StoppingDistance = 0.f;
    float m_Radius = 0.4f;
    float m_Height = 1.8f;
    bool m_UpdateRotation = true;

    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& other);
    ~NavMeshAgent() override;

    void Configure(const Config& config) override;
    void OnEnable() override;
    void OnDisable() override;

    // Takes effect at once, in the crowd too.
    void SetSpeed(float speed);
    float StoppingDistance() const { return m_StoppingDistance; }

    bool SetDestination(const Vector3& target);
    const Vector3& Destination() const { return m_Destination; }
    bool HasPath() const { return m_HasPath; }
    bool PathPending() const;
    // Along the path's corners; infinite while it is pending, 0 without a path.
    float RemainingDistance() const;
    Vector3 Velocity() const;
    bool IsOnNavMesh() const { return m_CrowdIndex >= 0; }
    bool IsStopped() const { return m_Stopped; }
    void SetStopped(bool stopped);
    bool UpdateRotation() const { return m_UpdateRotation; }
    void SetUpdateRotation(bool turnsItself) { m_UpdateRotation = turnsItself; }
    // Puts the agent on the mesh at (the nearest point to) `position`; false when it is not near the mesh.
    bool Warp(const Vector3& position);
    void ResetPath();

    // The surface's side.
    void JoinSurface(NavMeshSurface& surface);
    void LeaveSurface();
    void AfterCrowdStep(float deltaTime);
    // The crowd is about to go: the agent is off it (and on it again at the next Repath).
    void ForgetCrowd() { m_CrowdIndex = -1; }
    // Asks the way again (after the tiles under it were rebuilt).
    void Repath();
    NavMeshSurface* Surface() const { return m_Surface; }
    // Logs, once until it is on the mesh again, that it is not.
    void TellOffMesh();

private:
    bool AddToCrowd(const Vector3& position);
    void RemoveFromCrowd();
    bool RequestTarget();

    NavMeshSurface* m_Surface = nullptr;
    int m_CrowdIndex = -1;
    Vector3 m_Destination{0.f};
    bool m_HasPath = false;
    bool m_Arrived = false;
    bool m_Stopped = false;
    bool m_ToldOffMesh = false;
};

} // namespace vh::engine
