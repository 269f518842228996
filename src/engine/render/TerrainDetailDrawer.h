#pragma once

#include "engine/math/Math.h"
#include "engine/render/FrameData.h"

#include <map>
#include <memory>
#include <vector>

namespace vh::engine
{

class TerrainMaps;

// Grass and other detail plants near the camera. The plants of a patch of detail cells are placed once
// (the same places every time: they hang on a hash of the cell, not on a random sequence) and dropped again
// when the camera has moved far away.
class TerrainDetailDrawer
{
public:
    static constexpr int kPatchCells = 16;

    std::size_t Collect(const TerrainMaps& data, const Vector3& origin, const ViewData& view, float distance,
                        BatchCollector& out);

private:
    struct Patch
    {
        Bounds bounds;
        // One list per detail prototype.
        std::vector<std::vector<InstanceData>> instances;
        std::vector<std::vector<Vector3>> positions;
    };
    Patch Build(const TerrainMaps& data, const Vector3& origin, int px, int pz) const;

    std::map<int, Patch> m_Patches;
    std::vector<std::shared_ptr<const Mesh>> m_Meshes;
    std::uint32_t m_Version = 0;
    Vector3 m_Origin{0.f};
};

} // namespace vh::engine
