/*
 * Ties a marker's life to the mini-map system: enabling the component enters it in the system's
 * list and disabling it takes it out. Removal is final, and a flag keeps a removed marker from
 * being entered again. Hiding or scaling to 0 leaves it in the list and only changes what OnMap
 * answers.
 */
#include "platform/minimap/MinimapMarker.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "platform/minimap/MinimapSystem.h"

namespace vh::platform
{

void MinimapMarker::Configure(const engine::Config& c)
{
    c.Read("m_Kind", m_Kind);
    std::string icon;
    if (c.Read("m_Icon", icon) && !MinimapIcons::Parse(icon, m_Icon))
        c.Fail("m_Icon", "no marker icon \"" + icon + "\" (one of " + MinimapIcons::Names() + ")");
    c.Read("m_Color", m_Color);
    c.Read("m_Size", m_Size);
    c.Read("m_KeepOnRim", m_KeepOnRim);
    c.Read("m_Shown", m_Shown);
    float scale = m_Scale;
    // Goes through SetScale so that an authored negative scale becomes 0.
    if (c.Read("m_Scale", scale))
        SetScale(scale);
    if (m_Size <= 0.f)
        c.Fail("m_Size", "must be more than 0");
}

void MinimapMarker::OnEnable()
{
    if (MinimapSystem* system = MinimapSystem::Of(GetScene().GetEngine()); system && !m_Membership.removed)
        system->Add(*this);
}

void MinimapMarker::OnDisable()
{
    if (MinimapSystem* system = MinimapSystem::Of(GetScene().GetEngine()))
        system->Remove(*this);
}

// Written so that NaN also ends up as 0, since it fails the comparison.
void MinimapMarker::SetScale(float scale) { m_Scale = scale > 0.f ? scale : 0.f; }

void MinimapMarker::Remove()
{
    if (m_Membership.removed)
        return;
    // Set before anything else, so a repeated call returns early and OnEnable can't list the
    // marker again.
    m_Membership.removed = true;
    if (MinimapSystem* system = MinimapSystem::Of(GetScene().GetEngine()))
        system->Remove(*this);
    GetScene().GetEngine().Destroy(this);
}

std::string MinimapMarker::Kind() const { return m_Kind.empty() ? std::string(MinimapIcons::Name(m_Icon)) : m_Kind; }

engine::Vector3 MinimapMarker::WorldPosition() const { return GetTransform().Position(); }

} // namespace vh::platform
