#include "engine/physics/BulletWorld.h"

#include "engine/physics/PhysicsState.h"

#include <algorithm>
#include <limits>

namespace vh::engine::detail
{
namespace
{
const btCollisionObject* ObjectOf(const btBroadphaseProxy* proxy)
{
    return static_cast<const btCollisionObject*>(proxy->m_clientObject);
}
} // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    const btCollisionObject* a = ObjectOf(proxy0);
    const btCollisionObject* b = ObjectOf(proxy1);
    // Objects that are not ours (the queries' temporary objects never enter the broadphase).
    if (!a->getUserPointer() || !b->getUserPointer())
        return false;
    const int fa = a->getUserIndex2(), fb = b->getUserIndex2();
    if (a->getUserIndex3() != 0 && a->getUserIndex3() == b->getUserIndex3())
        return false;
    if ((fa | fb) & kFlagTrigger)
        return ((fa | fb) & kFlagMoving) != 0;
    return ((fa | fb) & kFlagDynamic) != 0;
}

BulletWorld::BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                         btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration)
{
    static_cast<btCollisionDispatcher*>(dispatcher)->setNearCallback(&BulletWorld::NearCallback);
    // Static objects are moved by us, and we update their boxes then; don't recompute 10,000 boxes a step.
    setForceUpdateAllAabbs(false);
}

bool BulletWorld::Ignored(const btCollisionObject& a, const btCollisionObject& b) const
{
    if (!((a.getUserIndex2() | b.getUserIndex2()) & kFlagIgnores) || !m_Ignore)
        return false;
    return m_Ignore(a, b);
}

void BulletWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    const btCollisionObject* a = ObjectOf(pair.m_pProxy0);
    const btCollisionObject* b = ObjectOf(pair.m_pProxy1);
    // Trigger overlaps are found after the step by PhysicsWorld; they need no contact points here.
    if (!a->hasContactResponse() || !b->hasContactResponse())
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void BulletWorld::solveConstraints(btContactSolverInfo& solverInfo)
{
    btDispatcher* dispatcher = getDispatcher();
    const int count = dispatcher->getNumManifolds();
    const float erp = std::max(solverInfo.m_erp, solverInfo.m_erp2);
    for (int i = 0; i < count; ++i)
    {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        if (Ignored(*a, *b))
        {
            manifold->clearManifold();
            continue;
        }
        if (!m_Limit || erp <= 0.f)
            continue;
        // The solver pushes overlaps apart at depth * erp / step: a shallower depth caps that speed.
        const float limit = std::min(m_Limit(*a), m_Limit(*b));
        if (limit == std::numeric_limits<float>::infinity())
            continue;
        const float deepest = -std::max(limit, 0.f) * solverInfo.m_timeStep / erp;
        for (int p = 0; p < manifold->getNumContacts(); ++p)
        {
            btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.m_distance1 < deepest)
                point.m_distance1 = deepest;
        }
    }
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

} // namespace vh::engine::detail
