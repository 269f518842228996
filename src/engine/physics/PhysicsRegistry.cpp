/*
 * Keeps the Bullet side of colliders and bodies in step with their components. A collider without
 * a body, or a trigger, gets a collision object of its own; a solid collider on a body becomes a
 * child shape of that body's compound. Changes to a body only mark it dirty, and Flush later
 * rebuilds it through BuildBody, so several changes cost one rebuild. Shapes are owned by collider
 * state while Bullet holds plain pointers to them, and much of the order below exists so that no
 * shape is freed while an object or compound still points at it.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

// Colliders and bodies entering and leaving the world, and the building of bodies from their colliders.

namespace vh::engine
{

using detail::Access;
using detail::BodyState;
using detail::ColliderState;
using detail::ToBt;

namespace
{
// Bullet damps by (1 - d)^step; a drag of k per second should leave 1 / (1 + k * step) of the speed.
float DampingFor(float drag, float step)
{
    if (!(drag > 0.f) || !(step > 0.f))
        return 0.f;
    // With a drag of 1 and a step of 0.02, one step should leave 1 / 1.02 = 0.980 of the speed.
    // Raised to the power 50 that is about 0.372, so d is about 0.628, and Bullet's (1 -
    // 0.628)^0.02 gives 0.980 again.
    return std::clamp(1.f - std::pow(1.f / (1.f + drag * step), 1.f / step), 0.f, 1.f);
}
} // namespace

// ----- colliders -----

int PhysicsWorld::FlagsOf(const Collider& collider) const
{
    const ColliderState& s = Access::State(collider);
    int flags = 0;
    if (collider.IsController())
        flags |= detail::kFlagController | detail::kFlagMoving;
    if (collider.m_IsTrigger)
        flags |= detail::kFlagTrigger;
    if (s.mover != 0)
        flags |= detail::kFlagMoving;
    // One living entry is enough, as the flag only says that the list is worth a look. Entries
    // whose collider is gone do not count.
    for (const Ref<Collider>& other : s.ignored)
        if (other)
        {
            flags |= detail::kFlagIgnores;
            break;
        }
    return flags;
}

// The nearest body wins, starting at the collider's own object. Bodies not in this world are
// passed over, which is why RemoveBody clears bs.world before it attaches the colliders again.
Rigidbody* PhysicsWorld::FindBody(const Collider& collider) const
{
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
        for (const auto& component : t->GetGameObject().Components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && Access::State(*body).world == this)
                return body;
    return nullptr;
}

// Finds the id shared by things that move as one: that of the body, else that of the nearest
// character controller above, else 0 for a collider nothing carries.
int PhysicsWorld::FindMover(const Collider& collider, Rigidbody* body) const
{
    if (body)
        return Access::State(*body).id;
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
        for (const auto& component : t->GetGameObject().Components())
            if (auto* controller = dynamic_cast<CharacterController*>(component.get());
                controller && Access::State(*controller).world == this)
                return Access::State(*controller).mover;
    return 0;
}

void PhysicsWorld::AddCollider(Collider& collider)
{
    ColliderState& s = Access::State(collider);
    if (s.world)
        return;
    s.world = this;
    // The index lets RemoveCollider find the entry without a search; it must match the position in
    // m_Colliders at all times.
    s.listIndex = static_cast<int>(m_Colliders.size());
    m_Colliders.push_back({&collider, &collider.GetTransform(), collider.GetTransform().Version()});
    StartWatching(collider);
    // Controllers and bodies draw ids from one counter, so the two kinds cannot clash. A
    // controller keeps its id when it leaves and returns.
    if (collider.IsController() && s.mover == 0)
        s.mover = m_NextMoverId++;
    AttachCollider(collider);
}

// Decides how the collider is represented. A solid one on a body gets no object here: it joins the
// body's children, and its shape is built when the body is. A trigger on a body is listed with the
// body but has its own object, since the compound holds only solid shapes.
void PhysicsWorld::AttachCollider(Collider& collider)
{
    ColliderState& s = Access::State(collider);
    Rigidbody* body = collider.IsController() ? nullptr : FindBody(collider);
    if (!collider.IsController())
        s.mover = FindMover(collider, body);
    // What the collider was attached as, for RebuildCollider to compare with m_IsTrigger after
    // that has changed.
    s.registeredTrigger = collider.m_IsTrigger;
    s.body = body;
    if (body && !collider.m_IsTrigger)
    {
        Access::State(*body).children.push_back(&collider);
        MarkDirty(*body);
    }
    else
    {
        if (body)
            Access::State(*body).triggers.push_back(&collider);
        CreateObject(collider);
    }
    MarkPlaced(collider);
}

void PhysicsWorld::CreateObject(Collider& collider)
{
    ColliderState& s = Access::State(collider);
    s.build = {};
    s.builtScale = collider.GetTransform().LossyScale();
    s.hasShape = collider.BuildShape(s.build, s.builtScale, false);
    // A collider that yields no shape stays registered but has no object, so code that uses
    // s.object must allow for null.
    if (!s.hasShape)
        return;
    auto object = std::make_unique<btCollisionObject>();
    // Bullet stores only the pointer; s.build owns the shape and has to outlive the object.
    object->setCollisionShape(s.build.shape.get());
    object->setUserPointer(&collider);
    object->setUserIndex(detail::kKindCollider);
    object->setUserIndex2(FlagsOf(collider));
    object->setUserIndex3(s.mover);
    if (collider.IsController())
    {
        // A controller is moved by code, not by forces, and must not fall asleep between moves.
        object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        object->setActivationState(DISABLE_DEACTIVATION);
    }
    else
    {
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  (collider.m_IsTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        // We update the boxes of what we move ourselves; Bullet need not look at them every step.
        object->setActivationState(ISLAND_SLEEPING);
    }
    s.object = std::move(object);
    Vector3 p;
    Quaternion q;
    collider.ShapePose(p, q);
    // The offset leads from the collider's pose to the frame Bullet expects for the shape, such as
    // the middle of a height field.
    const btTransform pose = ToBt(p, q) * s.build.offset;
    s.object->setWorldTransform(pose);
    s.object->setInterpolationWorldTransform(pose);
    btVector3 lo, hi;
    s.build.shape->getAabb(pose, lo, hi);
    const bool heightfield = s.build.shape->getShapeType() == TERRAIN_SHAPE_PROXYTYPE;
    // Size is measured across the ground only, on x and z, so a tall thin tower is not large. A
    // height field counts as large at any size, since rays reach it only through m_Large.
    if (heightfield || (!collider.IsController() && std::max(hi.x() - lo.x(), hi.z() - lo.z()) > kLargeObject))
    {
        s.object->setUserIndex2(s.object->getUserIndex2() | detail::kFlagLarge |
                                (heightfield ? detail::kFlagHeightfield : 0));
        m_Large.push_back(s.object.get());
    }
    // Only into the broadphase: Bullet walks its list of objects several times a step, and colliders
    // that it never moves need not be on it (we keep their boxes up to date ourselves).
    s.object->setBroadphaseHandle(m_World->getBroadphase()->createProxy(
        lo, hi, s.build.shape->getShapeType(), s.object.get(), btBroadphaseProxy::DefaultFilter,
        btBroadphaseProxy::AllFilter, m_World->getDispatcher()));
    m_World->updateSingleAabb(s.object.get()); // with the contact margin Bullet adds to every box
    // Sleeping bodies nearby would not notice something solid appearing among them. Triggers push
    // nothing, so they wake nobody.
    if (!collider.m_IsTrigger && !collider.IsController())
        WakeAround(*s.object);
}

void PhysicsWorld::DestroyObject(Collider& collider)
{
    ColliderState& s = Access::State(collider);
    if (s.object)
    {
        // Reads the flags stored in the object, not m_IsTrigger, which may already have changed by
        // the time the object is torn down. Waking comes first, while the object still has its
        // shape and place.
        if (!(s.object->getUserIndex2() & (detail::kFlagTrigger | detail::kFlagController)))
            WakeAround(*s.object);
        if (btBroadphaseProxy* proxy = s.object->getBroadphaseHandle())
        {
            // The pairs and the proxy refer to the object, so both must go before the object is
            // freed, and the object before its shape in s.build.
            m_World->getPairCache()->cleanProxyFromPairs(proxy, m_World->getDispatcher());
            m_World->getBroadphase()->destroyProxy(proxy, m_World->getDispatcher());
            s.object->setBroadphaseHandle(nullptr);
        }
        std::erase(m_Large, s.object.get());
        s.object.reset();
    }
    s.build = {};
    s.hasShape = false;
}

void PhysicsWorld::DetachCollider(Collider& collider)
{
    ColliderState& s = Access::State(collider);
    if (Rigidbody* body = s.body)
    {
        BodyState& bs = Access::State(*body);
        if (s.object)
            std::erase(bs.triggers, &collider);
        else
        {
            std::erase(bs.children, &collider);
            // The compound points at this shape until the body is rebuilt.
            bs.retired.push_back(std::move(s.build));
            s.build = {};
            s.hasShape = false;
            MarkDirty(*body);
        }
    }
    DestroyObject(collider);
    s.body = nullptr;
    s.childIndex = -1;
    // A collider gets its mover anew from FindMover when attached; a controller's id is its own
    // and stays.
    if (!collider.IsController())
        s.mover = 0;
}

void PhysicsWorld::RemoveCollider(Collider& collider, bool sendExits)
{
    ColliderState& s = Access::State(collider);
    if (s.world != this)
        return;
    std::vector<TriggerPair> ended;
    for (auto it = m_Pairs.begin(); it != m_Pairs.end();)
        if (it->first.a == collider.Id() || it->first.b == collider.Id())
        {
            // Copied before erasing, because the exit events go out only after the collider has
            // left the world.
            ended.push_back(it->second);
            it = m_Pairs.erase(it);
        }
        else
            ++it;
    DetachCollider(collider);
    StopWatching(collider);
    const int index = s.listIndex;
    // Fills the gap with the last entry: removing A from [A, B, C] leaves [C, B], with C's index
    // set to 0. When the collider is itself the last, this writes its own index, so the reset to
    // -1 has to follow.
    m_Colliders[static_cast<std::size_t>(index)] = m_Colliders.back();
    Access::State(*m_Colliders[static_cast<std::size_t>(index)].collider).listIndex = index;
    m_Colliders.pop_back();
    s.listIndex = -1;
    s.world = nullptr;
    // Last, so that a handler may even enable the collider again.
    if (sendExits && !m_ShuttingDown)
        for (const TriggerPair& pair : ended)
            if (Collider* a = pair.a.Get())
                if (Collider* b = pair.b.Get())
                    Deliver(TriggerEventKind::Exit, *a, *b);
}

void PhysicsWorld::RebuildCollider(Collider& collider)
{
    ColliderState& s = Access::State(collider);
    if (s.world != this)
        return;
    // A collider that stops or starts being a trigger leaves its pairs; a new shape keeps them.
    if (s.registeredTrigger != collider.m_IsTrigger)
    {
        // Exits are sent for the old role, and the collider then enters again in the new one.
        RemoveCollider(collider, true);
        AddCollider(collider);
        return;
    }
    Reshape(collider);
}

// Leaves the pairs and the place in m_Colliders alone. As attaching looks for the body again, this
// also serves a collider whose carrier has changed.
void PhysicsWorld::Reshape(Collider& collider)
{
    DetachCollider(collider);
    AttachCollider(collider);
}

void PhysicsWorld::RefreshIgnoreFlags(Collider& collider)
{
    ColliderState& s = Access::State(collider);
    if (s.world != this)
        return;
    // FlagsOf knows nothing of the large and height field bits, so they are kept from the object.
    // A child of a body has no flags of its own; the body's are worked out again in SetMotion when
    // it is rebuilt.
    if (s.object)
        s.object->setUserIndex2(FlagsOf(collider) |
                                (s.object->getUserIndex2() & (detail::kFlagLarge | detail::kFlagHeightfield)));
    else if (s.body)
        MarkDirty(*s.body);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore)
{
    if (&a == &b)
        return;
    // Both lists are updated, so the order of the two colliders does not matter. Erasing first
    // prevents double entries and clears out colliders that are gone; with `ignore` false that is
    // all that happens.
    auto update = [&](Collider& self, Collider& other) {
        auto& list = Access::State(self).ignored;
        std::erase_if(list, [&](const Ref<Collider>& r) { return !r || r.Get() == &other; });
        if (ignore)
            list.emplace_back(&other);
        if (PhysicsWorld* world = Access::State(self).world)
            world->RefreshIgnoreFlags(self);
    };
    update(a, b);
    update(b, a);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) { return Access::Ignores(a, b); }

bool PhysicsWorld::Ignores(const Collider& a, const Collider& b) const { return Access::Ignores(a, b); }

// ----- bodies -----

void PhysicsWorld::AddBody(Rigidbody& body)
{
    BodyState& bs = Access::State(body);
    if (bs.world)
        return;
    bs.world = this;
    // The id outlives RemoveBody, so a body that returns has the same one.
    if (bs.id == 0)
        bs.id = m_NextMoverId++;
    bs.compound = std::make_unique<btCompoundShape>();
    // Bullet takes a mass of 0 to mean static, hence the small floor.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(body.m_Mass, 1e-4f), nullptr, bs.compound.get());
    bs.body = std::make_unique<btRigidBody>(info);
    bs.body->setUserPointer(&body);
    bs.body->setUserIndex(detail::kKindBody);
    bs.body->setUserIndex3(bs.id);
    bs.body->setLinearVelocity(ToBt(body.m_PendingVelocity));
    bs.body->setAngularVelocity(ToBt(body.m_PendingAngularVelocity));
    bs.dirty = false;
    bs.inWorld = false;
    // No real mass is negative, so until BuildBody has run, ApplyFields sees a difference and only
    // marks the body dirty.
    bs.mass = -1.f;
    bs.listIndex = static_cast<int>(m_Bodies.size());
    m_Bodies.push_back(&body);
    MarkDirty(body);
    // Colliders already in the world below it now move with it.
    for (Collider* c : body.GetGameObject().GetComponentsInChildren<Collider>())
    {
        ColliderState& s = Access::State(*c);
        // A collider with another body nearer to it keeps that one; FindBody tells which is
        // nearest.
        if (s.world == this && !c->IsController() && s.body != &body && FindBody(*c) == &body)
        {
            DetachCollider(*c);
            AttachCollider(*c);
        }
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& body, bool reattach)
{
    BodyState& bs = Access::State(body);
    if (bs.world != this)
        return;
    if (bs.inWorld)
        m_World->removeRigidBody(bs.body.get());
    bs.inWorld = false;
    // Otherwise a later Flush would follow a pointer to a body that may no longer exist.
    std::erase(m_DirtyBodies, &body);
    bs.dirty = false;
    const int index = bs.listIndex;
    m_Bodies[static_cast<std::size_t>(index)] = m_Bodies.back();
    Access::State(*m_Bodies[static_cast<std::size_t>(index)]).listIndex = index;
    m_Bodies.pop_back();
    bs.listIndex = -1;
    // From here on FindBody passes this body over and MarkDirty ignores it, so detaching its
    // colliders does not queue a rebuild.
    bs.world = nullptr;
    // Its colliders become static, or move with a body further up.
    std::vector<Collider*> carried = bs.children;
    // A copy, because DetachCollider erases from the lists being walked.
    carried.insert(carried.end(), bs.triggers.begin(), bs.triggers.end());
    for (Collider* c : carried)
    {
        DetachCollider(*c);
        if (reattach && Access::State(*c).world == this)
            AttachCollider(*c);
    }
    // The body points at the compound and the compound at the retired shapes, so they are let go
    // in that order.
    bs.body.reset();
    bs.compound.reset();
    bs.retired.clear();
    bs.children.clear();
    bs.shapes.clear();
    bs.triggers.clear();
}

void PhysicsWorld::ApplyBodyFields(Rigidbody& body)
{
    if (Access::State(body).world == this)
        ApplyFields(body, m_LastStep);
}

// The flag keeps a body from being queued twice, however many changes come before the next Flush.
void PhysicsWorld::MarkDirty(Rigidbody& body)
{
    BodyState& bs = Access::State(body);
    if (bs.dirty || bs.world != this)
        return;
    bs.dirty = true;
    m_DirtyBodies.push_back(&body);
}

// The list is swapped out before it is walked, so a body marked during a build lands in the
// emptied member list and gets its turn in the next round.
void PhysicsWorld::Flush()
{
    while (!m_DirtyBodies.empty())
    {
        std::vector<Rigidbody*> dirty;
        dirty.swap(m_DirtyBodies);
        for (Rigidbody* body : dirty)
            if (Access::State(*body).dirty && Access::State(*body).world == this)
                BuildBody(*body);
    }
}

// Compares the component's public fields with the values last applied and touches Bullet only
// where they differ, so it is cheap to call repeatedly.
void PhysicsWorld::ApplyFields(Rigidbody& body, float step)
{
    BodyState& bs = Access::State(body);
    if (bs.world != this)
        return;
    const float mass = std::max(body.m_Mass, 1e-4f);
    if (mass != bs.mass || body.m_IsKinematic != bs.kinematic || body.m_FreezeRotation != bs.freezeRotation)
    {
        // Mass properties and the kind of body are set when the body is built.
        MarkDirty(body);
        return;
    }
    btRigidBody& b = *bs.body;
    // The damping depends on the step as well as on the drag, so a new step length calls for new
    // values.
    if (body.m_Drag != bs.drag || body.m_AngularDrag != bs.angularDrag || step != bs.dampingStep)
    {
        b.setDamping(DampingFor(body.m_Drag, step), DampingFor(body.m_AngularDrag, step));
        bs.drag = body.m_Drag;
        bs.angularDrag = body.m_AngularDrag;
        bs.dampingStep = step;
    }
    if (body.m_UseGravity != bs.useGravity || (body.m_UseGravity && bs.gravity != m_AppliedGravity))
    {
        if (body.m_UseGravity)
        {
            // The flag keeps Bullet from giving the body the world's gravity when it is added.
            // Switching gravity also wakes the body, as a sleeping one would go on hanging in the
            // air or lying still.
            b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(ToBt(m_AppliedGravity));
        }
        else
        {
            b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(btVector3(0, 0, 0));
        }
        bs.useGravity = body.m_UseGravity;
        bs.gravity = m_AppliedGravity;
        b.activate(true);
    }
}

namespace
{
// Shares the body's mass out by volume and moves the compound's children so that its origin is the centre of
// mass and its axes the principal axes. Returns that frame in the body object's frame.
btTransform CentreOnMass(btCompoundShape& compound, const std::vector<Collider*>& shapes, float mass,
                         std::vector<float>& masses, btVector3& inertia)
{
    btTransform principal = btTransform::getIdentity();
    if (masses.empty())
        return principal;
    // The volumes become shares of the mass: volumes of 1 and 3 with a mass of 8 turn into 2 and
    // 6.
    btScalar total = 0.f;
    for (btScalar m : masses)
        total += m;
    for (btScalar& m : masses)
        m = m / total * mass;
    compound.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    // Each pose is computed from childLocal, in the object's frame, and shape i must belong to
    // child i, as AddChildShapes arranges. The box is recalculated once after the loop instead of
    // for each child.
    const btTransform fromPrincipal = principal.inverse();
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
    {
        const Collider& child = *shapes[static_cast<std::size_t>(i)];
        compound.updateChildTransform(i, fromPrincipal * Access::State(child).childLocal, false);
    }
    compound.recalculateLocalAabb();
    return principal;
}

// Keeps fast small bodies from passing through thin walls.
void LimitTunnelling(btRigidBody& b, const btCompoundShape& compound)
{
    btVector3 lo, hi;
    compound.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    // Half extents of (0.5, 0.1, 0.3) give 0.1: a body moving farther than that in one step is
    // swept, with a sphere of 0.08 that fits inside it.
    const float smallest = std::min({half.x(), half.y(), half.z()});
    b.setCcdMotionThreshold(smallest);
    b.setCcdSweptSphereRadius(smallest * 0.8f);
}
} // namespace

std::vector<float> PhysicsWorld::AddChildShapes(Rigidbody& body, btCompoundShape& compound)
{
    BodyState& bs = Access::State(body);
    const Transform& t = body.GetTransform();
    const btTransform toObject = ToBt(t.Position(), t.Rotation()).inverse();
    std::vector<float> volumes;
    bs.shapes.clear();
    for (Collider* c : bs.children)
    {
        ColliderState& s = Access::State(*c);
        // The old compound may still point at the old shape: keep it until the new one is in place.
        bs.retired.push_back(std::move(s.build));
        s.build = {};
        s.builtScale = c->GetTransform().LossyScale();
        s.hasShape = c->BuildShape(s.build, s.builtScale, true);
        MarkPlaced(*c);
        s.childIndex = -1;
        if (!s.hasShape)
            continue;
        Vector3 p;
        Quaternion q;
        c->ShapePose(p, q);
        s.childLocal = toObject * ToBt(p, q) * s.build.offset;
        s.childIndex = compound.getNumChildShapes();
        compound.addChildShape(s.childLocal, s.build.shape.get());
        // The floor keeps the sum in CentreOnMass above zero, even if all the shapes are flat.
        volumes.push_back(std::max(s.build.volume, 1e-6f));
        bs.shapes.push_back(c);
    }
    return volumes;
}

void PhysicsWorld::SwapCompound(Rigidbody& body, std::unique_ptr<btCompoundShape> compound)
{
    BodyState& bs = Access::State(body);
    btRigidBody& b = *bs.body;
    if (bs.inWorld)
        m_World->removeRigidBody(&b);
    bs.inWorld = false;
    // The body is pointed at the new compound before the old one is freed by the next line, and
    // only then can the retired shapes go. The body stays out of the world until BuildBody adds
    // it.
    b.setCollisionShape(compound.get());
    bs.compound = std::move(compound);
    bs.retired.clear();
}

void PhysicsWorld::SetMotion(Rigidbody& body, float mass, const Vector3& inertia)
{
    BodyState& bs = Access::State(body);
    btRigidBody& b = *bs.body;
    int flags = detail::kFlagMoving;
    // Bullet sees one object for the whole body, so a single child with an ignore list marks all
    // of it.
    for (Collider* c : bs.shapes)
        if (FlagsOf(*c) & detail::kFlagIgnores)
            flags |= detail::kFlagIgnores;
    if (body.m_IsKinematic)
    {
        // Setting a mass of 0 makes Bullet flag the body as static, which is why that flag is
        // cleared afterwards.
        b.setMassProps(0.f, btVector3(0, 0, 0));
        b.setCollisionFlags((b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                            ~btCollisionObject::CF_STATIC_OBJECT);
        b.forceActivationState(DISABLE_DEACTIVATION);
    }
    else
    {
        flags |= detail::kFlagDynamic;
        b.setMassProps(mass, ToBt(inertia));
        b.setCollisionFlags(b.getCollisionFlags() &
                            ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
        // A body that was kinematic would otherwise never sleep again. The change has to be
        // forced, because Bullet's ordinary setter does not leave this state.
        if (b.getActivationState() == DISABLE_DEACTIVATION)
            b.forceActivationState(ACTIVE_TAG);
    }
    b.setUserIndex2(flags);
    b.setAngularFactor(body.m_FreezeRotation ? 0.f : 1.f);
}

void PhysicsWorld::BuildBody(Rigidbody& body)
{
    BodyState& bs = Access::State(body);
    // Cleared first, so that a change made during the build can queue the body again.
    bs.dirty = false;
    const float mass = std::max(body.m_Mass, 1e-4f);

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(bs.children.size()));
    std::vector<float> masses = AddChildShapes(body, *compound);
    btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass); // a small ball, for a body without colliders
    bs.principal = CentreOnMass(*compound, bs.shapes, mass, masses, inertia);
    SwapCompound(body, std::move(compound));
    SetMotion(body, mass, detail::ToVec(inertia));

    btRigidBody& b = *bs.body;
    const Transform& t = body.GetTransform();
    const btTransform objectPose = ToBt(t.Position(), t.Rotation());
    // Bullet's pose for a body is that of its centre of mass, so the object's pose is multiplied
    // by the principal frame; reading the object's pose back takes the inverse.
    b.setCenterOfMassTransform(objectPose * bs.principal);
    b.setInterpolationWorldTransform(objectPose * bs.principal);
    b.updateInertiaTensor();
    // Recorded before ApplyFields below, which would otherwise see a difference, mark the body
    // dirty and keep Flush going round without end. The damping step of -1 matches no real step,
    // so damping is set anew.
    bs.mass = mass;
    bs.kinematic = body.m_IsKinematic;
    bs.freezeRotation = body.m_FreezeRotation;
    bs.useGravity = !body.m_UseGravity; // forces ApplyFields to set gravity after addRigidBody
    bs.dampingStep = -1.f;
    if (!bs.shapes.empty())
        LimitTunnelling(b, *bs.compound);

    m_World->addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    bs.inWorld = true;
    ApplyFields(body, m_LastStep);
    b.activate(true);
    // Marks the transform as already taken over at this version.
    bs.syncedVersion = t.Version();
}

} // namespace vh::engine
