/*
 * Converts between world, viewport and screen space for a perspective view and picks the main
 * camera. Enabling a camera adds it to the engine's registry and disabling removes it, and Main
 * searches that registry. Projection and rays share the field of view and the screen's aspect, so
 * they match each other.
 */
#include "engine/render/Camera.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace vh::engine
{

void Camera::Configure(const Config& c)
{
    c.Read("m_FieldOfView", m_FieldOfView);
    c.Read("m_NearClipPlane", m_NearClipPlane);
    c.Read("m_FarClipPlane", m_FarClipPlane);
    c.Read("m_Depth", m_Depth);
    c.Read("m_CullingMask", m_CullingMask);
    if (m_FieldOfView <= 1.f || m_FieldOfView >= 179.f)
        c.Fail("m_FieldOfView", "must be between 1 and 179 degrees");
    if (m_NearClipPlane <= 0.f || m_FarClipPlane <= m_NearClipPlane)
        c.Fail("m_FarClipPlane", "needs 0 < m_NearClipPlane < m_FarClipPlane");
}

void Camera::OnEnable() { RenderRegistry::Add(GetScene().GetEngine(), this); }
void Camera::OnDisable() { RenderRegistry::Remove(GetScene().GetEngine(), this); }

// A tag outranks depth: a tagged camera at depth 0 beats an untagged one at depth 10. On a full
// tie the one listed first stays. Null when there is no engine, registry or enabled camera.
Camera* Camera::Main()
{
    Engine* engine = Engine::CurrentOrNull();
    RenderRegistry* registry = engine ? RenderRegistry::Find(*engine) : nullptr;
    if (!registry)
        return nullptr;
    Camera* best = nullptr;
    for (Camera* c : registry->cameras)
    {
        if (!c->IsActiveAndEnabled())
            continue;
        const bool tagged = c->GetGameObject().CompareTag("MainCamera");
        const bool bestTagged = best && best->GetGameObject().CompareTag("MainCamera");
        if (!best || (tagged && !bestTagged) || (tagged == bestTagged && c->m_Depth > best->m_Depth))
            best = c;
    }
    return best;
}

float Camera::Aspect() const { return Screen::Aspect(); }

Matrix4 Camera::ViewMatrix() const
{
    const Transform& t = GetTransform();
    // Scale never distorts the view.
    const Matrix4 world = Math::TRS(t.Position(), t.Rotation(), Vector3(1.f));
    return glm::inverse(world);
}

// An aspect of 0 or less is replaced by 1, since the projection divides by it.
Matrix4 Camera::ProjectionMatrix(float aspect) const
{
    // The world is left-handed (+Z forward), so is the view space; GL's clip space then needs no flip.
    return glm::perspectiveLH_NO(m_FieldOfView * Math::Deg2Rad, aspect > 0.f ? aspect : 1.f, m_NearClipPlane,
                                 m_FarClipPlane);
}

// z is the depth along the forward axis, not the straight distance, and is negative behind the
// camera. Check it before using x and y, which come out mirrored there.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const
{
    const Vector4 view = ViewMatrix() * Vector4(world, 1.f);
    const Vector4 clip = ProjectionMatrix() * view;
    // The point lies in the camera's own plane, where the division has no result.
    if (clip.w == 0.f)
        return {0.5f, 0.5f, view.z};
    return {(clip.x / clip.w) * 0.5f + 0.5f, (clip.y / clip.w) * 0.5f + 0.5f, view.z};
}

void Camera::ViewportPointToRay(const Vector2& viewport, Vector3& origin, Vector3& direction) const
{
    const float tanHalf = std::tan(m_FieldOfView * Math::Deg2Rad * 0.5f);
    // A point on the plane one unit ahead. With a 90 degree view, aspect 2 and viewport (1, 0.5)
    // it is (2, 0, 1); scaling by m_NearClipPlane puts it on the near plane.
    const Vector3 local((viewport.x * 2.f - 1.f) * tanHalf * Aspect(), (viewport.y * 2.f - 1.f) * tanHalf, 1.f);
    const Transform& t = GetTransform();
    direction = Math::Normalized(t.Rotation() * local);
    origin = t.Position() + t.Rotation() * (local * m_NearClipPlane);
}

void Camera::ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const
{
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // Flips y, as screen points count down from the top: (200, 150) on 800 by 600 becomes (0.25,
    // 0.75).
    ViewportPointToRay({screen.x / w, 1.f - screen.y / h}, origin, direction);
}

} // namespace vh::engine
