/*
 * Links the component's fields to a Bullet body kept in m_State. m_State->world decides the route:
 * while it is null, velocities live in the pending fields and forces are dropped, and once
 * OnEnable has put the body in a world, calls go straight to the btRigidBody. OnDisable copies the
 * live velocities back before leaving. Force calls flush the world first, so they act on a body
 * whose mass and inertia match its current colliders.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

namespace vh::engine
{

using detail::ToBt;
using detail::ToVec;

Rigidbody::Rigidbody() : m_State(std::make_unique<detail::BodyState>()) {}

// The copy gets a BodyState of its own, so it is in no world until its own OnEnable. Velocity()
// and AngularVelocity() read the source's live motion if it is simulated and its pending values if
// not, so a clone keeps the motion either way.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), m_Mass(other.m_Mass), m_Drag(other.m_Drag), m_AngularDrag(other.m_AngularDrag),
      m_UseGravity(other.m_UseGravity), m_IsKinematic(other.m_IsKinematic), m_FreezeRotation(other.m_FreezeRotation),
      m_MaxDepenetrationVelocity(other.m_MaxDepenetrationVelocity), m_State(std::make_unique<detail::BodyState>()),
      m_PendingVelocity(other.Velocity()), m_PendingAngularVelocity(other.AngularVelocity())
{
}

Rigidbody::~Rigidbody()
{
    // Normally gone at OnDisable already; this covers a world torn down out of order, when its object's
    // components are going too.
    if (m_State->world)
        m_State->world->RemoveBody(*this, false);
}

void Rigidbody::Configure(const Config& config)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative masses.
    if (config.Read("m_Mass", m_Mass) && !(m_Mass > 0.f))
    {
        config.Fail("m_Mass", "expected a mass above 0");
        m_Mass = 1.f;
    }
    config.Read("m_Drag", m_Drag);
    config.Read("m_AngularDrag", m_AngularDrag);
    config.Read("m_UseGravity", m_UseGravity);
    config.Read("m_IsKinematic", m_IsKinematic);
    config.Read("m_FreezeRotation", m_FreezeRotation);
    config.Read("m_MaxDepenetrationVelocity", m_MaxDepenetrationVelocity);
}

void Rigidbody::OnEnable()
{
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene().GetEngine()))
        world->AddBody(*this);
    else
        PhysicsWorld::ReportMissing(GetGameObject().Path());
}

void Rigidbody::OnDisable()
{
    if (m_State->world)
    {
        // The velocities must be read before RemoveBody: they come from the Bullet body only while
        // the world pointer is set. Kept as pending values, they outlast the time spent disabled.
        m_PendingVelocity = Velocity();
        m_PendingAngularVelocity = AngularVelocity();
        m_State->world->RemoveBody(*this);
    }
}

bool Rigidbody::InWorld() const { return m_State->world != nullptr; }

Vector3 Rigidbody::Velocity() const
{
    return m_State->world ? ToVec(m_State->body->getLinearVelocity()) : m_PendingVelocity;
}

void Rigidbody::SetVelocity(const Vector3& velocity)
{
    if (!m_State->world)
    {
        m_PendingVelocity = velocity;
        return;
    }
    m_State->body->setLinearVelocity(ToBt(velocity));
    // Bullet does not wake a sleeping body when its velocity is set, and a sleeping body is not
    // moved, so it is activated explicitly.
    m_State->body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const
{
    return m_State->world ? ToVec(m_State->body->getAngularVelocity()) : m_PendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity)
{
    if (!m_State->world)
    {
        m_PendingAngularVelocity = velocity;
        return;
    }
    m_State->body->setAngularVelocity(ToBt(velocity));
    m_State->body->activate(true);
}

// Force and Acceleration add to the force Bullet integrates at the next step; Impulse and
// VelocityChange alter the velocity at once. With mass 2, an input of 10 and a step of 0.02 s, the
// speed gains are 0.1 for Force, 0.2 for Acceleration, 5 for Impulse and 10 for VelocityChange.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode)
{
    // Forces are not queued: a call made before the body is in a world, or while it is kinematic,
    // has no later effect.
    if (!m_State->world || m_IsKinematic)
        return;
    m_State->world->Flush();
    btRigidBody& b = *m_State->body;
    const btVector3 f = ToBt(force);
    switch (mode)
    {
    case ForceMode::Force:
        b.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        b.applyCentralForce(f * m_State->mass);
        break;
    case ForceMode::Impulse:
        b.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        // applyCentralForce and applyCentralImpulse apply the linear factor themselves, but
        // setLinearVelocity does not, so locked axes have to be masked here.
        b.setLinearVelocity(b.getLinearVelocity() + f * b.getLinearFactor());
        break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode)
{
    if (!m_State->world || m_IsKinematic)
        return;
    m_State->world->Flush();
    btRigidBody& b = *m_State->body;
    const btVector3 t = ToBt(torque);
    switch (mode)
    {
    case ForceMode::Force:
        b.applyTorque(t);
        break;
    case ForceMode::Acceleration:
    {
        // An angular acceleration: torque = inertia * acceleration (nothing when rotation is frozen).
        const btMatrix3x3& inverseInertia = b.getInvInertiaTensorWorld();
        // The determinant test keeps a singular matrix from being inverted. With an inverse
        // inertia of 0.5 about an axis, the inertia is 2, so an acceleration of 3 becomes a torque
        // of 6.
        if (std::abs(inverseInertia.determinant()) > 1e-12f)
            b.applyTorque(inverseInertia.inverse() * t);
        break;
    }
    case ForceMode::Impulse:
        b.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
        break;
    }
    b.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode)
{
    if (!m_State->world || m_IsKinematic)
        return;
    m_State->world->Flush();
    btRigidBody& b = *m_State->body;
    // The lever arm runs from the centre of mass in world axes, and is taken after Flush because
    // changed colliders can shift that centre. With the centre at (0, 1, 0) and the position at
    // (0, 3, 0), rel is (0, 2, 0), and a force of (1, 0, 0) adds a torque of (0, 0, -2).
    const btVector3 rel = ToBt(position) - b.getCenterOfMassPosition();
    const btVector3 f = ToBt(force);
    switch (mode)
    {
    case ForceMode::Force:
        b.applyForce(f, rel);
        break;
    case ForceMode::Acceleration:
        b.applyForce(f * m_State->mass, rel);
        break;
    case ForceMode::Impulse:
        b.applyImpulse(f, rel);
        break;
    case ForceMode::VelocityChange:
        // Scaling by the mass makes the linear change independent of it: mass 4 and an input of 3
        // give an impulse of 12, so 3 units per second. The spin still depends on the inertia.
        b.applyImpulse(f * m_State->mass, rel);
        break;
    }
    b.activate(true);
}

void Rigidbody::SetMass(float mass)
{
    // The field is stored first because ApplyBodyFields reads the values from the component.
    // Outside a world the stored field is all that changes. The setters below follow the same
    // order.
    m_Mass = mass;
    if (m_State->world)
        m_State->world->ApplyBodyFields(*this);
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    if (m_State->world)
        m_State->world->ApplyBodyFields(*this);
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    if (m_State->world)
        m_State->world->ApplyBodyFields(*this);
}

void Rigidbody::SetUseGravity(bool use)
{
    m_UseGravity = use;
    if (m_State->world)
        m_State->world->ApplyBodyFields(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_State->world)
        m_State->world->ApplyBodyFields(*this);
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    m_FreezeRotation = freeze;
    if (m_State->world)
        m_State->world->ApplyBodyFields(*this);
}

void Rigidbody::SetMaxDepenetrationVelocity(float velocity) { m_MaxDepenetrationVelocity = velocity; }

void Rigidbody::MovePosition(const Vector3& position) { GetTransform().SetPosition(position); }

void Rigidbody::MoveRotation(const Quaternion& rotation) { GetTransform().SetRotation(rotation); }

Vector3 Rigidbody::WorldCenterOfMass() const
{
    // Without a Bullet body there is no computed centre of mass, so the object's position stands
    // in for it.
    if (!m_State->world)
        return GetTransform().Position();
    m_State->world->Flush();
    return ToVec(m_State->body->getCenterOfMassPosition());
}

// A body outside the world counts as not sleeping.
bool Rigidbody::IsSleeping() const { return m_State->world && !m_State->body->isActive(); }

void Rigidbody::WakeUp()
{
    if (m_State->world)
        m_State->body->activate(true);
}

void Rigidbody::Sleep()
{
    if (!m_State->world)
        return;
    // Both velocities are cleared before the state changes, so the old motion does not resume when
    // something wakes the body.
    m_State->body->setLinearVelocity(btVector3(0, 0, 0));
    m_State->body->setAngularVelocity(btVector3(0, 0, 0));
    m_State->body->setActivationState(ISLAND_SLEEPING);
}

} // namespace vh::engine
