#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>

namespace vh::engine
{

// Draws one of the shared meshes at its object's transform, tinted by a colour. Renderers that use the same
// mesh and material are drawn together in one instanced call. The main camera's culling decides visibility
// every frame; changes are reported to every component of the object through OnBecameVisible/Invisible.
class MeshRenderer : public Component
{
public:
    std::string m_Mesh = "Box";
    Color m_Color = Color::White();
    // "Lit", "Water", "Unlit" or "Blended".
    std::string m_Material = "Lit";
    bool m_CastShadows = true;
    // Metres from the camera beyond which it is not drawn; 0 = the camera's far plane.
    float m_CullDistance = 0.f;
    // Metres beyond which the mesh's far version ("XFar" of "X") is drawn, if it has one; 0 = never.
    float m_LodDistance = 0.f;

    void Configure(const Config& config) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // False (and the mesh unchanged) when no mesh has that name.
    bool SetMesh(const std::string& name);
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    const std::shared_ptr<const Mesh>& GetMesh() const { return m_MeshData; }
    // The mesh drawn at `distance` metres.
    const std::shared_ptr<const Mesh>& MeshAt(float distance) const;
    void SetColor(const Color& color) { m_Color = color; }
    MaterialKind Material() const { return m_Kind; }
    void SetMaterial(MaterialKind kind) { m_Kind = kind; }

    // Seen by the main camera in the last rendered frame.
    bool IsVisible() const { return m_Visible; }
    // The mesh's box around the object in world space.
    const Bounds& WorldBounds();

    // Called by the render system's culling.
    void SetVisible(bool visible);

private:
    std::shared_ptr<const Mesh> m_MeshData;
    std::shared_ptr<const Mesh> m_FarMesh;
    MaterialKind m_Kind = MaterialKind::Lit;
    bool m_Visible = false;
    Bounds m_WorldBounds;
    std::uint32_t m_BoundsVersion = 0;
    std::uint32_t m_BoundsMeshVersion = 0;
    const Mesh* m_BoundsMesh = nullptr;
};

} // namespace vh::engine
