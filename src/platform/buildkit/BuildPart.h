#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

#include <string>
#include <vector>

namespace vh::engine
{
class MeshRenderer;
class Collider;
} // namespace vh::engine

namespace vh::platform
{

class PartSocket;
class BuildManager;

// Numbered as saved in the kit's storage.
enum class PartState
{
    Queue = 0,
    Preview = 1,
    Remove = 2,
    Edit = 3,
    Placed = 4,
};

// A part the kit places. Its appearances are children named in m_Appearances (one shown at a time); its
// colliders are off while it is a ghost (preview or edition) and its renderers then draw translucent in the
// tint the builder gives.
class BuildPart : public engine::Component
{
public:
    std::string m_Name;
    std::vector<std::string> m_Appearances;
    int m_AppearanceIndex = 0;
    engine::Vector3 m_RotationAxis{0.f, 1.f, 0.f};
    float m_RotationStep = 90.f;
    // Local box of the part, for the overlap check of the placement.
    engine::Vector3 m_BoundsCenter{0.f, 0.5f, 0.f};
    engine::Vector3 m_BoundsSize{1.f, 1.f, 1.f};
    // Falls as a body when it loses its support, even when the manager does not use physics.
    bool m_UseConditionalPhysics = false;
    // Kept drawn when out of sight: effects that read its presence (add-on areas) count on it.
    bool m_AvoidingInvisibility = false;

    BuildPart() = default;
    BuildPart(const BuildPart& other);

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void OnDestroy() override;

    PartState State() const { return m_State; }
    // Colliders, triggers and materials follow the state; raises the changed-state event when managed.
    void ChangeState(PartState state);
    // Shows the appearance at `index` (out of range: false, logged) and raises the changed-appearance event.
    bool ChangeAppearance(int index);
    // The name of the appearance object at `index`, empty when there is none.
    std::string AppearanceName(int index) const;
    void Tint(const engine::Color& color);

    std::vector<PartSocket*> Sockets() const;
    // The world box of m_BoundsCenter/m_BoundsSize, as centre, half extents and rotation.
    engine::Vector3 WorldBoundsCenter() const;
    engine::Vector3 WorldHalfExtents() const;

    // Support, kept by the manager.
    bool Grounded = false;
    std::vector<engine::Ref<BuildPart>> Links;
    bool Stable = true;
    // The socket the part was snapped to when placed.
    engine::Ref<PartSocket> PlacedOn;

private:
    struct RendererMaterial
    {
        engine::Ref<engine::MeshRenderer> renderer;
        engine::MaterialKind kind;
        engine::Color color;
    };
    void CollectRenderers();
    void ApplyAppearance();

    PartState m_State = PartState::Placed;
    std::vector<RendererMaterial> m_Renderers;
    std::vector<engine::Ref<engine::Collider>> m_Colliders;
    bool m_Collected = false;
};

} // namespace vh::platform
