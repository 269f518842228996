#include "engine/physics/BoxCollider.h"

#include "engine/core/Config.h"
#include "engine/physics/PhysicsState.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{

void BoxCollider::Configure(const Config& config)
{
    Collider::Configure(config);
    config.Read("m_Center", m_Center);
    config.Read("m_Size", m_Size);
}

void BoxCollider::SetCenter(const Vector3& center)
{
    m_Center = center;
    Refresh();
}

void BoxCollider::SetSize(const Vector3& size)
{
    m_Size = size;
    Refresh();
}

Bounds BoxCollider::LocalBounds() const { return Bounds{m_Center, glm::abs(m_Size) * 0.5f}; }

bool BoxCollider::BuildShape(detail::ShapeBuild& out, const Vector3& scale, bool) const
{
    // Flat boxes (a floor of size y = 0) still need a little thickness for the contact solver.
    const Vector3 half = glm::max(glm::abs(m_Size * scale) * 0.5f, Vector3(0.001f));
    auto box = std::make_unique<btBoxShape>(detail::ToBt(half));
    // Bullet keeps the margin inside the box; it may not exceed the box itself.
    box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
    out.shape = std::move(box);
    out.offset.setIdentity();
    out.offset.setOrigin(detail::ToBt(m_Center * scale));
    out.volume = 8.f * half.x * half.y * half.z;
    return true;
}

} // namespace vh::engine
