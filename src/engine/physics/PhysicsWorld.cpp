/*
 * Keeps the Bullet world and the engine's transforms in step. A fixed step passes changed gravity,
 * body fields and moved transforms to Bullet, simulates once, writes the poses of active dynamic
 * bodies back and then looks for trigger overlaps. Transform version numbers steer the copying:
 * the version last handled is stored for each body and collider, so the world's own writes are not
 * mistaken for moves from outside. Moved collider transforms are queued through an observer and
 * handled at the next sync, which queries also set off.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace vh::engine
{

using detail::Access;
using detail::BodyState;
using detail::ColliderState;
using detail::ToBt;
using detail::ToQuat;
using detail::ToVec;

namespace detail
{
// Destroyed in reverse: the world goes before the pieces it uses.
struct WorldParts
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    BulletWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

ColliderState& Access::State(const Collider& collider) { return *collider.m_State; }
BodyState& Access::State(const Rigidbody& body) { return *body.m_State; }

// The child index picks from the body's shapes, which must stay in the compound's child order. An
// index out of range, such as -1, still resolves when the body has a single shape; with several
// the answer is null.
Collider* Access::Resolve(const btCollisionObject* object, int childIndex)
{
    if (!object)
        return nullptr;
    switch (object->getUserIndex())
    {
    case kKindCollider:
        return static_cast<Collider*>(object->getUserPointer());
    case kKindBody:
    {
        const auto& shapes = static_cast<Rigidbody*>(object->getUserPointer())->m_State->shapes;
        if (childIndex >= 0 && childIndex < static_cast<int>(shapes.size()))
            return shapes[static_cast<std::size_t>(childIndex)];
        return shapes.size() == 1 ? shapes.front() : nullptr;
    }
    default:
        return nullptr;
    }
}

bool Access::Accepts(const Collider& collider, std::uint32_t layerMask, bool hitTriggers)
{
    return (Layers::Bit(collider.GetGameObject().Layer()) & layerMask) != 0 && (hitTriggers || !collider.m_IsTrigger);
}

// Reads only the list of a, so a partner has to be entered there to be found.
bool Access::Ignores(const Collider& a, const Collider& b)
{
    for (const Ref<Collider>& other : a.m_State->ignored)
        if (other.Get() == &b)
            return true;
    return false;
}
} // namespace detail

namespace
{
bool SamePose(const btTransform& a, const btTransform& b)
{
    // The origins may differ by up to 1e-5 units, as the length is squared. The outer absolute
    // value is needed because q and -q are the same rotation; the limit of 1e-6 lets through a
    // turn of about 0.16 degrees.
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.f) < 1e-6f;
}

bool SameScale(const Vector3& a, const Vector3& b) { return glm::all(glm::lessThan(glm::abs(a - b), Vector3(1e-5f))); }

class WakeCallback : public btBroadphaseAabbCallback
{
public:
    bool process(const btBroadphaseProxy* proxy) override
    {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Only dynamic bodies can fall or be pushed, so static and kinematic objects are left as
        // they are.
        if (object->getUserIndex() == detail::kKindBody && (object->getUserIndex2() & detail::kFlagDynamic))
            object->activate(true);
        return true;
    }
};
} // namespace

PhysicsWorld::PhysicsWorld() : m_Parts(std::make_unique<detail::WorldParts>()), m_World(&m_Parts->world)
{
    m_World->getPairCache()->setOverlapFilterCallback(&m_Parts->filter);
    // Bullet re-balances 1 % of the static tree per pass whenever a moving proxy comes to rest in it, which a
    // walking player's capsule does at every step: with 10,000 static colliders that alone cost 0.25 ms a
    // step. The static tree keeps its shape well enough from the inserts (rays are no slower).
    m_Parts->broadphase.m_fupdates = 0;
    m_World->setGravity(ToBt(m_Gravity));
    m_AppliedGravity = m_Gravity;
    // The answer covers whole objects: one ignoring pair among their colliders is enough. A body
    // with 3 shapes against one with 2 gives up to 6 pairs to ask about.
    m_World->SetIgnoreTest([](const btCollisionObject& a, const btCollisionObject& b) {
        auto each = [](const btCollisionObject& o, auto&& f) {
            if (o.getUserIndex() == detail::kKindCollider)
                f(*static_cast<const Collider*>(o.getUserPointer()));
            else if (o.getUserIndex() == detail::kKindBody)
                for (const Collider* c : Access::State(*static_cast<const Rigidbody*>(o.getUserPointer())).shapes)
                    f(*c);
        };
        bool ignored = false;
        each(a, [&](const Collider& ca) {
            each(b, [&](const Collider& cb) { ignored = ignored || Access::Ignores(ca, cb); });
        });
        return ignored;
    });
    // A dynamic body brings its own limit, with negative values raised to 0; everything else gets
    // infinity, which means no limit.
    m_World->SetDepenetrationLimit([](const btCollisionObject& o) {
        if (o.getUserIndex() == detail::kKindBody)
        {
            const auto* body = static_cast<const Rigidbody*>(o.getUserPointer());
            if (!body->m_IsKinematic)
                return std::max(body->m_MaxDepenetrationVelocity, 0.f);
        }
        return std::numeric_limits<float>::infinity();
    });
}

PhysicsWorld::~PhysicsWorld()
{
    // Only when the components outlive the world (a world torn down out of order): let them go quietly.
    m_ShuttingDown = true;
    // Copies, so that the removals are free to change the lists being walked.
    const std::vector<Placed> colliders = m_Colliders;
    for (const Placed& p : colliders)
        RemoveCollider(*p.collider, false);
    const std::vector<Rigidbody*> bodies = m_Bodies;
    for (Rigidbody* b : bodies)
        RemoveBody(*b, false);
}

PhysicsWorld* PhysicsWorld::Of(Engine& engine) { return engine.GetSystem<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Current()
{
    Engine* engine = Engine::CurrentOrNull();
    return engine ? Of(*engine) : nullptr;
}

void PhysicsWorld::ReportMissing(const std::string& path)
{
    static std::atomic<bool> reported{false};
    // The exchange returns the old value, so only the first call in the process logs, even when
    // several threads arrive together.
    if (!reported.exchange(true))
        Log::Warning("The engine has no PhysicsWorld: the physics components of '" + path + "' and others do nothing");
}

// ----- frame hooks -----

void PhysicsWorld::BeginFrame(Engine&) { m_UnloadingScene = nullptr; }
void PhysicsWorld::EndFrame(Engine&) { m_UnloadingScene = nullptr; }
// SendTo skips objects of this scene, so they get no trigger events until the next BeginFrame or
// EndFrame clears it.
void PhysicsWorld::SceneUnloading(Engine&, Scene& scene) { m_UnloadingScene = &scene; }

void PhysicsWorld::Shutdown(Engine&)
{
    m_ShuttingDown = true;
    m_Pending.clear();
}

void PhysicsWorld::FixedStep(Engine&, float fixedDelta)
{
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(fixedDelta > 0.f))
        return;
    m_LastStep = fixedDelta;
    if (m_Gravity != m_AppliedGravity)
    {
        m_World->setGravity(ToBt(m_Gravity));
        m_AppliedGravity = m_Gravity;
        // Sleeping bodies are not simulated and would hang where they are under the new gravity.
        for (Rigidbody* b : m_Bodies)
            Access::State(*b).body->activate(true);
    }
    for (Rigidbody* b : m_Bodies)
        ApplyFields(*b, fixedDelta);
    SyncFromTransforms();
    // With 0 substeps Bullet advances by exactly fixedDelta in one go, instead of collecting time
    // and cutting it into steps of its own.
    m_World->stepSimulation(fixedDelta, 0);
    // Must come before the boxes are refreshed, because it also moves the triggers that bodies
    // carry.
    WriteBack();
    // Boxes and pairs as they are after the step, so overlaps that began in it count now.
    m_World->updateAabbs();
    m_World->computeOverlappingPairs();
    FindTriggerPairs();
}

void PhysicsWorld::WriteBack()
{
    for (Rigidbody* rb : m_Bodies)
    {
        BodyState& bs = Access::State(*rb);
        // Kinematic bodies take their pose from the transform, and sleeping ones have not moved.
        if (rb->m_IsKinematic || !bs.inWorld || !bs.body->isActive())
            continue;
        // Bullet's pose sits at the centre of mass, along the principal axes; the inverse leads
        // back to the object's origin. Without rotation, a centre 0.5 above the origin and a
        // Bullet height of 3 give an object height of 2.5.
        const btTransform pose = bs.body->getWorldTransform() * bs.principal.inverse();
        Transform& t = rb->GetTransform();
        t.SetPositionAndRotation(ToVec(pose.getOrigin()), ToQuat(pose.getRotation()));
        // Read after the write, otherwise the next sync would take this pose for a move from
        // outside and wake the body again.
        bs.syncedVersion = t.Version();
        // The children rode along inside the compound, so noting their new versions is enough; the
        // triggers below have objects of their own that must be moved too.
        for (Collider* c : bs.children)
            MarkPlaced(*c);
        for (Collider* c : bs.triggers)
        {
            PlaceObject(*c);
            MarkPlaced(*c);
        }
    }
}

// ----- transforms -----

void PhysicsWorld::SyncTransforms() { SyncFromTransforms(); }

// The full sync runs once per frame number. Later calls in that frame only flush, so a transform
// moved after the first query is not seen by the next one until SyncTransforms or a fixed step
// runs.
void PhysicsWorld::SyncIfStale()
{
    Engine* engine = Engine::CurrentOrNull();
    const std::uint64_t frame = engine ? engine->GetTime().frame : 0;
    if (frame != m_SyncedFrame)
    {
        SyncFromTransforms();
        m_SyncedFrame = frame;
    }
    else
        Flush();
}

void PhysicsWorld::PrepareQuery() { SyncIfStale(); }

void PhysicsWorld::SyncFromTransforms()
{
    Flush();
    for (Rigidbody* rb : m_Bodies)
    {
        BodyState& bs = Access::State(*rb);
        const Transform& t = rb->GetTransform();
        // A body outside the world keeps its old version, so its move is still picked up once it
        // is in.
        if (t.Version() == bs.syncedVersion || !bs.inWorld)
            continue;
        bs.syncedVersion = t.Version();
        const btTransform pose = ToBt(t.Position(), t.Rotation()) * bs.principal;
        if (rb->m_IsKinematic)
        {
            // The interpolation pose stays where it was, so Bullet gives the body the velocity of this move.
            bs.body->setWorldTransform(pose);
        }
        else
        {
            // For a dynamic body this is a teleport: both poses jump together, and it is woken
            // because its support may be gone.
            bs.body->setWorldTransform(pose);
            bs.body->setInterpolationWorldTransform(pose);
            bs.body->activate(true);
        }
        // Refreshes the box now, so queries made before the next step find the body in its new
        // place.
        m_World->updateSingleAabb(bs.body.get());
    }
    // Only the transforms that moved; one that lost its last collider meanwhile is no longer watched.
    std::vector<const Transform*> moved;
    // Moves reported during the loop go into the emptied list and wait for the next sync.
    moved.swap(m_Moved);
    for (const Transform* t : moved)
    {
        auto watch = m_Watched.find(t);
        if (watch == m_Watched.end())
            continue;
        // Cleared before the colliders are handled, so a further move can queue the transform
        // again.
        watch->second.queued = false;
        for (Collider* c : watch->second.colliders)
            SyncPlaced(m_Colliders[static_cast<std::size_t>(Access::State(*c).listIndex)]);
    }
    // SyncPlaced may have marked bodies dirty, hence the second flush.
    Flush();
}

// Brings one collider up to date after its transform changed. One with its own object is moved or,
// after a scale change, reshaped; a child of a body only marks that body dirty; one with neither
// tries again to get a shape. Controllers are never reshaped for scale.
void PhysicsWorld::SyncPlaced(Placed& placed)
{
    const Transform& t = *placed.transform;
    if (t.Version() == placed.version)
        return;
    placed.version = t.Version();
    Collider* c = placed.collider;
    ColliderState& s = Access::State(*c);
    const bool scaled = !SameScale(t.LossyScale(), s.builtScale) && !c->IsController();
    if (s.object)
    {
        if (scaled)
            Reshape(*c);
        else
            PlaceObject(*c);
    }
    else if (s.body)
    {
        // A child moved on its body, or the body was moved as a whole (then nothing changes here).
        Vector3 p;
        Quaternion q;
        c->ShapePose(p, q);
        const Transform& bt = s.body->GetTransform();
        // The collider's pose seen from the body. With the body at x = 10 and the collider at 12
        // this is 2; after both move by 5 it is 17 - 15, still 2, and the compound needs no
        // rebuild.
        const btTransform local = ToBt(bt.Position(), bt.Rotation()).inverse() * ToBt(p, q) * s.build.offset;
        if (scaled || !SamePose(local, s.childLocal))
            MarkDirty(*s.body);
    }
    else if (scaled || !s.hasShape)
        Reshape(*c);
}

// Only queues the transform, so many moves between two syncs cost one update. The queued flag
// keeps it from entering m_Moved twice.
void PhysicsWorld::OnTransformMoved(Transform& moved)
{
    auto watch = m_Watched.find(&moved);
    if (watch == m_Watched.end() || watch->second.queued)
        return;
    watch->second.queued = true;
    m_Moved.push_back(&moved);
}

void PhysicsWorld::StartWatching(Collider& collider)
{
    Transform& t = collider.GetTransform();
    // Colliders on the same object share one entry, which the first of them creates.
    m_Watched[&t].colliders.push_back(&collider);
    t.SetObserver(this);
}

void PhysicsWorld::StopWatching(Collider& collider)
{
    Transform& t = collider.GetTransform();
    auto watch = m_Watched.find(&t);
    if (watch == m_Watched.end())
        return;
    std::vector<Collider*>& colliders = watch->second.colliders;
    colliders.erase(std::remove(colliders.begin(), colliders.end(), &collider), colliders.end());
    if (!colliders.empty())
        return;
    // The transform may still be in m_Moved; SyncFromTransforms looks it up here again and skips
    // it when the entry is gone.
    m_Watched.erase(watch);
    // Another observer may have taken over since, and must not be cut off.
    if (t.Observer() == this)
        t.SetObserver(nullptr);
}

// Records the current version as handled, so SyncPlaced returns early. Does nothing for a collider
// that is not in the list.
void PhysicsWorld::MarkPlaced(const Collider& collider)
{
    const int index = Access::State(collider).listIndex;
    if (index >= 0)
        m_Colliders[static_cast<std::size_t>(index)].version = collider.GetTransform().Version();
}

bool PhysicsWorld::Moved(const Collider& collider) const
{
    const int index = Access::State(collider).listIndex;
    return index >= 0 && m_Colliders[static_cast<std::size_t>(index)].version != collider.GetTransform().Version();
}

// Moves a collider's own object to where its transform says; children of a compound have no object
// and are left alone. Both poses are set, so Bullet sees no motion between them.
void PhysicsWorld::PlaceObject(Collider& collider)
{
    ColliderState& s = Access::State(collider);
    if (!s.object)
        return;
    Vector3 p;
    Quaternion q;
    collider.ShapePose(p, q);
    const btTransform pose = ToBt(p, q) * s.build.offset;
    s.object->setWorldTransform(pose);
    s.object->setInterpolationWorldTransform(pose);
    m_World->updateSingleAabb(s.object.get());
    // Solid colliders can support or push bodies, so sleeping ones nearby must react to the move.
    if (!(s.object->getUserIndex2() & (detail::kFlagTrigger | detail::kFlagController)))
        WakeAround(*s.object);
}

void PhysicsWorld::WakeAround(const btCollisionObject& object)
{
    // Without a broadphase handle the object is not in the world and has no box to read below.
    if (m_Bodies.empty() || !object.getBroadphaseHandle())
        return;
    // Widens the search so bodies resting against the surface are found too: a box from 0 to 1 is
    // searched from -0.1 to 1.1.
    const btVector3 slack(0.1f, 0.1f, 0.1f);
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    // The old box too: a body resting where the collider was must fall.
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    lo.setMin(proxy->m_aabbMin);
    hi.setMax(proxy->m_aabbMax);
    WakeCallback wake;
    m_World->getBroadphase()->aabbTest(lo - slack, hi + slack, wake);
}

} // namespace vh::engine
