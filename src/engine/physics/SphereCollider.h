#pragma once

#include "engine/physics/Collider.h"

namespace vh::engine
{

// A sphere in the object's frame; its radius grows with the largest axis of the object's scale.
// Content: "SphereCollider" {m_Center, m_Radius, m_IsTrigger}.
class SphereCollider : public Collider
{
public:
    Vector3 m_Center{0.f};
    float m_Radius = 0.5f;

    void Configure(const Config& config) override;

    void SetCenter(const Vector3& center);
    void SetRadius(float radius);

protected:
    Bounds LocalBounds() const override;
    bool BuildShape(detail::ShapeBuild& out, const Vector3& scale, bool onBody) const override;
};

} // namespace vh::engine
