/*
 * Keeps a terrain's trees in a grid of cells and hands those near the camera and in view to
 * instanced batches. Collect first brings the grid up to date: Patch replays logged single-tree
 * edits, and Rebuild starts over when the origin moved or the log does not explain the new
 * version. The vectors of a cell run in parallel, one entry per drawn tree, and m_Slots leads from
 * a tree's index to its entry. Add and Remove must therefore change the vectors and the slots
 * together.
 */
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
    // Per axis, how far the point lies outside the box, or 0 within it, so a camera inside a cell
    // is at distance 0. With extents of 32 about the origin, the point (40, 0, 0) gives (8, 0, 0)
    // and a distance of 8.
    const Vector3 d = glm::max(glm::abs(p - b.center) - b.extents, Vector3(0.f));
    return glm::length(d);
}
} // namespace

void TerrainTreeDrawer::Rebuild(const TerrainMaps& data, const Vector3& origin)
{
    m_Version = data.TreesVersion();
    m_Origin = origin;
    const Vector3 size = data.Size();
    // Rounded up, and at least one cell. A width of 1000 gives 1000 / 64 = 15.6, so 16 cells; Add
    // spreads these over the whole width, which makes them 62.5 wide rather than 64.
    m_CellsX = std::max(1, static_cast<int>(std::ceil(size.x / kCellSize)));
    m_CellsZ = std::max(1, static_cast<int>(std::ceil(size.z / kCellSize)));
    m_Cells.assign(static_cast<std::size_t>(m_CellsX) * m_CellsZ, Cell{});
    m_Meshes.clear();
    m_FarMeshes.clear();
    for (const TreePrototype& p : data.TreePrototypes())
    {
        m_Meshes.push_back(MeshLibrary::Get(p.mesh));
        // A prototype with no far mesh repeats its near one, so both lists stay indexed by
        // prototype and Collect needs no special case.
        auto far = MeshLibrary::FarVersion(p.mesh);
        m_FarMeshes.push_back(far ? far : m_Meshes.back());
    }
    // Trees that are not drawn get a slot too, so that slots match tree indices and Patch can
    // compare the counts.
    m_Slots.assign(data.TreeInstances().size(), Slot{});
    for (int i = 0; i < data.TreeInstanceCount(); ++i)
        Add(data, i);
}

void TerrainTreeDrawer::Add(const TerrainMaps& data, int index)
{
    const TreeInstance& t = data.TreeInstances()[static_cast<std::size_t>(index)];
    // A tree that cannot be drawn gets no entry and its slot stays at cell -1, which Remove takes
    // as nothing to do.
    if (t.prototypeIndex < 0 || t.prototypeIndex >= static_cast<int>(m_Meshes.size()) || !m_Meshes[t.prototypeIndex] ||
        t.widthScale <= 0.f || t.heightScale <= 0.f)
        return;
    const Vector3 size = data.Size();
    const Vector3 p = m_Origin + t.position * size;
    // A position of exactly 1 would fall one past the end (16 of 16 cells), so it is clamped into
    // the last cell.
    const int cx = std::clamp(static_cast<int>(t.position.x * m_CellsX), 0, m_CellsX - 1);
    const int cz = std::clamp(static_cast<int>(t.position.z * m_CellsZ), 0, m_CellsZ - 1);
    const int cellIndex = cz * m_CellsX + cx;
    Cell& cell = m_Cells[static_cast<std::size_t>(cellIndex)];
    const Vector3 scale(t.widthScale, t.heightScale, t.widthScale);
    const Matrix4 model = Math::TRS(p, Math::AngleAxis(t.rotation * Math::Rad2Deg, Math::Up()), scale);
    const Bounds& mb = m_Meshes[t.prototypeIndex]->GetBounds();
    const Bounds tb{p + mb.center * scale, mb.extents * glm::max(scale.x, scale.y)};
    Grow(cell, tb);
    // Must come before the push_backs: the size is still the index the new entry is about to take.
    m_Slots[static_cast<std::size_t>(index)] = {cellIndex, static_cast<int>(cell.instances.size())};
    cell.prototype.push_back(t.prototypeIndex);
    cell.positions.push_back(p);
    cell.instances.push_back({model, t.color});
    cell.source.push_back(index);
    cell.boxes.push_back(tb);
}

void TerrainTreeDrawer::Grow(Cell& cell, const Bounds& box)
{
    // The first box replaces the bounds instead of extending them, because Remove leaves the old
    // bounds in place and only marks the cell empty.
    if (cell.empty)
        cell.bounds = box;
    else
    {
        cell.bounds.Encapsulate(box.Min());
        cell.bounds.Encapsulate(box.Max());
    }
    cell.empty = false;
}

// The last entry of the cell takes the removed one's place, and the cell's box shrinks to what is left.
void TerrainTreeDrawer::Remove(int index)
{
    Slot& slot = m_Slots[static_cast<std::size_t>(index)];
    if (slot.cell < 0)
        return;
    Cell& cell = m_Cells[static_cast<std::size_t>(slot.cell)];
    const std::size_t entry = static_cast<std::size_t>(slot.entry), last = cell.instances.size() - 1;
    if (entry != last)
    {
        cell.prototype[entry] = cell.prototype[last];
        cell.positions[entry] = cell.positions[last];
        cell.instances[entry] = cell.instances[last];
        cell.source[entry] = cell.source[last];
        cell.boxes[entry] = cell.boxes[last];
        // source[entry] already names the tree that moved, and its slot must follow it. Removing
        // entry 1 of 4 moves entry 3 to place 1, so that tree's slot now says 1.
        m_Slots[static_cast<std::size_t>(cell.source[entry])].entry = slot.entry;
    }
    cell.prototype.pop_back();
    cell.positions.pop_back();
    cell.instances.pop_back();
    cell.source.pop_back();
    cell.boxes.pop_back();
    slot = Slot{};
    // A box cannot be shrunk by taking one tree out, so it is grown again from the remaining ones.
    // If none remain, the cell stays empty and Collect skips it.
    cell.empty = true;
    for (const Bounds& box : cell.boxes)
        Grow(cell, box);
}

bool TerrainTreeDrawer::Patch(const TerrainMaps& data)
{
    if (m_Version == data.TreesVersion())
        return true;
    // From version 5 to 8 the log must still hold edits 6, 7 and 8: the first newer one is 6 and
    // three are left. A dropped entry or another kind of change breaks this. Version 0 means
    // nothing has been built yet.
    const std::vector<TerrainMaps::TreeEdit>& edits = data.TreeEdits();
    auto first = std::find_if(edits.begin(), edits.end(),
                              [this](const TerrainMaps::TreeEdit& e) { return e.version > m_Version; });
    // Every version since the build must be one of these edits.
    if (m_Version == 0 || first == edits.end() || first->version != m_Version + 1 ||
        static_cast<std::uint32_t>(edits.end() - first) != data.TreesVersion() - m_Version ||
        m_Slots.size() != data.TreeInstances().size())
        return false;
    for (auto it = first; it != edits.end(); ++it)
    {
        // Remove needs the slot of the old place, so it goes first. Add reads the tree as it is
        // now, so an index logged twice just ends in the same state again.
        Remove(it->index);
        Add(data, it->index);
    }
    m_Version = data.TreesVersion();
    return true;
}

std::size_t TerrainTreeDrawer::Collect(const TerrainMaps& data, const Vector3& origin, const ViewData& view,
                                       float distance, float lodDistance, bool castShadows, BatchCollector& out)
{
    // The stored matrices and boxes include the origin, so a moved terrain cannot be patched.
    if (m_Origin != origin || !Patch(data))
        Rebuild(data, origin);
    std::size_t added = 0;
    const float d2 = distance * distance, lod2 = lodDistance * lodDistance;
    // One batch per prototype and mesh kind, asked for when its first visible tree turns up. The
    // pointers are held while further batches are requested, so those references must stay valid
    // throughout the loop.
    std::vector<std::vector<InstanceData>*> lists(m_Meshes.size(), nullptr), farLists(m_Meshes.size(), nullptr);
    for (const Cell& cell : m_Cells)
    {
        if (cell.empty || DistanceToBox(cell.bounds, view.position) > distance || !view.frustum.Intersects(cell.bounds))
            continue;
        for (std::size_t i = 0; i < cell.instances.size(); ++i)
        {
            const Vector3 d = cell.positions[i] - view.position;
            // A cell at the edge of the view holds many trees outside it: each would cost its triangles.
            if (glm::dot(d, d) > d2 || !view.frustum.Intersects(cell.boxes[i]))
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
