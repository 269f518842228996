#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFlags.h"

#include <memory>

class btConvexShape;

namespace vh::engine
{

// An upright capsule moved only by Move: it slides along what it touches, climbs steps up to m_StepOffset,
// walks up slopes up to m_SlopeLimit (steeper ones stop it like walls) and keeps m_SkinWidth of room
// around itself. Gravity is the caller's business: a move with a downward part finds the ground. Dynamic
// bodies bounce off the capsule but do not push it; to push them, apply forces in OnControllerColliderHit.
// Its own colliders below it are never hit. Other objects see it as a collider on its object's layer.
// Content: "CharacterController" {m_Height, m_Radius, m_Center, m_SlopeLimit, m_StepOffset, m_SkinWidth}.
class CharacterController : public Collider
{
public:
    float m_Height = 2.f;      // from end to end, caps included (scaled by the object's y scale)
    float m_Radius = 0.5f;     // scaled by the larger of the object's x and z scales
    Vector3 m_Center{0.f};     // of the capsule, in the object's frame
    float m_SlopeLimit = 45.f; // degrees
    float m_StepOffset = 0.3f; // units
    float m_SkinWidth = 0.08f; // units kept free around the capsule

    CharacterController();
    CharacterController(const CharacterController& other);
    ~CharacterController() override;

    void Configure(const Config& config) override;

    // Moves by `motion` (world units) as far as the world allows, then sends OnControllerColliderHit for
    // every contact to its object's components. Returns which parts touched something.
    CollisionFlags Move(const Vector3& motion);
    // Touched something below in the last move.
    bool IsGrounded() const { return HasFlag(m_Flags, CollisionFlags::Below); }
    CollisionFlags Flags() const { return m_Flags; }
    // Of the last move: distance actually moved / frame time.
    Vector3 Velocity() const { return m_Velocity; }

    void SetHeight(float height);
    void SetRadius(float radius);
    void SetCenter(const Vector3& center);
    // Bottom and top of the capsule in world space.
    Vector3 Bottom() const;
    Vector3 Top() const;

protected:
    Bounds LocalBounds() const override;
    bool BuildShape(detail::ShapeBuild& out, const Vector3& scale, bool onBody) const override;
    bool IsController() const override { return true; }
    void ShapePose(Vector3& position, Quaternion& rotation) const override;

private:
    struct Contact;
    struct Attempt;

    void Dimensions(float& radius, float& height) const;
    Vector3 CapsuleCenter() const;
    bool EnsureShapes();
    void Recover(Vector3& center);
    void SlidePass(Attempt& attempt, const Vector3& motion, int pass) const;
    bool StandsOn(const Vector3& center, const Vector3& point, float cosLimit) const;
    Attempt Run(const Vector3& start, const Vector3& horizontal, float vertical, float stepUp) const;

    std::unique_ptr<btConvexShape> m_SweepShape; // the capsule grown by the skin width
    float m_BuiltRadius = -1.f, m_BuiltHeight = -1.f, m_BuiltSkin = -1.f;
    CollisionFlags m_Flags = CollisionFlags::None;
    Vector3 m_Velocity{0.f};
};

} // namespace vh::engine
