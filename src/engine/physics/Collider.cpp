/*
 * Ties a collider's lifetime to the physics world: enabling adds it, disabling or destruction
 * removes it, and a change made in between goes through Refresh, which rebuilds it. The world
 * pointer in the shared state decides each of these paths, so calls made while outside the world
 * touch no physics data.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <atomic>

namespace vh::engine
{
namespace
{
std::uint64_t NextColliderId()
{
    // Starts at 1, so 0 is never handed out. Relaxed order is enough because only uniqueness
    // matters, not ordering against other memory.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

Collider::Collider() : m_Id(NextColliderId()), m_State(std::make_unique<detail::ColliderState>()) {}

// A copy takes the trigger setting but gets its own id and an empty state, so it is not in the
// world until its own OnEnable.
Collider::Collider(const Collider& other)
    : Component(other), m_IsTrigger(other.m_IsTrigger), m_Id(NextColliderId()),
      m_State(std::make_unique<detail::ColliderState>())
{
}

Collider::~Collider()
{
    // Normally gone at OnDisable already; this covers a world torn down out of order.
    if (m_State->world)
        m_State->world->RemoveCollider(*this, false);
}

void Collider::Configure(const Config& config) { config.Read("m_IsTrigger", m_IsTrigger); }

void Collider::OnEnable()
{
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene().GetEngine()))
        world->AddCollider(*this);
    else
        PhysicsWorld::ReportMissing(GetGameObject().Path());
}

void Collider::OnDisable()
{
    if (m_State->world)
        m_State->world->RemoveCollider(*this, true);
}

void Collider::SetIsTrigger(bool trigger)
{
    if (trigger == m_IsTrigger)
        return;
    // A controller keeps its current setting; the request is dropped without a rebuild.
    if (IsController())
        return;
    m_IsTrigger = trigger;
    Refresh();
}

int Collider::Layer() const { return GetGameObject().Layer(); }

Matrix4 Collider::BoundsMatrix() const { return GetTransform().LocalToWorldMatrix(); }

void Collider::ShapePose(Vector3& position, Quaternion& rotation) const
{
    position = GetTransform().Position();
    rotation = GetTransform().Rotation();
}

Bounds Collider::GetBounds() const
{
    const Bounds local = LocalBounds();
    const Matrix4 m = BoundsMatrix();
    Bounds out;
    bool first = true;
    // Bits 0, 1 and 2 of i pick the sign on x, y and z: with center 0 and extents (1, 2, 3), i = 5
    // gives (1, -2, 3). All eight corners are needed because rotation can make any of them the
    // outermost.
    for (int i = 0; i < 8; ++i)
    {
        const Vector3 corner =
            local.center + local.extents * Vector3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
        const Vector3 p = Vector3(m * Vector4(corner, 1.f));
        // The first corner replaces the default box; otherwise the result would also stretch to
        // wherever that box lies.
        if (first)
            out = Bounds{p, Vector3(0.f)};
        else
            out.Encapsulate(p);
        first = false;
    }
    return out;
}

Rigidbody* Collider::AttachedRigidbody() const { return m_State->world ? m_State->body : nullptr; }

bool Collider::InWorld() const { return m_State->world != nullptr; }

void Collider::Refresh()
{
    if (m_State->world)
        m_State->world->RebuildCollider(*this);
}

} // namespace vh::engine
