#pragma once

#include "engine/physics/Collider.h"

namespace vh::engine
{

// A capsule along one of the object's axes: m_Height from end to end (caps included), m_Radius. A height
// below twice the radius gives a sphere. Content: "CapsuleCollider" {m_Center, m_Radius, m_Height,
// m_Direction, m_IsTrigger}.
class CapsuleCollider : public Collider
{
public:
    Vector3 m_Center{0.f};
    float m_Radius = 0.5f;
    float m_Height = 2.f;
    int m_Direction = 1; // axis: 0 = X, 1 = Y, 2 = Z

    void Configure(const Config& config) override;

    void SetCenter(const Vector3& center);
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetDirection(int axis);

protected:
    Bounds LocalBounds() const override;
    bool BuildShape(detail::ShapeBuild& out, const Vector3& scale, bool onBody) const override;

private:
    // Radius and height at a scale.
    void Scaled(const Vector3& scale, float& radius, float& height) const;
};

} // namespace vh::engine
