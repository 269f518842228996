#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/TerrainMaps.h"

#include <memory>
#include <vector>

namespace vh::engine
{

class BatchCollector;
struct ViewData;
class TerrainChunks;
class TerrainTreeDrawer;
class TerrainDetailDrawer;

// A heightmap terrain with texture (alpha) layers, detail layers (grass) and painted trees. Its object's
// position is the terrain's corner: it spans m_Size.x along +X and m_Size.z along +Z from there (rotation
// and scale of the object are ignored). The grids are in Maps(); generators fill them in Awake.
class Terrain : public Component
{
public:
    Vector3 m_Size{1000.f, 600.f, 1000.f};
    // Samples per side; (a power of two) + 1.
    int m_HeightmapResolution = 513;
    int m_AlphamapResolution = 512;
    int m_DetailResolution = 512;
    // [{"name": "Grass", "color": "#5C8A3A"}, ...]
    std::vector<TerrainLayer> m_Layers;
    // [{"mesh": "Tree0"}, ...]
    std::vector<TreePrototype> m_TreePrototypes;
    // [{"mesh": "GrassTuft", "color": ..., "minScale": 0.8, "maxScale": 1.3}, ...]
    std::vector<DetailPrototype> m_DetailPrototypes;
    // Whether trees and detail plants are drawn (quality settings switch it).
    bool m_DrawTreesAndFoliage = true;
    // Metres from the camera.
    float m_TreeDistance = 250.f;
    // Beyond this, trees whose mesh has a far version are drawn with it.
    float m_TreeLodDistance = 70.f;
    float m_DetailDistance = 45.f;
    // Full detail within this many metres; the mesh halves its detail at each doubling beyond.
    float m_LodDistance = 120.f;
    bool m_CastShadows = true;

    Terrain();
    ~Terrain() override;

    void Configure(const Config& config) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The enabled terrain of the current engine (the first one, if there are several).
    static Terrain* Active();

    TerrainMaps& Maps();
    const TerrainMaps& Maps() const;
    // World height of the ground under a point (clamped to the terrain's edges).
    float SampleHeight(const Vector3& worldPosition) const;
    Vector3 Normal(const Vector3& worldPosition) const;
    // Normalised (0..1) coordinates of a world point: x along the width, y along the length.
    Vector2 ToNormalized(const Vector3& worldPosition) const;
    Vector3 FromNormalized(const Vector3& normalized) const;
    bool Contains(const Vector3& worldPosition) const;
    Bounds WorldBounds() const;

    // Adds what the view sees to the frame; distances are multiplied by `distanceScale` (quality).
    void CollectDraws(const ViewData& view, float distanceScale, BatchCollector& out);
    // Triangles and instances drawn last time, for statistics.
    std::size_t LastTreeCount() const { return m_LastTrees; }

private:
    void ApplyConfiguredData();

    std::unique_ptr<TerrainMaps> m_Data;
    std::unique_ptr<TerrainChunks> m_Chunks;
    std::unique_ptr<TerrainTreeDrawer> m_Trees;
    std::unique_ptr<TerrainDetailDrawer> m_Details;
    bool m_DataApplied = false;
    std::size_t m_LastTrees = 0;
};

} // namespace vh::engine
