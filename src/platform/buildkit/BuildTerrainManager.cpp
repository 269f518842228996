/*
 * Clears terrain detail, in all layers, within a circle around a point on the active terrain. The
 * radius is turned into whole detail cells, and each layer is read, edited and written back as one
 * clipped block.
 */
#include "platform/buildkit/BuildTerrainManager.h"

#include "engine/core/Config.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainMaps.h"

#include <algorithm>
#include <cmath>

namespace vh::platform
{

void BuildTerrainManager::Configure(const engine::Config& c)
{
    c.Read("m_Radius", m_Radius);
    if (!(m_Radius >= 0.f))
        c.Fail("m_Radius", "must be 0 or more");
}

int BuildTerrainManager::RemoveGrass(const engine::Vector3& point, float radius) const
{
    engine::Terrain* terrain = engine::Terrain::Active();
    if (!terrain || !terrain->Contains(point))
        return 0;
    engine::TerrainMaps& maps = terrain->Maps();
    const int resolution = maps.DetailResolution();
    const int layers = int(maps.DetailPrototypes().size());
    if (resolution <= 0 || layers == 0)
        return 0;
    const engine::Vector2 n = terrain->ToNormalized(point);
    const float cellsPerMetre = float(resolution) / std::max(maps.Size().x, 1.f);
    // Rounded up to whole cells: 512 cells over 1024 metres is 0.5 per metre, so a radius of 3
    // gives 1.5 and reaches 2.
    const int reach = int(std::ceil(radius * cellsPerMetre));
    // A point on the far edge normalises to 1, which would index one past the last cell without
    // the clamp.
    const int cx = std::clamp(int(n.x * float(resolution)), 0, resolution - 1);
    const int cy = std::clamp(int(n.y * float(resolution)), 0, resolution - 1);
    const int x0 = std::max(0, cx - reach), y0 = std::max(0, cy - reach);
    const int x1 = std::min(resolution - 1, cx + reach), y1 = std::min(resolution - 1, cy + reach);
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    int cleared = 0;
    for (int layer = 0; layer < layers; ++layer)
    {
        std::vector<int> density = maps.GetDetailLayer(x0, y0, w, h, layer);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const float dx = float(x0 + x - cx), dy = float(y0 + y - cy);
                int& cell = density[std::size_t(y * w + x)];
                // Trims the square block to a circle: with a reach of 2, offset (1,1) is cleared
                // and (2,1) stays. Cells count once per layer.
                if (cell != 0 && dx * dx + dy * dy <= float(reach * reach))
                {
                    cell = 0;
                    ++cleared;
                }
            }
        maps.SetDetailLayer(x0, y0, w, h, layer, density);
    }
    return cleared;
}

} // namespace vh::platform
