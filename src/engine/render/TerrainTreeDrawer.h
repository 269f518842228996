#pragma once

#include "engine/math/Math.h"
#include "engine/render/FrameData.h"

#include <memory>
#include <vector>

namespace vh::engine
{

class TerrainMaps;

// The terrain's painted trees sorted into square cells, with their world matrices worked out once, so a
// frame only walks the cells near the camera.
class TerrainTreeDrawer
{
public:
    static constexpr float kCellSize = 64.f;

    // Trees within `distance`, those beyond `lodDistance` drawn with their prototype's far mesh when it has
    // one. Returns the number of trees added.
    std::size_t Collect(const TerrainMaps& data, const Vector3& origin, const ViewData& view, float distance,
                        float lodDistance, bool castShadows, BatchCollector& out);

private:
    struct Cell
    {
        Bounds bounds;
        bool empty = true;
        std::vector<int> prototype;
        std::vector<Vector3> positions;
        std::vector<InstanceData> instances;
        // The tree instance each entry draws, and its box.
        std::vector<int> source;
        std::vector<Bounds> boxes;
    };
    struct Slot
    {
        int cell = -1; // not drawn
        int entry = 0;
    };
    void Rebuild(const TerrainMaps& data, const Vector3& origin);
    // Applies the single-tree edits since the last build; false when they do not account for every change.
    bool Patch(const TerrainMaps& data);
    void Add(const TerrainMaps& data, int index);
    void Remove(int index);
    static void Grow(Cell& cell, const Bounds& box);

    std::vector<Cell> m_Cells;
    std::vector<Slot> m_Slots; // by tree instance
    int m_CellsX = 0, m_CellsZ = 0;
    std::vector<std::shared_ptr<const Mesh>> m_Meshes, m_FarMeshes;
    std::uint32_t m_Version = 0;
    Vector3 m_Origin{0.f};
};

} // namespace vh::engine
