/*
 * Answers ray, sphere sweep and overlap queries against the Bullet world. Each public query checks
 * its arguments, calls PrepareQuery, runs a callback object through Bullet or through the tree
 * walk below, and turns what that object gathered into RaycastHits or collider pointers. Filtering
 * has two stages: MayHit drops whole objects early, then Access::Resolve and Access::Accepts
 * settle the collider once a hit is reported. A single ray narrows m_closestHitFraction as it
 * goes, and the later steps use it to skip what lies farther. Height fields have a ray path of
 * their own, TerrainRay, while sweeps and overlaps leave them to Bullet.
 */
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <algorithm>
#include <cmath>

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

// Standalone colliders are filtered before the narrow phase; a body's colliders only once one is hit.
bool MayHit(const btCollisionObject* object, std::uint32_t layerMask, bool hitTriggers)
{
    // The user index says what the user pointer is: a Collider for a standalone object, a
    // Rigidbody for a body. Casting before looking at the kind would read the wrong type. Objects
    // of other kinds are in no query.
    switch (object->getUserIndex())
    {
    case detail::kKindCollider:
        return Access::Accepts(*static_cast<const Collider*>(object->getUserPointer()), layerMask, hitTriggers);
    case detail::kKindBody:
        return true;
    default:
        return false;
    }
}

// Brings a normal into world space by the object's rotation when Bullet gives it in the object's
// frame. A zero normal stays zero, since normalizing it would divide by zero.
Vector3 WorldNormal(const btVector3& normal, bool inWorldSpace, const btCollisionObject* object)
{
    const btVector3 n = inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
    return n.length2() > 0.f ? ToVec(n.normalized()) : Vector3(0.f);
}

// A hit while the query still runs. `fraction` is the share of the cast's length, 0 at the start
// and 1 at the end, and ToHit makes a distance of it. `triangle` is -1 when there is no triangle
// to report.
struct Found
{
    float fraction = 1.f;
    Vector3 point{0.f};
    Vector3 normal{0.f};
    Collider* collider = nullptr;
    int triangle = -1;
};

// Gathers ray hits in one of two ways. For the nearest hit it lowers m_closestHitFraction, so that
// Bullet and the walk below can leave out farther objects. For all hits it leaves the fraction
// alone, because lowering it would lose the colliders behind the first.
class RayQuery : public btCollisionWorld::RayResultCallback
{
public:
    RayQuery(std::uint32_t mask, bool triggers, bool all) : m_Mask(mask), m_Triggers(triggers), m_All(all) {}

    std::vector<Found> hits; // the nearest only, unless all

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btCollisionObject* object = ObjectOf(proxy);
        // Height fields are walked by TerrainRay, which stops at the first cell with a hit.
        return !(object->getUserIndex2() & detail::kFlagHeightfield) && MayHit(object, m_Mask, m_Triggers);
    }

    bool Wants(const btCollisionObject* object) const { return MayHit(object, m_Mask, m_Triggers); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = Access::Resolve(r.m_collisionObject, index);
        // A refused hit must not shorten the ray, or a collider that was filtered out would hide
        // those behind it.
        if (!c || !Access::Accepts(*c, m_Mask, m_Triggers))
            return m_closestHitFraction;
        Found f;
        f.fraction = r.m_hitFraction;
        f.normal = WorldNormal(r.m_hitNormalLocal, normalInWorldSpace, r.m_collisionObject);
        f.collider = c;
        // On a body the index picks a child of the compound rather than a triangle, so it serves
        // Resolve above but is not reported.
        f.triangle = r.m_collisionObject->getUserIndex() == detail::kKindCollider ? index : -1;
        m_collisionObject = r.m_collisionObject;
        if (m_All)
        {
            // One hit per collider (a mesh reports every triangle it crosses): keep the nearest.
            auto it = std::find_if(hits.begin(), hits.end(), [&](const Found& h) { return h.collider == c; });
            if (it == hits.end())
                hits.push_back(f);
            else if (f.fraction < it->fraction)
                *it = f;
            return m_closestHitFraction;
        }
        // A hit at the same fraction as the one held does not replace it: the first reported wins.
        if (hits.empty() || f.fraction < hits.front().fraction)
            hits.assign(1, f);
        m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }

private:
    std::uint32_t m_Mask;
    bool m_Triggers;
    bool m_All;
};

// Keeps the nearest hit of a swept sphere that passes the filters. As in RayQuery, refused hits
// leave the fraction as it was, so the sweep goes on behind them.
class SphereQuery : public btCollisionWorld::ConvexResultCallback
{
public:
    SphereQuery(std::uint32_t mask, bool triggers) : m_Mask(mask), m_Triggers(triggers) {}

    Found best;
    bool hit = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return MayHit(ObjectOf(proxy), m_Mask, m_Triggers); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        // A hit where the sphere starts is a collider it overlaps already: not seen, like a ray from inside.
        if (r.m_hitFraction <= 0.f)
            return m_closestHitFraction;
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = Access::Resolve(r.m_hitCollisionObject, index);
        if (!c || !Access::Accepts(*c, m_Mask, m_Triggers) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        best.fraction = r.m_hitFraction;
        // Despite its name, Bullet gives this sweep point in world space, so unlike the normal it
        // needs no turning.
        best.point = ToVec(r.m_hitPointLocal);
        best.normal = WorldNormal(r.m_hitNormalLocal, normalInWorldSpace, r.m_hitCollisionObject);
        best.collider = c;
        // Bullet numbers a height field's triangles its own way: only rays report those.
        best.triangle = r.m_hitCollisionObject->getUserIndex() == detail::kKindCollider &&
                                !(r.m_hitCollisionObject->getUserIndex2() & detail::kFlagHeightfield)
                            ? index
                            : -1;
        hit = true;
        m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }

private:
    std::uint32_t m_Mask;
    bool m_Triggers;
};

// Gathers the colliders that touch a probe object. contactTest reports contact points, of which
// one collider can have several, so addSingleResult keeps each collider once.
class OverlapQuery : public btCollisionWorld::ContactResultCallback
{
public:
    OverlapQuery(const btCollisionObject& probe, std::uint32_t mask, bool triggers, bool firstOnly)
        : m_Probe(&probe), m_Mask(mask), m_Triggers(triggers), m_FirstOnly(firstOnly)
    {
    }

    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        // Once one collider is found, the objects still to come are refused, which is what makes
        // CheckSphere cheaper than a full overlap.
        if (m_FirstOnly && !found.empty())
            return false;
        const btCollisionObject* object = ObjectOf(proxy);
        return object != m_Probe && MayHit(object, m_Mask, m_Triggers);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override
    {
        // Bullet also reports points where the shapes are merely close. A positive distance is a
        // gap; zero or less is touching or overlapping.
        if (point.getDistance() > 0.f)
            return 0.f;
        // The probe can be on either side of the pair, so the collider and its index are taken
        // from the side that is not the probe.
        const bool probeFirst = w0->getCollisionObject() == m_Probe;
        Collider* c = Access::Resolve(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                      probeFirst ? index1 : index0);
        if (c && Access::Accepts(*c, m_Mask, m_Triggers) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0.f;
    }

private:
    const btCollisionObject* m_Probe;
    std::uint32_t m_Mask;
    bool m_Triggers;
    bool m_FirstOnly;
};

// A ray against a TerrainCollider's grid, in the frame Bullet placed it in.
void TerrainRay(btCollisionObject* object, const btVector3& from, const btVector3& to, RayQuery& query)
{
    // CreateObject stored a Collider pointer as void*, so it must come back as a Collider pointer
    // before the step down to TerrainCollider; casting straight from void* would skip any
    // adjustment between base and derived class.
    auto* terrain = static_cast<TerrainCollider*>(static_cast<Collider*>(object->getUserPointer()));
    const auto& data = terrain->GetTerrainData();
    if (!data)
        return;
    // CreateObject placed the object at its shape pose times build.offset; taking the offset away
    // gives back the pose's origin. With an unrotated pose at (10, 0, 10) and an offset of (50, 5,
    // 50), the object is at (60, 5, 60) and the corner at (10, 0, 10) again.
    const btVector3 corner = object->getWorldTransform().getOrigin() - Access::State(*terrain).build.offset.getOrigin();
    float t = 0.f;
    Vector3 normal;
    int triangle = -1;
    if (!data->Raycast(ToVec(from - corner), ToVec(to - from), query.m_closestHitFraction, t, normal, triangle))
        return;
    // The terrain's hit goes through the same addSingleResult as Bullet's hits, so layer, trigger
    // and nearest rules hold for it too. Its normal is passed on as already in world space.
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = triangle;
    btCollisionWorld::LocalRayResult result(object, &info, ToBt(normal), t);
    query.addSingleResult(result, true);
}

// Tests the objects of m_Large one by one without the broadphase. They come in list order, not by
// distance, but each hit shortens the ray for those after it and for the tree walk.
void LargeFirst(const std::vector<btCollisionObject*>& large, const btVector3& from, const btVector3& to,
                RayQuery& query)
{
    const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
    for (btCollisionObject* object : large)
    {
        if (!query.Wants(object))
            continue;
        if (object->getUserIndex2() & detail::kFlagHeightfield)
            TerrainRay(object, from, to, query);
        else
            btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(),
                                            object->getWorldTransform(), query);
    }
}

// A walk of the broadphase trees, nearer branch first, that skips what lies past the nearest hit so far:
// Bullet's own walk visits every box along the whole ray, which for long rays among thousands of static
// colliders costs more than all the hits together.
void NearestRayTest(const btDbvtBroadphase& broadphase, const std::vector<btCollisionObject*>& large,
                    const btVector3& from, const btVector3& to, RayQuery& query)
{
    const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
    // The ground first: most rays end on it, and everything behind that point needs no look.
    LargeFirst(large, from, to, query);
    const btVector3 delta = to - from;
    btVector3 inverse;
    // For an axis the ray does not move along, a large finite number stands in for infinity: where
    // the start lies exactly on a box face, 0 times it is 0, while 0 times infinity would be NaN
    // and spoil the comparisons.
    for (int i = 0; i < 3; ++i)
        inverse[i] = delta[i] == 0.f ? BT_LARGE_FLOAT : 1.f / delta[i];
    // Where the ray enters a box, as a fraction of its length; false when it misses before `limit`.
    auto enter = [&](const btDbvtVolume& box, float limit, float& at) {
        // Cuts the ray's span down axis by axis. For a ray from x = 0 to x = 10 and a box from 4
        // to 6, the inverse is 0.1 and the span becomes 0.4 to 0.6, so `at` is 0.4. With a limit
        // of 0.3 the span is empty and the box is skipped. A start inside the box gives 0.
        float lo = 0.f, hi = limit;
        for (int i = 0; i < 3; ++i)
        {
            float t1 = (box.Mins()[i] - from[i]) * inverse[i];
            float t2 = (box.Maxs()[i] - from[i]) * inverse[i];
            if (t1 > t2)
                std::swap(t1, t2);
            lo = std::max(lo, t1);
            hi = std::min(hi, t2);
            if (lo > hi)
                return false;
        }
        at = lo;
        return true;
    };
    struct Entry
    {
        const btDbvtNode* node;
        float at;
    };
    auto test = [&](const btDbvtNode* leaf) {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Large objects have proxies in the trees as well, but LargeFirst has already tested them,
        // so the walk passes them over.
        if (!(object->getUserIndex2() & detail::kFlagLarge) && query.needsCollision(proxy))
            btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(),
                                            object->getWorldTransform(), query);
    };
    // A walk holds at most one entry per level of the tree, plus one; a branch of a tree deeper than that
    // (Bullet keeps its trees balanced, so never in practice) is searched whole.
    constexpr std::size_t kDepth = 256;
    Entry storage[kDepth];
    std::size_t top = 0;
    auto push = [&](const Entry& e) {
        if (top < kDepth)
        {
            storage[top++] = e;
            return;
        }
        // Searches a subtree by recursion without using the stack array. Boxes past the nearest
        // hit are still skipped, but the children are taken in fixed order instead of nearer
        // first.
        auto whole = [&](auto&& self, const btDbvtNode* node) -> void {
            float at = 0.f;
            if (!enter(node->volume, query.m_closestHitFraction, at))
                return;
            if (node->isleaf())
                test(node);
            else
            {
                self(self, node->childs[0]);
                self(self, node->childs[1]);
            }
        };
        whole(whole, e.node);
    };
    // The broadphase keeps more than one tree, and their roots share one stack. The limit here is
    // the full length; a root past a hit from LargeFirst is dropped when it is popped.
    for (const btDbvt& set : broadphase.m_sets)
        if (float at = 0.f; set.m_root && enter(set.m_root->volume, 1.f, at))
            push({set.m_root, at});
    while (top > 0)
    {
        const Entry e = storage[--top];
        // A nearer hit may have turned up since this entry was pushed: one entered at 0.6 is
        // dropped if a hit at 0.4 was found meanwhile.
        if (e.at > query.m_closestHitFraction)
            continue;
        if (e.node->isleaf())
        {
            test(e.node);
            continue;
        }
        const btDbvtNode* childA = e.node->childs[0];
        const btDbvtNode* childB = e.node->childs[1];
        float a = 0.f, b = 0.f;
        const bool hitA = enter(childA->volume, query.m_closestHitFraction, a);
        const bool hitB = enter(childB->volume, query.m_closestHitFraction, b);
        if (hitA && hitB)
        {
            // The stack gives back the last entry first, so the farther child is pushed before the
            // nearer one. With a = 0.2 and b = 0.5, B goes in first and A is looked at next; a hit
            // in A before 0.5 then saves the visit to B.
            const bool aFirst = a <= b;
            push(aFirst ? Entry{childB, b} : Entry{childA, a});
            push(aFirst ? Entry{childA, a} : Entry{childB, b});
        }
        else if (hitA)
            push({childA, a});
        else if (hitB)
            push({childB, b});
        // The next node is read at once; start fetching its children now (the tree's nodes lie all over).
        if (top > 0 && !storage[top - 1].node->isleaf())
        {
            __builtin_prefetch(storage[top - 1].node->childs[0]);
            __builtin_prefetch(storage[top - 1].node->childs[1]);
        }
    }
}

// `direction` must have unit length and `length` must be that of the cast: a fraction of 0.25 on a
// cast of 200 is a distance of 50. Rays compute the point from that distance, as RayQuery stores
// none; a sphere cast passes its contact point, which lies on the surface and not on the path of
// the centre.
RaycastHit ToHit(const Found& f, const Vector3& origin, const Vector3& direction, float length, bool pointFromRay)
{
    RaycastHit hit;
    hit.distance = f.fraction * length;
    hit.point = pointFromRay ? origin + direction * hit.distance : f.point;
    // The normal is made to face the caster, so a triangle hit from behind reports the side that
    // was hit.
    hit.normal = glm::dot(f.normal, direction) > 0.f ? -f.normal : f.normal;
    hit.collider = f.collider;
    hit.rigidbody = f.collider ? f.collider->AttachedRigidbody() : nullptr;
    hit.triangleIndex = f.triangle;
    return hit;
}

// One NaN or infinite coordinate would run through all the box tests, so the queries turn such
// vectors away first.
bool Usable(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

bool PhysicsWorld::HitTriggers(QueryTriggerInteraction triggers) const
{
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && m_QueriesHitTriggers);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers)
{
    // Lets kInfinity be passed without producing an endpoint too far away for float arithmetic.
    const float length = std::min(maxDistance, kMaxDistance);
    // Written as a negation so that a NaN length fails too. The dot product refuses directions
    // shorter than about 1e-6, which cannot be normalized reliably.
    if (!(length > 0.f) || glm::dot(direction, direction) < 1e-12f || !Usable(origin) || !Usable(direction))
        return false;
    PrepareQuery();
    const Vector3 dir = glm::normalize(direction);
    RayQuery query(layerMask, HitTriggers(triggers), false);
    // The cast is unchecked: the world must be created with a btDbvtBroadphase, or the walk reads
    // another type's memory.
    NearestRayTest(*static_cast<const btDbvtBroadphase*>(m_World->getBroadphase()), m_Large, ToBt(origin),
                   ToBt(origin + dir * length), query);
    if (query.hits.empty())
        return false;
    hit = ToHit(query.hits.front(), origin, dir, length, true);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 std::uint32_t layerMask, QueryTriggerInteraction triggers)
{
    std::vector<RaycastHit> out;
    const float length = std::min(maxDistance, kMaxDistance);
    if (!(length > 0.f) || glm::dot(direction, direction) < 1e-12f || !Usable(origin) || !Usable(direction))
        return out;
    PrepareQuery();
    const Vector3 dir = glm::normalize(direction);
    RayQuery query(layerMask, HitTriggers(triggers), true);
    // RayQuery::needsCollision refuses height fields, so they are tested here. Other large objects
    // are left to rayTest, which finds them through their proxies; testing them here as well would
    // be double work.
    for (btCollisionObject* object : m_Large)
        if (object->getUserIndex2() & detail::kFlagHeightfield && query.Wants(object))
            TerrainRay(object, ToBt(origin), ToBt(origin + dir * length), query);
    m_World->rayTest(ToBt(origin), ToBt(origin + dir * length), query);
    for (const Found& f : query.hits)
        out.push_back(ToHit(f, origin, dir, length, true));
    // Hits arrive terrain first and then in the order of Bullet's walk, which says nothing about
    // distance.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers)
{
    const float length = std::min(maxDistance, kMaxDistance);
    // A radius of zero, below zero or NaN finds nothing; it is not treated as a ray.
    if (!(length > 0.f) || !(radius > 0.f) || glm::dot(direction, direction) < 1e-12f || !Usable(origin) ||
        !Usable(direction))
        return false;
    PrepareQuery();
    const Vector3 dir = glm::normalize(direction);
    btSphereShape sphere(radius);
    SphereQuery query(layerMask, HitTriggers(triggers));
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    m_World->convexSweepTest(&sphere, from, to, query, 0.f);
    if (!query.hit)
        return false;
    hit = ToHit(query.best, origin, dir, length, false);
    return true;
}

// Shared by the overlap queries. The probe is never added to the world, so its shape and pose need
// to last only for this call, and the callers keep both on their stack.
std::vector<Collider*> PhysicsWorld::Overlap(btCollisionObject& probe, std::uint32_t layerMask,
                                             QueryTriggerInteraction triggers, bool firstOnly)
{
    PrepareQuery();
    OverlapQuery query(probe, layerMask, HitTriggers(triggers), firstOnly);
    m_World->contactTest(&probe, query);
    // `found` is a member of a local object, so it would be copied on return without the explicit
    // move.
    return std::move(query.found);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                                                   QueryTriggerInteraction triggers)
{
    if (!(radius > 0.f) || !Usable(center))
        return {};
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    return Overlap(probe, layerMask, triggers, false);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& orientation, std::uint32_t layerMask,
                                                QueryTriggerInteraction triggers)
{
    if (!Usable(center) || !Usable(halfExtents))
        return {};
    // Negative extents count by their size, and a flat box is given a little thickness so that it
    // still has a volume to test.
    const Vector3 half = glm::max(glm::abs(halfExtents), Vector3(0.001f));
    btBoxShape box(ToBt(half));
    // The margin must stay smaller than the box itself. Half extents of (1, 1, 1) give 0.04, while
    // (1, 0.02, 1) give 0.01, half of the thinnest side.
    box.setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(ToBt(center, glm::normalize(orientation)));
    return Overlap(probe, layerMask, triggers, false);
}

bool PhysicsWorld::CheckSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                               QueryTriggerInteraction triggers)
{
    if (!(radius > 0.f) || !Usable(center))
        return false;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    // The same test as OverlapSphere, but stopping after the first collider found.
    return !Overlap(probe, layerMask, triggers, true).empty();
}

} // namespace vh::engine
