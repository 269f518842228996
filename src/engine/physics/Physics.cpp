/*
 * Hands each static call on to the PhysicsWorld that is current at that moment; no pointer is kept
 * between calls. Without a current world the queries return false or an empty list and the setters
 * do nothing. The ignore calls are the exception: they go to static functions of PhysicsWorld and
 * work without a current world. The shorter Raycast overloads end in the full one, so argument
 * checks and filtering happen in one place, the world's own query.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace vh::engine
{

// `hit` is written only when the result is true, so a caller's old value survives a miss.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers)
{
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers)
{
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers)
{
    // The details are dropped, but the search is the same: this overload still looks for the
    // nearest hit, not just any hit.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggerInteraction triggers)
{
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers)
{
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                                              QueryTriggerInteraction triggers)
{
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, std::uint32_t layerMask,
                                           QueryTriggerInteraction triggers)
{
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->OverlapBox(center, halfExtents, orientation, layerMask, triggers) : std::vector<Collider*>{};
}

bool Physics::CheckSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                          QueryTriggerInteraction triggers)
{
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->CheckSphere(center, radius, layerMask, triggers);
}

// The ignore lists sit in the state of the two colliders, so a pair can be set before either has
// entered a world.
void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) { PhysicsWorld::IgnoreCollision(a, b, ignore); }

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b)
{
    return PhysicsWorld::GetIgnoreCollision(a, b);
}

Vector3 Physics::Gravity()
{
    PhysicsWorld* world = PhysicsWorld::Current();
    // A fallback for callers that ask before a world exists. A SetGravity made at that time is
    // dropped and does not show up here.
    return world ? world->m_Gravity : Vector3(0.f, -9.81f, 0.f);
}

void Physics::SetGravity(const Vector3& gravity)
{
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->m_Gravity = gravity;
}

void Physics::SyncTransforms()
{
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->SyncTransforms();
}

} // namespace vh::engine
