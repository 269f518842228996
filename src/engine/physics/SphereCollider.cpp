/*
 * Turns a centre and radius into a Bullet sphere and matching local bounds. Both use the largest
 * absolute scale axis, so the sphere stays round and encloses the same space in each. The setters
 * store the field and then call Refresh.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Config.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsState.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{
namespace
{
float MaxAxis(const Vector3& s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }
} // namespace

void SphereCollider::Configure(const Config& config)
{
    Collider::Configure(config);
    config.Read("m_Center", m_Center);
    config.Read("m_Radius", m_Radius);
}

void SphereCollider::SetCenter(const Vector3& center)
{
    m_Center = center;
    Refresh();
}

void SphereCollider::SetRadius(float radius)
{
    m_Radius = radius;
    Refresh();
}

Bounds SphereCollider::LocalBounds() const
{
    // The sphere stays round under a stretched scale: undo the stretch per axis.
    const Vector3 s = glm::abs(GetTransform().LossyScale());
    // With radius 0.5 and scale (1, 2, 4), r is 2 and the local extents are (2, 1, 0.5), which
    // scale back to 2 on each axis. A zero axis gets extent 0 instead of a division by zero.
    const float r = std::abs(m_Radius) * MaxAxis(s);
    return Bounds{m_Center, Vector3(s.x > 0.f ? r / s.x : 0.f, s.y > 0.f ? r / s.y : 0.f, s.z > 0.f ? r / s.z : 0.f)};
}

bool SphereCollider::BuildShape(detail::ShapeBuild& out, const Vector3& scale, bool) const
{
    // The floor keeps a zero radius or scale from producing a sphere of no size or volume.
    const float r = std::max(std::abs(m_Radius) * MaxAxis(scale), 0.001f);
    out.shape = std::make_unique<btSphereShape>(r);
    out.offset.setIdentity();
    out.offset.setOrigin(detail::ToBt(m_Center * scale));
    out.volume = 4.f / 3.f * Math::Pi * r * r * r;
    return true;
}

} // namespace vh::engine
