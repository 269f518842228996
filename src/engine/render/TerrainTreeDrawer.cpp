#include "engine/render/TerrainTreeDrawer.h"

#include "engine/render/MeshLibrary.h"
#include "engine/render/TerrainMaps.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{

namespace
{
float DistanceToBox(const Bounds& b, const Vector3& p)
{
    const Vector3 d = glm::max(glm::abs(p - b.center) - b.extents, Vector3(0.f));
    return glm::length(d);
}
} // namespace

void TerrainTreeDrawer::Rebuild(const TerrainMaps& data, const Vector3& origin)
{
    m_Version = data.TreesVersion();
    m_Origin = origin;
    const Vector3 size = data.Size();
    m_CellsX = std::max(1, static_cast<int>(std::ceil(size.x / kCellSize)));
    m_CellsZ = std::max(1, static_cast<int>(std::ceil(size.z / kCellSize)));
    m_Cells.assign(static_cast<std::size_t>(m_CellsX) * m_CellsZ, Cell{});
    m_Meshes.clear();
    m_FarMeshes.clear();
    for (const TreePrototype& p : data.TreePrototypes())
    {
        m_Meshes.push_back(MeshLibrary::Get(p.mesh));
        auto far = MeshLibrary::FarVersion(p.mesh);
        m_FarMeshes.push_back(far ? far : m_Meshes.back());
    }
    for (const TreeInstance& t : data.TreeInstances())
    {
        if (t.prototypeIndex < 0 || t.prototypeIndex >= static_cast<int>(m_Meshes.size()) ||
            !m_Meshes[t.prototypeIndex] || t.widthScale <= 0.f || t.heightScale <= 0.f)
            continue;
        const Vector3 p = origin + t.position * size;
        const int cx = std::clamp(static_cast<int>(t.position.x * m_CellsX), 0, m_CellsX - 1);
        const int cz = std::clamp(static_cast<int>(t.position.z * m_CellsZ), 0, m_CellsZ - 1);
        Cell& cell = m_Cells[static_cast<std::size_t>(cz) * m_CellsX + cx];
        const Vector3 scale(t.widthScale, t.heightScale, t.widthScale);
        const Matrix4 model = Math::TRS(p, Math::AngleAxis(t.rotation * Math::Rad2Deg, Math::Up()), scale);
        const Bounds& mb = m_Meshes[t.prototypeIndex]->GetBounds();
        const Bounds tb{p + mb.center * scale, mb.extents * glm::max(scale.x, scale.y)};
        if (cell.empty)
            cell.bounds = tb;
        else
        {
            cell.bounds.Encapsulate(tb.Min());
            cell.bounds.Encapsulate(tb.Max());
        }
        cell.empty = false;
        cell.prototype.push_back(t.prototypeIndex);
        cell.positions.push_back(p);
        cell.treeBounds.push_back(tb);
        cell.instances.push_back({model, t.color});
    }
}

std::size_t TerrainTreeDrawer::Collect(const TerrainMaps& data, const Vector3& origin, const ViewData& view,
                                       float distance, float lodDistance, bool castShadows, BatchCollector& out)
{
    if (m_Version != data.TreesVersion() || m_Origin != origin)
        Rebuild(data, origin);
    std::size_t added = 0;
    const float d2 = distance * distance, lod2 = lodDistance * lodDistance;
    std::vector<std::vector<InstanceData>*> lists(m_Meshes.size(), nullptr), farLists(m_Meshes.size(), nullptr);
    for (const Cell& cell : m_Cells)
    {
        if (cell.empty || DistanceToBox(cell.bounds, view.position) > distance || !view.frustum.Intersects(cell.bounds))
            continue;
        for (std::size_t i = 0; i < cell.instances.size(); ++i)
        {
            const Vector3 d = cell.positions[i] - view.position;
            // A cell at the edge of the view holds many trees outside it: each would cost its triangles.
            if (glm::dot(d, d) > d2 || !view.frustum.Intersects(cell.treeBounds[i]))
                continue;
            const int proto = cell.prototype[i];
            const bool far = glm::dot(d, d) > lod2;
            auto& list = far ? farLists[proto] : lists[proto];
            if (!list)
                list = &out.Batch(far ? m_FarMeshes[proto] : m_Meshes[proto], MaterialKind::Lit, castShadows, 0,
                                  far ? lodDistance : 0.f);
            list->push_back(cell.instances[i]);
            ++added;
        }
    }
    return added;
}

} // namespace vh::engine
