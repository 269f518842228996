/*
 * Turns the weights of a terrain's first texture layer into plant counts for one detail layer.
 * AddDetails reads the weights at the alphamap's resolution, ScaledAlpha rounds them to 8 bits and
 * resizes them to the detail resolution, and DetailGrid decides which cells are filled. The two
 * static steps work on plain row-by-row arrays and touch no terrain, so the only write is the one
 * at the end of AddDetails.
 */
#include "world/MassiveFoliageMeshPlacer.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Terrain.h"

#include <algorithm>
#include <cmath>

namespace vh
{

void MassiveFoliageMeshPlacer::Configure(const engine::Config& c)
{
    c.ReadRef("terrain", terrain);
    c.Read("targetDetailsLayer", targetDetailsLayer);
    c.Read("fillType", fillType);
    c.Read("amount", amount);
    c.Read("fallOff", fallOff);
    // DetailGrid treats every value but 0 as 1, so other numbers are reported here.
    if (fillType != 0 && fillType != 1)
        c.Fail("fillType", "must be 0 or 1");
    if (amount < 0)
        c.Fail("amount", "can't be negative");
}

std::vector<float> MassiveFoliageMeshPlacer::ScaledAlpha(const std::vector<float>& weights, int size, int target)
{
    std::vector<float> texture(weights.size());
    // Rounding to steps of 1/255 makes 0.5 into 128/255, and 0.999 into exactly 1, which the
    // comparison with 1 in DetailGrid relies on.
    for (std::size_t i = 0; i < weights.size(); ++i)
        texture[i] = std::round(std::clamp(weights[i], 0.f, 1.f) * 255.f) / 255.f;
    std::vector<float> scaled(static_cast<std::size_t>(target) * target, 0.f);
    // Empty sizes or too few weights give an all-zero map instead of reading past the end.
    if (size <= 0 || target <= 0 || texture.size() < static_cast<std::size_t>(size) * size)
        return scaled;
    auto at = [&](int x, int y) { return texture[static_cast<std::size_t>(y) * size + x]; };
    // Corner to corner: the first and last cells of both grids coincide.
    const float step = target > 1 ? static_cast<float>(size - 1) / static_cast<float>(target - 1) : 0.f;
    for (int y = 0; y < target; ++y)
        for (int x = 0; x < target; ++x)
        {
            // From 3 cells to 5 the step is 2/4 = 0.5: x = 3 lands on 1.5, halfway between source
            // cells 1 and 2.
            const float fx = x * step, fy = y * step;
            const int x0 = std::min(static_cast<int>(fx), size - 1), y0 = std::min(static_cast<int>(fy), size - 1);
            // In the last column or row the second sample falls back on the first, so no read
            // leaves the map.
            const int x1 = std::min(x0 + 1, size - 1), y1 = std::min(y0 + 1, size - 1);
            const float tx = fx - x0, ty = fy - y0;
            const float bottom = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * tx;
            const float top = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * tx;
            scaled[static_cast<std::size_t>(y) * target + x] = bottom + (top - bottom) * ty;
        }
    return scaled;
}

std::vector<int> MassiveFoliageMeshPlacer::DetailGrid(const std::vector<float>& alpha, int size, int fillType,
                                                      int amount, float fallOff)
{
    std::vector<int> grid(static_cast<std::size_t>(size) * size, 0);
    // Beyond the edge a cell's neighbour is the cell itself, as a texture clamps.
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, size - 1);
        y = std::clamp(y, 0, size - 1);
        return alpha[static_cast<std::size_t>(y) * size + x];
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            bool filled = false;
            // The comparison is strict: a weight equal to fallOff stays empty. The other fill type
            // ignores fallOff, and thereby leaves out the border cells of a covered area.
            if (fillType == 0)
                filled = at(x, y) > fallOff;
            else
                filled = at(x, y) == 1.f && at(x - 1, y) == 1.f && at(x + 1, y) == 1.f && at(x, y - 1) == 1.f &&
                         at(x, y + 1) == 1.f;
            if (filled)
                grid[static_cast<std::size_t>(y) * size + x] = amount;
        }
    return grid;
}

bool MassiveFoliageMeshPlacer::AddDetails()
{
    engine::Terrain* t = terrain ? terrain.Get() : GetGameObject().GetComponent<engine::Terrain>();
    if (!t)
    {
        engine::Log::Error("MassiveFoliageMeshPlacer on '" + GetGameObject().Path() + "' has no terrain");
        return false;
    }
    engine::TerrainMaps& maps = t->Maps();
    // Checked before any map is read, since texture layer 0 and the target layer must both exist
    // below.
    if (targetDetailsLayer < 0 || targetDetailsLayer >= static_cast<int>(maps.DetailPrototypes().size()) ||
        maps.AlphamapLayers() < 1)
    {
        engine::Log::Error("MassiveFoliageMeshPlacer on '" + GetGameObject().Path() +
                           "': the terrain has no detail layer " + std::to_string(targetDetailsLayer) +
                           " or no texture layer");
        return false;
    }
    const int ares = maps.AlphamapResolution();
    const int dres = maps.DetailResolution();
    std::vector<float> first(static_cast<std::size_t>(ares) * ares);
    for (int y = 0; y < ares; ++y)
        for (int x = 0; x < ares; ++x)
            first[static_cast<std::size_t>(y) * ares + x] = maps.GetAlpha(x, y, 0);
    // The alphamap and the detail map may differ in resolution; from here on everything is in
    // detail cells.
    const std::vector<int> grid = DetailGrid(ScaledAlpha(first, ares, dres), dres, fillType, amount, fallOff);
    // The whole layer is written, so unfilled cells become 0 and earlier plants there disappear.
    maps.SetDetailLayer(0, 0, dres, dres, targetDetailsLayer, grid);
    return true;
}

} // namespace vh
