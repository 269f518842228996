#pragma once

// The Bullet world as the physics layer configures it; used by PhysicsWorld only.

#include <btBulletDynamicsCommon.h>
#include <functional>

namespace vh::engine::detail
{

// Decides which pairs of objects the broadphase keeps: contacts need a dynamic body on one side, trigger
// overlaps a moving side (a body or a character controller); nothing carried by the same mover pairs up.
class PairFilter : public btOverlapFilterCallback
{
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

class BulletWorld : public btDiscreteDynamicsWorld
{
public:
    // Whether two objects' colliders ignore each other (only asked when one of them carries kFlagIgnores);
    // their contacts are dropped before the solver runs.
    using IgnoreTest = std::function<bool(const btCollisionObject&, const btCollisionObject&)>;
    // The largest depenetration speed allowed for an object (infinity for none).
    using DepenetrationLimit = std::function<float(const btCollisionObject&)>;

    BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* configuration);

    void SetIgnoreTest(IgnoreTest test) { m_Ignore = std::move(test); }
    void SetDepenetrationLimit(DepenetrationLimit limit) { m_Limit = std::move(limit); }
    bool Ignored(const btCollisionObject& a, const btCollisionObject& b) const;

    void solveConstraints(btContactSolverInfo& solverInfo) override;

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

    IgnoreTest m_Ignore;
    DepenetrationLimit m_Limit;
};

} // namespace vh::engine::detail
