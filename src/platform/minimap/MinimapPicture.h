#pragma once

#include "engine/math/Math.h"
#include "engine/ui/UiTexture.h"
#include "platform/minimap/MinimapPalette.h"

#include <memory>

namespace vh::engine
{
class TerrainMaps;
}

namespace vh::platform
{

// The island as the mini-map shows it: each point coloured by the palette's surface for its height and slope,
// slopes shaded as if lit from the north-west, contour lines on land and a line along the coast.
class MinimapPicture
{
public:
    // A picture of the whole terrain whose corner is at `origin`, `width` × `height` pixels: the top row is
    // the terrain's far edge along +z (north), the left column its edge at the smallest x (west).
    static std::shared_ptr<engine::UiTexture> Draw(const engine::TerrainMaps& maps, const engine::Vector3& origin,
                                                   const MinimapPalette& palette, int width, int height);
};

} // namespace vh::platform
