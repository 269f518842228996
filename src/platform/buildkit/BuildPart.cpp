/*
 * Switches a placeable part between solid and ghost looks, shows one of its appearances, and
 * undoes its socket links when it is destroyed. State changes and tints work from one list of
 * renderers and colliders, gathered on first use with the original materials and colours, so
 * leaving a ghost state can restore them. State and appearance changes are announced through the
 * scene's BuildManager, and skipped silently when the scene has none.
 */
#include "platform/buildkit/BuildPart.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "platform/buildkit/BuildManager.h"
#include "platform/buildkit/PartSocket.h"

#include <cmath>

namespace vh::platform
{

// Copies the configured fields only. State, support, PlacedOn and the gathered renderers start at
// their defaults, so a copy gathers its own children instead of driving those of its source.
BuildPart::BuildPart(const BuildPart& other)
    : engine::Component(other), m_Name(other.m_Name), m_Appearances(other.m_Appearances),
      m_AppearanceIndex(other.m_AppearanceIndex), m_RotationAxis(other.m_RotationAxis),
      m_RotationStep(other.m_RotationStep), m_BoundsCenter(other.m_BoundsCenter), m_BoundsSize(other.m_BoundsSize),
      m_UseConditionalPhysics(other.m_UseConditionalPhysics), m_AvoidingInvisibility(other.m_AvoidingInvisibility)
{
}

void BuildPart::Configure(const engine::Config& c)
{
    c.ReadRequired("m_Name", m_Name);
    c.Read("m_Appearances", m_Appearances);
    c.Read("m_AppearanceIndex", m_AppearanceIndex);
    c.Read("m_RotationAxis", m_RotationAxis);
    c.Read("m_RotationStep", m_RotationStep);
    c.Read("m_BoundsCenter", m_BoundsCenter);
    c.Read("m_BoundsSize", m_BoundsSize);
    c.Read("m_UseConditionalPhysics", m_UseConditionalPhysics);
    c.Read("m_AvoidingInvisibility", m_AvoidingInvisibility);
    if (m_Name.empty())
        c.Fail("m_Name", "must not be empty");
    // Without appearances any index passes, since ApplyAppearance then has nothing to loop over.
    if (!m_Appearances.empty() && (m_AppearanceIndex < 0 || m_AppearanceIndex >= int(m_Appearances.size())))
        c.Fail("m_AppearanceIndex", "must name one of m_Appearances");
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(m_RotationStep > 0.f && m_RotationStep <= 360.f))
        c.Fail("m_RotationStep", "must be more than 0 and at most 360");
    if (!(m_BoundsSize.x > 0.f && m_BoundsSize.y > 0.f && m_BoundsSize.z > 0.f))
        c.Fail("m_BoundsSize", "must be more than 0 on every axis");
}

void BuildPart::Awake() { ApplyAppearance(); }

void BuildPart::OnDestroy()
{
    // Parts snapped to this one's sockets must forget the socket they were placed on.
    for (PartSocket* socket : Sockets())
        if (BuildPart* occupant = socket->Occupant.Get())
            occupant->PlacedOn = {};
    // The socket is freed only if it still names this part; another occupant must keep its place.
    if (PartSocket* on = PlacedOn.Get(); on && on->Occupant.Get() == this)
        on->Occupant = {};
}

void BuildPart::CollectRenderers()
{
    if (m_Collected)
        return;
    // Gathering happens once, before the first state change or tint. A second pass would record
    // the ghost material and tint as the originals.
    m_Collected = true;
    for (engine::MeshRenderer* r : GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        m_Renderers.push_back({engine::Ref<engine::MeshRenderer>(r), r->Material(), r->m_Color});
    for (engine::Collider* c : GetGameObject().GetComponentsInChildren<engine::Collider>(true))
        m_Colliders.emplace_back(c);
}

void BuildPart::ChangeState(PartState state)
{
    CollectRenderers();
    m_State = state;
    const bool ghost = state == PartState::Preview || state == PartState::Edit;
    for (const auto& c : m_Colliders)
        if (engine::Collider* collider = c.Get())
            collider->SetEnabled(!ghost);
    for (const RendererMaterial& r : m_Renderers)
        if (engine::MeshRenderer* renderer = r.renderer.Get())
        {
            renderer->SetMaterial(ghost ? engine::MaterialKind::Blended : r.kind);
            // The original colour returns on every state change, ghost states included, so a Tint
            // has to come after ChangeState to be seen.
            renderer->SetColor(r.color);
            renderer->m_CastShadows = !ghost;
        }
    if (BuildManager* manager = BuildManager::Instance(GetScene()))
        manager->Events().RaiseChangedState(*this, state);
}

void BuildPart::Tint(const engine::Color& color)
{
    CollectRenderers();
    for (const RendererMaterial& r : m_Renderers)
        if (engine::MeshRenderer* renderer = r.renderer.Get())
            renderer->SetColor(color);
}

bool BuildPart::ChangeAppearance(int index)
{
    // With two appearances, 0 and 1 pass; 2 or -1 is logged and changes nothing, and no event is
    // raised.
    if (index < 0 || index >= int(m_Appearances.size()))
    {
        engine::Log::Warning("BuildPart '" + m_Name + "': no appearance " + engine::NumberText::Whole(index));
        return false;
    }
    m_AppearanceIndex = index;
    ApplyAppearance();
    if (BuildManager* manager = BuildManager::Instance(GetScene()))
        manager->Events().RaiseChangedAppearance(*this, index);
    return true;
}

std::string BuildPart::AppearanceName(int index) const
{
    return index >= 0 && index < int(m_Appearances.size()) ? m_Appearances[std::size_t(index)] : std::string();
}

void BuildPart::ApplyAppearance()
{
    // Each named child is set on or off, so the previous one is hidden in the same pass. Names
    // without a child are skipped.
    for (std::size_t i = 0; i < m_Appearances.size(); ++i)
        if (engine::Transform* child = GetTransform().Find(m_Appearances[i]))
            child->GetGameObject().SetActive(int(i) == m_AppearanceIndex);
}

std::vector<PartSocket*> BuildPart::Sockets() const
{
    return GetGameObject().GetComponentsInChildren<PartSocket>(true);
}

engine::Vector3 BuildPart::WorldBoundsCenter() const { return GetTransform().TransformPoint(m_BoundsCenter); }

engine::Vector3 BuildPart::WorldHalfExtents() const
{
    // A mirrored part has a negative scale, and half extents must not be negative: scale -2 on a
    // size of 3 gives 3.
    const engine::Vector3 scale = GetTransform().LossyScale();
    return engine::Vector3(std::fabs(scale.x) * m_BoundsSize.x, std::fabs(scale.y) * m_BoundsSize.y,
                           std::fabs(scale.z) * m_BoundsSize.z) *
           0.5f;
}

} // namespace vh::platform
