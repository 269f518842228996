/*
 * Enters a sphere in the scene's BuildManager while the component is enabled, so
 * PlacementAllowedAt can test points against it.
 */
#include "platform/buildkit/BuildArea.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "platform/buildkit/BuildManager.h"

namespace vh::platform
{

void BuildArea::Configure(const engine::Config& c)
{
    c.Read("m_Radius", m_Radius);
    c.Read("m_AllowPlacement", m_AllowPlacement);
    // Put as a negation so that NaN is refused too.
    if (!(m_Radius > 0.f))
        c.Fail("m_Radius", "must be more than 0");
}

void BuildArea::OnEnable()
{
    if (BuildManager* manager = BuildManager::Instance(GetScene()))
        manager->AddArea(*this);
}

void BuildArea::OnDisable()
{
    if (BuildManager* manager = BuildManager::Instance(GetScene()))
        manager->RemoveArea(*this);
}

bool BuildArea::Contains(const engine::Vector3& point) const
{
    const engine::Vector3 d = point - GetTransform().Position();
    // Comparing squares saves the root; a point exactly on the surface is inside.
    return glm::dot(d, d) <= m_Radius * m_Radius;
}

} // namespace vh::platform
