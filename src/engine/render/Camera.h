#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace vh::engine
{

// A perspective view from its object, looking along the object's forward (+Z) axis. The main camera (the
// enabled one tagged "MainCamera", else the enabled one of greatest depth) is the one drawn to the screen.
class Camera : public Component
{
public:
    // Vertical, in degrees.
    float m_FieldOfView = 60.f;
    float m_NearClipPlane = 0.3f;
    float m_FarClipPlane = 1000.f;
    float m_Depth = 0.f;
    // Layers drawn (bit n = layer n).
    int m_CullingMask = -1;

    void Configure(const Config& config) override;
    void OnEnable() override;
    void OnDisable() override;

    static Camera* Main();

    // Width over height of the screen.
    float Aspect() const;
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix(float aspect) const;
    Matrix4 ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }

    // Viewport points run from (0, 0) at the bottom left to (1, 1) at the top right; z is the distance
    // in front of the camera.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // The ray from the camera through a viewport point: `origin` on the near plane, `direction` normalised.
    void ViewportPointToRay(const Vector2& viewport, Vector3& origin, Vector3& direction) const;
    // Screen points are logical pixels from the top left, as the pointer reports them.
    void ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const;
};

} // namespace vh::engine
