#pragma once

#include "engine/math/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vh::engine
{

// A texture layer of the terrain: its colour where its alpha weight is 1.
struct TerrainLayer
{
    std::string name;
    Color color = Color::White();
};

struct TreePrototype
{
    std::string mesh = "Tree0";
};

// A kind of small plant scattered by a detail layer.
struct DetailPrototype
{
    std::string mesh = "GrassTuft";
    Color color = Color::White();
    float minScale = 0.8f;
    float maxScale = 1.3f;
};

// One painted tree. Position is normalised: x and z run 0..1 across the terrain, y 0..1 of its height.
struct TreeInstance
{
    Vector3 position{0.f};
    int prototypeIndex = 0;
    float widthScale = 1.f;
    float heightScale = 1.f;
    // Radians about the vertical axis.
    float rotation = 0.f;
    Color color = Color::White();
};

// The terrain's grids: heights (0..1 of the terrain's height, rows along z), the alpha weights of each texture
// layer, the density of each detail layer, and the painted trees. Each part has a version that rises when it
// changes, so its users (drawing, physics) rebuild only what changed.
class TerrainMaps
{
public:
    // Width (x), height (y) and length (z) in metres.
    void SetSize(const Vector3& size);
    const Vector3& Size() const { return m_Size; }

    // Heights: resolution × resolution samples covering the whole size (so the spacing is
    // size / (resolution - 1)). Changing the resolution flattens the terrain.
    void SetHeightmapResolution(int resolution);
    int HeightmapResolution() const { return m_HeightRes; }
    float GetHeight(int x, int z) const;
    // Replaces a block of heights at (x, z), `width` samples per row.
    void SetHeights(int x, int z, int width, int length, const std::vector<float>& heights);
    // All heights at once, resolution² samples; for generators.
    void SetAllHeights(std::vector<float> heights);
    // In metres above the terrain's base, at normalised (u along x, v along z), bilinear between samples.
    float GetInterpolatedHeight(float u, float v) const;
    Vector3 GetInterpolatedNormal(float u, float v) const;
    // Degrees from flat.
    float GetSteepness(float u, float v) const;

    // Alpha maps: resolution × resolution cells, one weight per layer; weights of a cell add up to 1.
    void SetLayers(std::vector<TerrainLayer> layers);
    const std::vector<TerrainLayer>& Layers() const { return m_Layers; }
    void SetAlphamapResolution(int resolution);
    int AlphamapResolution() const { return m_AlphaRes; }
    int AlphamapLayers() const { return static_cast<int>(m_Layers.size()); }
    float GetAlpha(int x, int y, int layer) const;
    // A block of weights, [row][column][layer] flattened.
    std::vector<float> GetAlphamaps(int x, int y, int width, int height) const;
    void SetAlphamaps(int x, int y, int width, int height, const std::vector<float>& weights);
    // The blended layer colour at normalised (u, v).
    Color ColorAt(float u, float v) const;

    // Detail layers: resolution × resolution cells of a whole number of plants each.
    void SetDetailPrototypes(std::vector<DetailPrototype> prototypes);
    const std::vector<DetailPrototype>& DetailPrototypes() const { return m_DetailPrototypes; }
    void SetDetailResolution(int resolution);
    int DetailResolution() const { return m_DetailRes; }
    int GetDetail(int x, int y, int layer) const;
    std::vector<int> GetDetailLayer(int x, int y, int width, int height, int layer) const;
    void SetDetailLayer(int x, int y, int width, int height, int layer, const std::vector<int>& density);

    void SetTreePrototypes(std::vector<TreePrototype> prototypes);
    const std::vector<TreePrototype>& TreePrototypes() const { return m_TreePrototypes; }
    const std::vector<TreeInstance>& TreeInstances() const { return m_Trees; }
    int TreeInstanceCount() const { return static_cast<int>(m_Trees.size()); }
    void SetTreeInstances(std::vector<TreeInstance> trees);
    void SetTreeInstance(int index, const TreeInstance& tree);
    // The trees set one at a time since the trees last changed in any other way, oldest first: the version
    // each SetTreeInstance made and its index, so that a drawer can patch what it holds instead of building
    // it all again. The last kTreeEditLog are kept.
    struct TreeEdit
    {
        std::uint32_t version = 0;
        int index = 0;
    };
    static constexpr std::size_t kTreeEditLog = 64;
    const std::vector<TreeEdit>& TreeEdits() const { return m_TreeEdits; }

    std::uint32_t HeightsVersion() const { return m_HeightsVersion; }
    std::uint32_t AlphaVersion() const { return m_AlphaVersion; }
    std::uint32_t DetailVersion() const { return m_DetailVersion; }
    std::uint32_t TreesVersion() const { return m_TreesVersion; }
    // Rises with every change of any part.
    std::uint32_t Version() const { return m_HeightsVersion + m_AlphaVersion + m_DetailVersion + m_TreesVersion; }

private:
    Vector3 m_Size{1000.f, 600.f, 1000.f};
    int m_HeightRes = 33;
    std::vector<float> m_Heights = std::vector<float>(33 * 33, 0.f);
    std::vector<TerrainLayer> m_Layers = {TerrainLayer{"Ground", {0.45f, 0.55f, 0.3f, 1.f}}};
    int m_AlphaRes = 16;
    std::vector<float> m_Alpha = std::vector<float>(16 * 16, 1.f);
    std::vector<DetailPrototype> m_DetailPrototypes;
    int m_DetailRes = 16;
    std::vector<std::vector<std::uint8_t>> m_Details;
    std::vector<TreePrototype> m_TreePrototypes;
    std::vector<TreeInstance> m_Trees;
    std::vector<TreeEdit> m_TreeEdits;
    std::uint32_t m_HeightsVersion = 1, m_AlphaVersion = 1, m_DetailVersion = 1, m_TreesVersion = 1;
};

} // namespace vh::engine
