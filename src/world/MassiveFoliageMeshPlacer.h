#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace vh::engine
{
class Terrain;
}

namespace vh
{

// Fills a terrain detail layer (grass) from the terrain's first texture layer, on demand (AddDetails).
class MassiveFoliageMeshPlacer : public engine::Component
{
public:
    // Unset: the Terrain on this object.
    engine::Ref<engine::Terrain> terrain;
    int targetDetailsLayer = 0;
    // 0: every cell whose weight is above fallOff; 1: only cells fully covered whose four neighbours are too.
    int fillType = 0;
    // Plants in a filled cell.
    int amount = 1;
    float fallOff = 0.8f;

    void Configure(const engine::Config& config) override;

    // Replaces detail layer targetDetailsLayer with the grid worked out from the first texture layer. False
    // (logged) without a terrain or with a layer the terrain does not have.
    bool AddDetails();
    void AddDetailsOperation() { AddDetails(); }

    // The steps of AddDetails, for a weight map of `size` × `size` cells (rows along z): the weights as the
    // 8-bit alpha of a texture, scaled bilinearly to `target` × `target`, and the detail grid they give.
    static std::vector<float> ScaledAlpha(const std::vector<float>& weights, int size, int target);
    static std::vector<int> DetailGrid(const std::vector<float>& alpha, int size, int fillType, int amount,
                                       float fallOff);
};

} // namespace vh
