/*
 * Runs the building loop on the scene's parts. Each refresh either poses the part in hand and
 * tints it by whether it may stand there, or, with nothing in hand, finds the placed part under
 * the view. The pose comes from a matching socket first, then from the ground along the view ray.
 * Placing, removing and editing work out pose or target afresh before they act, then leave the
 * bookkeeping to BuildManager. While a placed part is being edited, m_Preview and m_Editing refer
 * to that same part, so code that drops a preview has to tell it from a throwaway ghost.
 */
#include "platform/buildkit/Builder.h"

#include "engine/core/Config.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "platform/buildkit/BuildManager.h"
#include "platform/buildkit/BuildPart.h"
#include "platform/buildkit/PartSocket.h"

#include <cmath>
#include <sstream>

namespace vh::platform
{
namespace
{
// Splits at commas without trimming, so a space after a comma counts as part of the name. Unknown
// names add nothing to the mask.
std::uint32_t MaskOf(const std::string& names)
{
    std::uint32_t mask = 0;
    std::stringstream in(names);
    std::string name;
    while (std::getline(in, name, ','))
        if (const int layer = engine::Layers::NameToLayer(name); layer >= 0)
            mask |= engine::Layers::Bit(layer);
    return mask;
}
} // namespace

void Builder::Configure(const engine::Config& c)
{
    c.Read("m_Range", m_Range);
    c.Read("m_GroundLayers", m_GroundLayers);
    c.Read("m_RunsItsOwnUpdate", m_RunsItsOwnUpdate);
    c.ReadRef("m_Eye", m_Eye);
    // Written as a negated comparison so that NaN is refused too.
    if (!(m_Range > 0.f))
        c.Fail("m_Range", "must be more than 0");
    // Splits the list as MaskOf does and reports unknown names here, because MaskOf skips them
    // silently.
    std::stringstream in(m_GroundLayers);
    std::string name;
    while (std::getline(in, name, ','))
        if (engine::Layers::NameToLayer(name) < 0)
            c.Fail("m_GroundLayers", "no layer \"" + name + "\"");
}

// The ghost is an object of its own in the scene and would outlive the builder. A part being
// edited is left standing.
void Builder::OnDestroy() { ClearPreview(); }

Builder* Builder::Instance(engine::Scene& scene) { return scene.Singleton<Builder>(); }

BuildManager* Builder::Manager() const { return BuildManager::Instance(GetScene()); }

const engine::Transform& Builder::Eye() const
{
    const engine::GameObject* eye = m_Eye.Get();
    return eye ? eye->GetTransform() : GetTransform();
}

void Builder::Update()
{
    if (m_RunsItsOwnUpdate)
        Refresh();
}

// Leaving Edition through here cancels the move. PlacePrefab sets m_Mode itself for that reason: a
// finished move must not be rolled back.
void Builder::ChangeMode(BuildMode mode)
{
    if (m_Mode == BuildMode::Edition && mode != BuildMode::Edition)
        if (BuildPart* editing = m_Editing.Get())
        {
            // Left without putting it down: back where it was.
            editing->GetTransform().SetPositionAndRotation(m_EditPosition, m_EditRotation);
            editing->ChangeState(PartState::Placed);
            // Both refs are emptied together. With only m_Editing gone, ClearPreview below would
            // take the real part for a ghost and destroy it.
            m_Editing = {};
            m_Preview = {};
        }
    m_Mode = mode;
    // Edition chosen here has no part in hand yet, so Refresh keeps looking for a target until
    // EditPrefab takes one.
    if (mode != BuildMode::Placement)
        ClearPreview();
    m_Target = {};
}

int Builder::SelectPrefab(const std::string& name)
{
    BuildManager* manager = Manager();
    const int index = manager ? manager->IndexOf(name) : -1;
    // An unknown name drops the current selection, whereas the index overload returns false and
    // leaves it as it was.
    if (index < 0)
    {
        m_SelectedIndex = -1;
        m_SelectedTemplate.clear();
        ClearPreview();
        return -1;
    }
    SelectPrefab(index);
    return index;
}

bool Builder::SelectPrefab(int index)
{
    BuildManager* manager = Manager();
    const std::string* name = manager ? manager->TemplateAt(index) : nullptr;
    if (!name)
        return false;
    // Choosing the same template again keeps its ghost. For another one, EnsurePreview builds a
    // new ghost later; the steps turned so far carry over to it.
    if (m_SelectedTemplate != *name)
        ClearPreview();
    m_SelectedIndex = index;
    m_SelectedTemplate = *name;
    return true;
}

// Only adds up steps; UpdatePreview turns them into an angle. With a rotation step of 45, calls
// with 1 and 2 give 135 degrees.
void Builder::RotatePreview(float steps) { m_Steps += steps; }

void Builder::ClearPreview()
{
    // A part being edited is its own preview and must survive this.
    if (BuildPart* ghost = m_Preview.Get(); ghost && ghost != m_Editing.Get())
        GetScene().GetEngine().Destroy(&ghost->GetGameObject());
    if (!m_Editing)
        m_Preview = {};
    m_Socket = {};
    m_Allowed = false;
}

void Builder::EnsurePreview()
{
    if (m_Preview || m_SelectedTemplate.empty())
        return;
    engine::GameObject* object = engine::ContentLoader::Instantiate(GetScene(), m_SelectedTemplate);
    if (!object)
        return;
    BuildPart* ghost = object->GetComponent<BuildPart>();
    if (!ghost)
    {
        engine::Log::Error("Builder: the template '" + m_SelectedTemplate + "' has no BuildPart");
        GetScene().GetEngine().Destroy(object);
        // Dropping the selection stops the next refresh from instantiating the same template and
        // logging the error again.
        m_SelectedTemplate.clear();
        m_SelectedIndex = -1;
        return;
    }
    object->SetName(m_SelectedTemplate + " (Preview)");
    // CheckAllowed leaves this layer out of its overlap test.
    if (const int layer = engine::Layers::NameToLayer("Preview"); layer >= 0)
        object->SetLayer(layer);
    // Nothing of the ghost's own may act: it is only a picture of the part.
    for (const auto& c : object->Components())
        if (c.get() != ghost && !dynamic_cast<engine::Collider*>(c.get()))
            c->SetEnabled(false);
    ghost->ChangeState(PartState::Preview);
    m_Preview = engine::Ref<BuildPart>(ghost);
}

// In Edition the preview is already the edited part, so EnsurePreview has nothing to create.
void Builder::Refresh()
{
    if (m_Mode == BuildMode::Placement || (m_Mode == BuildMode::Edition && m_Editing))
    {
        EnsurePreview();
        UpdatePreview();
    }
    else
        UpdateTarget();
}

void Builder::UpdatePreview()
{
    BuildPart* ghost = m_Preview.Get();
    BuildManager* manager = Manager();
    if (!ghost || !manager)
        return;
    // Resolved at first need and then kept, so a later change to m_GroundLayers has no effect.
    if (m_GroundMask == 0)
        m_GroundMask = MaskOf(m_GroundLayers);
    const engine::Transform& eye = Eye();
    const engine::Vector3 origin = eye.Position();
    const engine::Vector3 forward = eye.Forward();
    // The axis must not be zero, since it is normalized here.
    const engine::Quaternion turn =
        glm::angleAxis(glm::radians(ghost->m_RotationStep * m_Steps), glm::normalize(ghost->m_RotationAxis));

    PartSocket* socket = manager->FindSocket(ghost->m_Name, origin, forward, m_Range, kSnapCone, m_Editing.Get());
    m_Socket = engine::Ref<PartSocket>(socket);
    float distance = 0.f;
    if (socket)
    {
        // The turn is multiplied on the right, so it goes about the socket's own axes.
        ghost->GetTransform().SetPositionAndRotation(socket->GetTransform().Position(),
                                                     socket->GetTransform().Rotation() * turn);
        distance = glm::length(socket->GetTransform().Position() - origin);
    }
    else
    {
        // The ghost faces along the view flattened to the horizontal. A view straight up or down
        // has no such direction, so the default forward is used. Looking along +z gives 0 degrees,
        // along +x 90.
        const engine::Vector3 flat = glm::length(engine::Vector3(forward.x, 0.f, forward.z)) > 1e-4f
                                         ? glm::normalize(engine::Vector3(forward.x, 0.f, forward.z))
                                         : engine::Math::Forward();
        const engine::Quaternion facing = glm::angleAxis(std::atan2(flat.x, flat.z), engine::Math::Up());
        engine::RaycastHit hit;
        engine::Vector3 point;
        if (engine::Physics::Raycast(origin, forward, hit, m_Range, m_GroundMask,
                                     engine::QueryTriggerInteraction::Ignore))
        {
            point = hit.point;
            distance = hit.distance;
        }
        else
        {
            // Nothing within reach: straight below the end of the view ray, denied as out of range.
            point = origin + forward * m_Range;
            // Starting 2 above the end point still finds ground slightly higher than it. If this
            // ray misses as well, the ghost hangs at the end of the view ray.
            if (engine::Physics::Raycast(point + engine::Math::Up() * 2.f, engine::Math::Down(), hit, 50.f,
                                         m_GroundMask, engine::QueryTriggerInteraction::Ignore))
                point = hit.point;
            // One more than the range, so CheckAllowed's first test denies it: 9 against a range
            // of 8.
            distance = m_Range + 1.f;
        }
        ghost->GetTransform().SetPositionAndRotation(point, facing * turn);
    }
    // m_Socket has to be set by now, because CheckAllowed reads the socket's owner from it.
    m_Allowed = CheckAllowed(*ghost, *manager, socket != nullptr, distance);
    ghost->Tint(m_Allowed ? manager->m_AllowedColor : manager->m_DeniedColor);
}

bool Builder::CheckAllowed(BuildPart& ghost, const BuildManager& manager, bool snapped, float distance) const
{
    if (distance > m_Range)
        return false;
    const engine::Vector3 centre = ghost.WorldBoundsCenter();
    if (!manager.PlacementAllowedAt(centre))
        return false;
    // A snapped part is held by its socket and needs no ground under it.
    if (manager.m_Support == SupportType::Terrain && !snapped && !manager.IsGrounded(ghost))
        return false;
    const BuildPart* socketOwner = m_Socket ? m_Socket->Owner() : nullptr;
    // Inverted below: the box is tested against every layer except these two.
    const std::uint32_t terrain = engine::Layers::GetMask({"Terrain", "Preview"});
    // A hair smaller than the box, so parts that only touch (a wall on its floor) do not count.
    const engine::Vector3 half = glm::max(ghost.WorldHalfExtents() - engine::Vector3(0.05f), engine::Vector3(0.01f));
    for (engine::Collider* c : engine::Physics::OverlapBox(centre, half, ghost.GetTransform().Rotation(), ~terrain,
                                                           engine::QueryTriggerInteraction::Ignore))
    {
        // A collider that belongs to no part blocks as well. Overlap with the part that carries
        // the socket is expected when snapping.
        const BuildPart* owner = c->GetGameObject().GetComponentInParent<BuildPart>();
        if (owner && (owner == &ghost || owner == socketOwner || owner == m_Editing.Get()))
            continue;
        return false;
    }
    return true;
}

void Builder::UpdateTarget()
{
    m_Target = {};
    // With the target left empty, DestroyPrefab and EditPrefab do nothing in Placement.
    if (m_Mode == BuildMode::Placement)
        return;
    if (m_GroundMask == 0)
        m_GroundMask = MaskOf(m_GroundLayers);
    engine::RaycastHit hit;
    // The ground layers are included so that ground in front of a part blocks the aim.
    const std::uint32_t mask = m_GroundMask | engine::Layers::GetMask({"Building", "Interaction"});
    if (!engine::Physics::Raycast(Eye().Position(), Eye().Forward(), hit, m_Range, mask,
                                  engine::QueryTriggerInteraction::Ignore))
        return;
    if (engine::Collider* c = hit.collider)
        if (BuildPart* part = c->GetGameObject().GetComponentInParent<BuildPart>();
            part && part->State() == PartState::Placed)
            m_Target = engine::Ref<BuildPart>(part);
}

BuildPart* Builder::PlacePrefab()
{
    BuildManager* manager = Manager();
    // Lets a part be placed even if no refresh has built the ghost yet.
    if (m_Mode == BuildMode::Placement)
        EnsurePreview();
    BuildPart* ghost = m_Preview.Get();
    if (!manager || !ghost)
        return nullptr;
    // Judges the view as it is now, not as it was at the last refresh.
    UpdatePreview();
    if (!m_Allowed)
        return nullptr;
    if (BuildPart* editing = m_Editing.Get())
    {
        // The edited part already stands at the previewed pose, so only its state and socket need
        // settling.
        editing->ChangeState(PartState::Placed);
        manager->Moved(*editing, m_Socket.Get());
        m_Editing = {};
        m_Preview = {};
        m_Mode = BuildMode::None;
        return editing;
    }
    // The manager gets the template and the pose, not the ghost. Ghost and mode stay, so the next
    // part can be placed straight away.
    const engine::Transform& t = ghost->GetTransform();
    return manager->Place(m_SelectedTemplate, t.Position(), t.Rotation(), t.LocalScale(), m_Socket.Get());
}

bool Builder::DestroyPrefab()
{
    UpdateTarget();
    BuildManager* manager = Manager();
    BuildPart* target = m_Target.Get();
    if (!manager || !target)
        return false;
    m_Target = {};
    manager->Remove(*target);
    return true;
}

bool Builder::EditPrefab()
{
    UpdateTarget();
    BuildPart* target = m_Target.Get();
    if (!target || m_Editing)
        return false;
    // The pose is saved before the part starts to follow the view, so that ChangeMode can put it
    // back.
    m_Editing = engine::Ref<BuildPart>(target);
    m_EditPosition = target->GetTransform().Position();
    m_EditRotation = target->GetTransform().Rotation();
    m_Mode = BuildMode::Edition;
    // Turns left over from earlier placing must not be applied to this part.
    m_Steps = 0.f;
    target->ChangeState(PartState::Edit);
    m_Preview = engine::Ref<BuildPart>(target);
    m_Target = {};
    return true;
}

} // namespace vh::platform
