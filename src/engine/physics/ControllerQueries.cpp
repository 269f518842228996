#include "engine/physics/BulletWorld.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

// The queries of character controllers: sweeps, overlaps and probes that skip the controller, whatever it
// carries and whatever it ignores.

namespace vh::engine
{

using detail::Access;
using detail::ToBt;
using detail::ToVec;

namespace
{
const btCollisionObject* ObjectOf(const btBroadphaseProxy* proxy)
{
    return static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

struct Found
{
    float fraction = 1.f;
    Vector3 point{0.f};
    Vector3 normal{0.f};
    Collider* collider = nullptr;
};

Vector3 WorldNormal(const btVector3& normal, bool inWorldSpace, const btCollisionObject* object)
{
    const btVector3 n = inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
    return n.length2() > 0.f ? ToVec(n.normalized()) : Vector3(0.f);
}

// What every query of a character controller may touch: solid objects other than its own and those carried by
// what carries it; of what they hit, only colliders that are not triggers and that it does not ignore.
class ControllerFilter
{
public:
    explicit ControllerFilter(const CharacterController& self)
        : m_Self(self), m_SelfObject(Access::State(self).object.get()),
          m_Mover(m_SelfObject ? m_SelfObject->getUserIndex3() : 0)
    {
    }

    // Before the narrow phase: a collider with an object of its own is judged whole, a body's colliders only
    // once one of them is hit.
    bool MayTouch(const btCollisionObject* object) const
    {
        if (object == m_SelfObject || !object->hasContactResponse() ||
            (m_Mover != 0 && object->getUserIndex3() == m_Mover))
            return false;
        if (object->getUserIndex() == detail::kKindCollider)
            return !Access::Ignores(m_Self, *static_cast<const Collider*>(object->getUserPointer()));
        return object->getUserIndex() == detail::kKindBody;
    }

    // The collider behind a hit, or nullptr when the hit does not count.
    Collider* Touched(const btCollisionObject* object, int childIndex) const
    {
        Collider* c = Access::Resolve(object, childIndex);
        return c && c != &m_Self && !c->IsTrigger() && !Access::Ignores(m_Self, *c) ? c : nullptr;
    }

private:
    const Collider& m_Self;
    const btCollisionObject* m_SelfObject;
    int m_Mover;
};

// A character controller's sweep, start contacts kept.
class ControllerSweep : public btCollisionWorld::ConvexResultCallback
{
public:
    explicit ControllerSweep(const CharacterController& self) : m_Filter(self) {}

    Found best;
    bool hit = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return m_Filter.MayTouch(ObjectOf(proxy)); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = m_Filter.Touched(r.m_hitCollisionObject, index);
        if (!c || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        best.fraction = r.m_hitFraction;
        best.point = ToVec(r.m_hitPointLocal);
        best.normal = WorldNormal(r.m_hitNormalLocal, normalInWorldSpace, r.m_hitCollisionObject);
        best.collider = c;
        hit = true;
        m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }

private:
    ControllerFilter m_Filter;
};

// A short ray of a character controller: the face under a contact point.
class ControllerProbe : public btCollisionWorld::ClosestRayResultCallback
{
public:
    ControllerProbe(const CharacterController& self, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), m_Filter(self)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return m_Filter.MayTouch(ObjectOf(proxy)); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (!m_Filter.Touched(r.m_collisionObject, index))
            return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

private:
    ControllerFilter m_Filter;
};

// Where a capsule placed at one point overlaps what it may touch, and how deep.
class ControllerContacts : public btCollisionWorld::ContactResultCallback
{
public:
    ControllerContacts(const CharacterController& self, const btCollisionObject& probe)
        : m_Filter(self), m_Probe(&probe)
    {
    }

    struct Contact
    {
        Vector3 normal;
        float depth;
    };
    std::vector<Contact> contacts;

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btCollisionObject* object = ObjectOf(proxy);
        return object != m_Probe && m_Filter.MayTouch(object);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override
    {
        const float distance = point.getDistance();
        if (distance >= -1e-4f)
            return 0.f;
        const bool probeFirst = w0->getCollisionObject() == m_Probe;
        if (!m_Filter.Touched(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                              probeFirst ? index1 : index0))
            return 0.f;
        // The normal points from the second object to the first.
        const btVector3 n = probeFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        if (n.length2() > 0.f)
            contacts.push_back({ToVec(n.normalized()), -distance});
        return 0.f;
    }

private:
    ControllerFilter m_Filter;
    const btCollisionObject* m_Probe;
};
} // namespace

PhysicsWorld::SweepHit PhysicsWorld::Sweep(const CharacterController& self, const btConvexShape& shape,
                                           const Vector3& from, const Vector3& to)
{
    SweepHit out;
    ControllerSweep query(self);
    m_World->convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), ToBt(from)),
                             btTransform(btQuaternion::getIdentity(), ToBt(to)), query, 0.f);
    if (!query.hit)
        return out;
    out.hit = true;
    out.fraction = query.best.fraction;
    out.point = query.best.point;
    out.normal = glm::dot(query.best.normal, to - from) > 0.f ? -query.best.normal : query.best.normal;
    out.collider = query.best.collider;
    return out;
}

bool PhysicsWorld::SurfaceBelow(const CharacterController& self, const Vector3& from, float length, Vector3& normal)
{
    const btVector3 a = ToBt(from), b = ToBt(from + Math::Down() * length);
    ControllerProbe probe(self, a, b);
    m_World->rayTest(a, b, probe);
    if (!probe.hasHit())
        return false;
    normal = ToVec(probe.m_hitNormalWorld.normalized());
    return true;
}

std::vector<PhysicsWorld::Penetration> PhysicsWorld::Penetrations(const CharacterController& self,
                                                                  const btConvexShape& shape, const Vector3& at)
{
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(at)));
    ControllerContacts query(self, probe);
    m_World->contactTest(&probe, query);
    std::vector<Penetration> out;
    for (const auto& c : query.contacts)
        out.push_back({c.normal, c.depth});
    return out;
}

} // namespace vh::engine
