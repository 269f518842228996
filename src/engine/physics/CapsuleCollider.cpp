/*
 * Turns a radius, an end-to-end height and an axis into a Bullet capsule and its local bounds.
 * Both go through Scaled, so shape and bounds agree on the size. The setters store their value and
 * then call Refresh.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsState.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{

void CapsuleCollider::Configure(const Config& config)
{
    Collider::Configure(config);
    config.Read("m_Center", m_Center);
    config.Read("m_Radius", m_Radius);
    config.Read("m_Height", m_Height);
    if (config.Read("m_Direction", m_Direction) && (m_Direction < 0 || m_Direction > 2))
    {
        config.Fail("m_Direction", "expected 0 (X), 1 (Y) or 2 (Z)");
        m_Direction = 1;
    }
}

void CapsuleCollider::SetCenter(const Vector3& center)
{
    m_Center = center;
    Refresh();
}

void CapsuleCollider::SetRadius(float radius)
{
    m_Radius = radius;
    Refresh();
}

void CapsuleCollider::SetHeight(float height)
{
    m_Height = height;
    Refresh();
}

void CapsuleCollider::SetDirection(int axis)
{
    m_Direction = std::clamp(axis, 0, 2);
    Refresh();
}

// The caps stay round under uneven scale: the radius takes the larger scale across the axis, the
// height the scale along it. Radius 0.5 and height 2 on Y at scale (2, 1, 3) give radius 1.5 and
// height max(2, 3) = 3, a sphere.
void CapsuleCollider::Scaled(const Vector3& scale, float& radius, float& height) const
{
    const Vector3 s = glm::abs(scale);
    const int a = std::clamp(m_Direction, 0, 2);
    const float across = a == 0 ? std::max(s.y, s.z) : a == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    radius = std::max(std::abs(m_Radius) * across, 0.001f);
    height = std::max(std::abs(m_Height) * s[a], 2.f * radius);
}

Bounds CapsuleCollider::LocalBounds() const
{
    const Vector3 s = glm::abs(GetTransform().LossyScale());
    float r = 0.f, h = 0.f;
    Scaled(s, r, h);
    Vector3 e(r);
    e[std::clamp(m_Direction, 0, 2)] = h * 0.5f;
    // Scaled sizes are divided by the scale again because the bounds are local; an axis of scale 0
    // gets extent 0 instead of a division by zero.
    return Bounds{m_Center,
                  Vector3(s.x > 0.f ? e.x / s.x : 0.f, s.y > 0.f ? e.y / s.y : 0.f, s.z > 0.f ? e.z / s.z : 0.f)};
}

bool CapsuleCollider::BuildShape(detail::ShapeBuild& out, const Vector3& scale, bool) const
{
    float r = 0.f, h = 0.f;
    Scaled(scale, r, h);
    // Bullet's capsule height counts only the part between the cap centres; Scaled keeps it from
    // going negative.
    const float cylinder = h - 2.f * r;
    switch (std::clamp(m_Direction, 0, 2))
    {
    case 0:
        out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        break;
    case 2:
        out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        break;
    default:
        out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        break;
    }
    out.offset.setIdentity();
    out.offset.setOrigin(detail::ToBt(m_Center * scale));
    out.volume = Math::Pi * r * r * cylinder + 4.f / 3.f * Math::Pi * r * r * r;
    return true;
}

} // namespace vh::engine
