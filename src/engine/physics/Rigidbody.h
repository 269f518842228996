#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/ForceMode.h"

#include <memory>

namespace vh::engine
{

namespace detail
{
struct Access;
struct BodyState;
} // namespace detail

// Makes its object move under physics: the colliders on it and below it (down to the next Rigidbody) form
// its shape, and after each physics step its pose is written to the transform. A kinematic body is moved
// by its transform (or MovePosition/MoveRotation) and pushes dynamic bodies without being pushed back.
// Moving a dynamic body's transform teleports it. Fields written directly take effect at the next physics
// step; the setters apply at once. Content: "Rigidbody" {m_Mass, m_Drag, m_AngularDrag, m_UseGravity,
// m_IsKinematic, m_FreezeRotation, m_MaxDepenetrationVelocity}.
class Rigidbody : public Component
{
public:
    float m_Mass = 1.f;          // kilograms
    float m_Drag = 0.f;          // per second: each step velocity *= 1 / (1 + drag * step)
    float m_AngularDrag = 0.05f; // per second, likewise for the angular velocity
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    bool m_FreezeRotation = false;           // forces and contacts never turn it
    float m_MaxDepenetrationVelocity = 10.f; // units per second at which overlaps are pushed apart, at most

    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    void Configure(const Config& config) override;
    void OnEnable() override;
    void OnDisable() override;

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 AngularVelocity() const; // radians per second
    void SetAngularVelocity(const Vector3& velocity);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);

    void SetMass(float mass);
    void SetDrag(float drag);
    void SetAngularDrag(float drag);
    void SetUseGravity(bool use);
    void SetIsKinematic(bool kinematic);
    void SetFreezeRotation(bool freeze);
    void SetMaxDepenetrationVelocity(float velocity);

    // Where a kinematic body should be at the next step (a dynamic one is teleported there).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    Vector3 WorldCenterOfMass() const;
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();
    bool InWorld() const;

private:
    friend class PhysicsWorld;
    friend struct detail::Access;
    friend class Collider;

    std::unique_ptr<detail::BodyState> m_State;
    // Velocities given before the body was in the world.
    Vector3 m_PendingVelocity{0.f};
    Vector3 m_PendingAngularVelocity{0.f};
};

} // namespace vh::engine
