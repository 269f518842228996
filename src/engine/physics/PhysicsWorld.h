#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class btCollisionObject;
class btCompoundShape;
class btConvexShape;

namespace vh::engine
{

class CharacterController;
class Collider;
class Rigidbody;
class Transform;

namespace detail
{
class BulletWorld;
class PairFilter;
struct WorldParts;
} // namespace detail

// The physics simulation of one engine (add it with engine.AddSystem(std::make_unique<PhysicsWorld>())).
// Each fixed step it picks up colliders and kinematic bodies moved by their transforms, steps Bullet by the
// fixed time step, writes dynamic bodies back to their transforms and works out which colliders overlap
// which triggers. Trigger events are buffered and delivered in AfterFixedStep, after the components'
// FixedUpdate: OnTriggerEnter, then OnTriggerStay at every later step, then OnTriggerExit, to the enabled
// components of both colliders' objects (and of the objects of their bodies). A pair needs a moving side:
// one of the two is carried by a Rigidbody or a CharacterController (or sits below one). When a collider of
// a pair leaves the world (disabled, its object deactivated or destroyed), OnTriggerExit goes out at once,
// from its OnDisable, while both colliders still exist: to both sides, except to an object being destroyed.
// The `other` collider handed to an exit may belong to an object being destroyed
// (GetGameObject().IsDestroying()): keep it only through a Ref. No exits are sent while a scene is
// unloaded or the engine shuts down. Queries (see Physics) ignore disabled colliders.
class PhysicsWorld : public EngineSystem, private TransformObserver
{
public:
    Vector3 m_Gravity{0.f, -9.81f, 0.f}; // units per second squared
    bool m_QueriesHitTriggers = false;   // what QueryTriggerInteraction::UseGlobal means

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void BeginFrame(Engine& engine) override;
    void FixedStep(Engine& engine, float fixedDelta) override;
    void AfterFixedStep(Engine& engine) override;
    void EndFrame(Engine& engine) override;
    void SceneUnloading(Engine& engine, Scene& scene) override;
    void Shutdown(Engine& engine) override;

    static PhysicsWorld* Of(Engine& engine);
    // The current engine's world, or nullptr.
    static PhysicsWorld* Current();
    // Logged once: a physics component was enabled in an engine without a world.
    static void ReportMissing(const std::string& path);

    // Queries; Physics has the same with defaults. Distances are clamped to kMaxDistance.
    static constexpr float kMaxDistance = 10000.f;
    // Colliders wider than this (units) are tried first by nearest-hit rays.
    static constexpr float kLargeObject = 64.f;
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                 std::uint32_t layerMask, QueryTriggerInteraction triggers);
    // Nearest first, one hit per collider.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       std::uint32_t layerMask, QueryTriggerInteraction triggers);
    // Colliders the sphere overlaps where it starts are not hit.
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit, float maxDistance,
                    std::uint32_t layerMask, QueryTriggerInteraction triggers);
    // Each collider once; touching counts.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                                         QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                                      std::uint32_t layerMask, QueryTriggerInteraction triggers);
    bool CheckSphere(const Vector3& center, float radius, std::uint32_t layerMask, QueryTriggerInteraction triggers);

    // The two colliders no longer touch (contacts, trigger events, character controller moves); queries
    // still see both. For colliders of one Rigidbody the body's contacts with the other collider all go.
    // Kept by the colliders themselves, so it may be set before they are enabled.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);
    // Picks up every transform moved since the last step now, instead of at the next step or query frame.
    void SyncTransforms();

    std::size_t ColliderCount() const { return m_Colliders.size(); }
    std::size_t BodyCount() const { return m_Bodies.size(); }
    std::size_t TriggerPairCount() const { return m_Pairs.size(); }

    // Called by the physics components.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider, bool sendExits);
    void RebuildCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    // `reattach`: its colliders become static or join a body further up (not while tearing down).
    void RemoveBody(Rigidbody& body, bool reattach = true);
    void ApplyBodyFields(Rigidbody& body);
    // Builds the bodies whose colliders changed; every use of Bullet starts with it.
    void Flush();

private:
    friend class CharacterController;

    struct PairKey
    {
        std::uint64_t a = 0, b = 0; // collider ids, a < b
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash
    {
        std::size_t operator()(const PairKey& k) const
        {
            return std::hash<std::uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
        }
    };
    struct TriggerPair
    {
        Ref<Collider> a, b;
    };
    enum class TriggerEventKind
    {
        Enter,
        Stay,
        Exit,
    };
    struct TriggerEvent
    {
        TriggerEventKind kind;
        PairKey key;
        Ref<Collider> a, b;
    };
    // One hit of a character controller's sweep.
    struct SweepHit
    {
        bool hit = false;
        float fraction = 1.f;
        Vector3 point{0.f};
        Vector3 normal{0.f};
        Collider* collider = nullptr;
    };
    // A collider and the transform version it was last placed at.
    struct Placed
    {
        Collider* collider;
        const Transform* transform;
        std::uint32_t version;
    };
    struct Penetration
    {
        Vector3 normal{0.f}; // pushes the controller out
        float depth = 0.f;
    };

    // Registration
    void AttachCollider(Collider& collider);
    void DetachCollider(Collider& collider);
    void CreateObject(Collider& collider);
    // A new shape for the collider's fields and scale; its trigger pairs stay.
    void Reshape(Collider& collider);
    void DestroyObject(Collider& collider);
    int FlagsOf(const Collider& collider) const;
    void RefreshIgnoreFlags(Collider& collider);
    Rigidbody* FindBody(const Collider& collider) const;
    int FindMover(const Collider& collider, Rigidbody* body) const;
    void MarkDirty(Rigidbody& body);
    // A body's compound and motion, made again from its colliders and fields, in these steps:
    void BuildBody(Rigidbody& body);
    // New shapes for its colliders, added to `compound` in the body object's frame; returns their volumes.
    std::vector<float> AddChildShapes(Rigidbody& body, btCompoundShape& compound);
    // Takes the body out of the Bullet world and gives it `compound`, freeing the shapes the old one used.
    void SwapCompound(Rigidbody& body, std::unique_ptr<btCompoundShape> compound);
    // Kinematic or dynamic, its mass and inertia, its flags for the pair filter and queries, frozen rotation.
    void SetMotion(Rigidbody& body, float mass, const Vector3& inertia);
    void ApplyFields(Rigidbody& body, float step);
    // Transforms. Each transform carrying a collider is watched; only those that moved since the last sync
    // are looked at, so ten thousand static colliders cost nothing while they stand still.
    struct Watch
    {
        std::vector<Collider*> colliders;
        bool queued = false;
    };
    void OnTransformMoved(Transform& moved) override;
    void StartWatching(Collider& collider);
    void StopWatching(Collider& collider);
    void SyncFromTransforms();
    void SyncPlaced(Placed& placed);
    void MarkPlaced(const Collider& collider);
    bool Moved(const Collider& collider) const;
    void SyncIfStale();
    void PlaceObject(Collider& collider);
    void WakeAround(const btCollisionObject& object);
    void WriteBack();
    // Triggers
    void FindTriggerPairs();
    void EndPairsOf(Collider& collider, bool sendExits);
    // `key`: the pair, for enters and stays, which stop once a handler has ended it.
    void Deliver(TriggerEventKind kind, Collider& a, Collider& b, const PairKey* key = nullptr);
    void SendTo(TriggerEventKind kind, Collider& self, Collider& other, const PairKey* key);
    // Queries
    bool HitTriggers(QueryTriggerInteraction triggers) const;
    std::vector<Collider*> Overlap(btCollisionObject& probe, std::uint32_t layerMask, QueryTriggerInteraction triggers,
                                   bool firstOnly);
    void PrepareQuery();
    // Character controllers
    SweepHit Sweep(const CharacterController& self, const btConvexShape& shape, const Vector3& from, const Vector3& to);
    std::vector<Penetration> Penetrations(const CharacterController& self, const btConvexShape& shape,
                                          const Vector3& at);
    // The normal of the first face straight down from `from`, within `length`.
    bool SurfaceBelow(const CharacterController& self, const Vector3& from, float length, Vector3& normal);
    bool Ignores(const Collider& a, const Collider& b) const;

    std::unique_ptr<detail::WorldParts> m_Parts;
    detail::BulletWorld* m_World = nullptr;
    std::vector<Placed> m_Colliders;
    std::unordered_map<const Transform*, Watch> m_Watched;
    std::vector<const Transform*> m_Moved; // watched transforms moved since the last sync
    std::vector<Rigidbody*> m_Bodies;
    std::vector<Rigidbody*> m_DirtyBodies;
    std::vector<btCollisionObject*> m_Large; // objects with kFlagLarge
    std::unordered_map<PairKey, TriggerPair, PairKeyHash> m_Pairs;
    std::vector<TriggerEvent> m_Pending;
    Vector3 m_AppliedGravity{0.f};
    float m_LastStep = 0.02f;
    std::uint64_t m_SyncedFrame = ~0ull;
    int m_NextMoverId = 1;
    const Scene* m_UnloadingScene = nullptr;
    bool m_ShuttingDown = false;
};

} // namespace vh::engine
