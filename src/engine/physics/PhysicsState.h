#pragma once

// Bullet-side state of the physics components, shared by the physics library's own sources only.

#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>
#include <vector>

static_assert(sizeof(btScalar) == sizeof(float),
              "the Debian Bullet libraries are single precision: never define BT_USE_DOUBLE_PRECISION");

namespace vh::engine
{
class Collider;
class PhysicsWorld;
class Rigidbody;
} // namespace vh::engine

namespace vh::engine::detail
{

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion ToQuat(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// btCollisionObject user index: what the user pointer points at.
enum ObjectKind : int
{
    kKindCollider = 1, // a Collider with an object of its own
    kKindBody = 2,     // a Rigidbody; its colliders are the children of its compound shape
};

// btCollisionObject user index 2.
enum ObjectFlag : int
{
    kFlagTrigger = 1,
    kFlagMoving = 2,  // carried by a body or a character controller: trigger events need one such side
    kFlagDynamic = 4, // a non-kinematic body: contacts are solved only when one side is dynamic
    kFlagController = 8,
    kFlagIgnores = 16,     // some collider on it ignores some other collider
    kFlagLarge = 32,       // a terrain or a floor many units across: nearest-hit rays try it first
    kFlagHeightfield = 64, // a TerrainCollider: rays walk its grid themselves
};

// The shape of one collider, built for one scale.
struct ShapeBuild
{
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btStridingMeshInterface> mesh;   // triangles a mesh shape reads
    std::shared_ptr<const void> data;                // what the shape or the mesh reads in place
    btTransform offset = btTransform::getIdentity(); // from the object's position and rotation to the shape
    float volume = 0.f;                              // share of a body's mass
};

struct ColliderState
{
    PhysicsWorld* world = nullptr; // while registered
    ShapeBuild build;
    Vector3 builtScale{1.f};
    bool hasShape = false;
    // A collider with an object of its own (static, trigger or controller) ...
    std::unique_ptr<btCollisionObject> object;
    // ... or a child of a body's compound (object empty), or a trigger carried by that body (object set).
    Rigidbody* body = nullptr;
    int childIndex = -1;
    btTransform childLocal = btTransform::getIdentity(); // pose in the body object's frame, before the principal axes
    int mover = 0;      // id of the body or controller that carries it; 0 when it does not move by itself
    int listIndex = -1; // in PhysicsWorld::m_Colliders
    bool registeredTrigger = false;
    std::vector<Ref<Collider>> ignored; // IgnoreCollision partners
};

struct BodyState
{
    PhysicsWorld* world = nullptr;
    int id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Collider*> children; // its non-trigger colliders
    std::vector<Collider*> shapes;   // those of them in the compound, in child order
    std::vector<Collider*> triggers; // carried, with objects of their own
    std::vector<ShapeBuild> retired; // child shapes the compound may still point at until it is rebuilt
    btTransform principal = btTransform::getIdentity(); // centre of mass and axes in the body object's frame
    bool dirty = true;
    bool inWorld = false;
    int listIndex = -1;
    std::uint32_t syncedVersion = 0;
    // Values last given to Bullet, to notice fields written directly.
    float mass = -1.f, drag = -1.f, angularDrag = -1.f, dampingStep = -1.f;
    bool useGravity = true, kinematic = false, freezeRotation = false;
    Vector3 gravity{0.f};
};

// What the physics sources may touch inside the components.
struct Access
{
    static ColliderState& State(const Collider& collider);
    static BodyState& State(const Rigidbody& body);
    // The collider behind a Bullet object: the object's own, or the body's child at `childIndex`.
    static Collider* Resolve(const btCollisionObject* object, int childIndex);
    // Whether a query with this layer mask and trigger switch sees the collider.
    static bool Accepts(const Collider& collider, std::uint32_t layerMask, bool hitTriggers);
    static bool Ignores(const Collider& a, const Collider& b);
};

} // namespace vh::engine::detail
