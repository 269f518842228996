#pragma once

#include "engine/physics/Collider.h"

namespace vh::engine
{

// A box in the object's frame, scaled with it. Content: "BoxCollider" {m_Center, m_Size, m_IsTrigger}.
class BoxCollider : public Collider
{
public:
    Vector3 m_Center{0.f};
    Vector3 m_Size{1.f};

    void Configure(const Config& config) override;

    void SetCenter(const Vector3& center);
    void SetSize(const Vector3& size);

protected:
    Bounds LocalBounds() const override;
    bool BuildShape(detail::ShapeBuild& out, const Vector3& scale, bool onBody) const override;
};

} // namespace vh::engine
