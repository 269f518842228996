#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>

namespace vh::engine
{

class PhysicsWorld;
class Rigidbody;
namespace detail
{
struct Access;
struct ColliderState;
struct ShapeBuild;
} // namespace detail

// Base of every collision shape attached to an object. A collider is in the physics world while it is
// enabled on an active object and the engine has a PhysicsWorld. With a Rigidbody on its object or above
// it, it moves with that body; otherwise it is static and follows its transform when something moves it
// (picked up at the next physics step or the first query of a frame; Physics::SyncTransforms at once).
// Its object's layer decides which layer masks see it. A trigger has no contacts; it reports
// OnTriggerEnter/Stay/Exit instead (see PhysicsWorld).
// Configured fields written directly after the collider entered the world take effect on Refresh(); the
// setters apply at once.
class Collider : public Component
{
public:
    bool m_IsTrigger = false;

    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    void Configure(const Config& config) override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    int Layer() const;
    // World-space box around the shape, from the configured fields and the transform (also while disabled).
    Bounds GetBounds() const;
    // The body it moves with, or nullptr for a static collider.
    Rigidbody* AttachedRigidbody() const;
    bool InWorld() const;
    // Rebuilds the shape from the configured fields.
    void Refresh();
    // Unique for the life of the program; trigger pairs and ignore lists are keyed by it.
    std::uint64_t Id() const { return m_Id; }

protected:
    // The shape's box in the object's local frame, before scale.
    virtual Bounds LocalBounds() const = 0;
    // The Bullet shape at this lossy scale with its offset from the object; false when there is nothing to
    // build (a mesh collider without a mesh). `onBody`: part of a moving body (meshes become convex).
    virtual bool BuildShape(detail::ShapeBuild& out, const Vector3& scale, bool onBody) const = 0;
    virtual bool IsController() const { return false; }
    // World matrix the local bounds are transformed by.
    virtual Matrix4 BoundsMatrix() const;
    // Where the shape (with its offset) is attached in the world: the object's position and rotation.
    virtual void ShapePose(Vector3& position, Quaternion& rotation) const;

private:
    friend class PhysicsWorld;
    friend struct detail::Access;
    friend class Rigidbody;
    friend class CharacterController;

    std::uint64_t m_Id;
    std::unique_ptr<detail::ColliderState> m_State;
};

} // namespace vh::engine
