/*
 * Keeps what one object is drawn with: a mesh, an optional far mesh, a material and a cached
 * world-space box. Configure checks the names it reads and Awake fetches the mesh. The renderer is
 * registered from OnEnable to OnDisable, and SetVisible passes changes of visibility on to the
 * object's components.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderRegistry.h"

#include <cmath>

namespace vh::engine
{

void MeshRenderer::Configure(const Config& c)
{
    c.Read("m_Mesh", m_Mesh);
    c.Read("m_Color", m_Color);
    c.Read("m_CastShadows", m_CastShadows);
    c.Read("m_CullDistance", m_CullDistance);
    c.Read("m_LodDistance", m_LodDistance);
    if (c.Read("m_Material", m_Material) && !ParseMaterialKind(m_Material, m_Kind))
        c.Fail("m_Material", "expected \"Lit\", \"Water\", \"Unlit\" or \"Blended\", not \"" + m_Material + "\"");
    if (!MeshLibrary::Exists(m_Mesh))
        c.Fail("m_Mesh", "no mesh named \"" + m_Mesh + "\"");
}

void MeshRenderer::Awake()
{
    // A mesh set before Awake is kept; the configured name is looked up only when there is none.
    if (!m_MeshData && !SetMesh(m_Mesh))
        Log::Error("MeshRenderer on '" + GetGameObject().Path() + "': no mesh named \"" + m_Mesh + "\"");
}

void MeshRenderer::OnEnable() { RenderRegistry::Add(GetScene().GetEngine(), this); }

void MeshRenderer::OnDisable()
{
    RenderRegistry::Remove(GetScene().GetEngine(), this);
    // Cleared directly rather than through SetVisible, so disabling sends no OnBecameInvisible.
    m_Visible = false;
}

bool MeshRenderer::SetMesh(const std::string& name)
{
    auto mesh = MeshLibrary::Get(name);
    if (!mesh)
        return false;
    m_Mesh = name;
    m_MeshData = std::move(mesh);
    m_FarMesh = MeshLibrary::FarVersion(name);
    return true;
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh)
{
    m_MeshData = std::move(mesh);
    // The old far mesh belongs to the previous shape and would otherwise still be drawn beyond
    // m_LodDistance.
    m_FarMesh.reset();
}

const std::shared_ptr<const Mesh>& MeshRenderer::MeshAt(float distance) const
{
    return m_FarMesh && m_LodDistance > 0.f && distance > m_LodDistance ? m_FarMesh : m_MeshData;
}

const Bounds& MeshRenderer::WorldBounds()
{
    const Transform& t = GetTransform();
    const Mesh* mesh = m_MeshData.get();
    // The cached box holds until the transform's version, the mesh pointer or the mesh's own
    // version differs.
    if (m_BoundsVersion == t.Version() && m_BoundsMesh == mesh && (!mesh || m_BoundsMeshVersion == mesh->Version()))
        return m_WorldBounds;
    m_BoundsVersion = t.Version();
    m_BoundsMesh = mesh;
    m_BoundsMeshVersion = mesh ? mesh->Version() : 0;
    const Matrix4& m = t.LocalToWorldMatrix();
    const Bounds local = mesh ? mesh->GetBounds() : Bounds{};
    // The box's centre moves with the matrix; its half-size grows by the absolute values of the axes.
    const Vector3 centre = Vector3(m * Vector4(local.center, 1.f));
    Vector3 extents(0.f);
    // A half-size of (2, 1, 1) turned 45 degrees about y gives 2 * 0.707 + 1 * 0.707 = 2.12 along
    // x, so the box still encloses the turned one.
    for (int axis = 0; axis < 3; ++axis)
        extents += glm::abs(Vector3(m[axis])) * local.extents[axis];
    m_WorldBounds = {centre, extents};
    return m_WorldBounds;
}

void MeshRenderer::SetVisible(bool visible)
{
    if (visible == m_Visible)
        return;
    // Stored before the handlers run, so IsVisible already gives the new state inside them.
    m_Visible = visible;
    // The list may change while we call out (a handler may add a component): walk it by index.
    GameObject& go = GetGameObject();
    for (std::size_t i = 0; i < go.Components().size(); ++i)
    {
        Component* c = go.Components()[i].get();
        if (!c->IsActiveAndEnabled())
            continue;
        if (visible)
            c->OnBecameVisible();
        else
            c->OnBecameInvisible();
    }
}

} // namespace vh::engine
