#pragma once

#include "engine/math/Math.h"

#include <limits>
#include <string_view>
#include <vector>

namespace vh::platform
{

enum class MinimapSurface
{
    Sea,
    Beach,
    Grass,
    Forest,
    Rock,
    Snow,
};

// One kind of ground: where it lies by height above the sea (metres) and slope (degrees), and its colour.
struct MinimapSurfaceRule
{
    MinimapSurface surface = MinimapSurface::Grass;
    float minHeight = -std::numeric_limits<float>::infinity();
    float maxHeight = std::numeric_limits<float>::infinity();
    float minSlope = 0.f;
    float maxSlope = 90.f;
    engine::Color color = engine::Color::White();

    bool Matches(float height, float slope) const
    {
        return height >= minHeight && height < maxHeight && slope >= minSlope && slope <= maxSlope;
    }
};

// How the mini-map colours the ground: the game fills it from its own island rules and content, and the kit
// draws with it. The first rule that matches a point gives its surface.
struct MinimapPalette
{
    // World height of the sea's surface.
    float seaLevel = 0.f;
    std::vector<MinimapSurfaceRule> rules;
    // Where no rule matches.
    engine::Color fallback{0.5f, 0.5f, 0.5f, 1.f};
    // The sea darkens from its rule's colour at the shore to this at `deepSeaDepth` metres and below.
    engine::Color deepSea{0.07f, 0.2f, 0.33f, 1.f};
    float deepSeaDepth = 20.f;
    // A darker line every this many metres of height on land; 0 draws none.
    float contourInterval = 20.f;
    // How much a contour line darkens the ground (0..1).
    float contourShade = 0.22f;
    // How much slopes turned away from the light (from the north-west) darken, and those facing it lighten.
    float hillShade = 0.45f;
    // The line where land meets the sea; a clear colour draws none.
    engine::Color coastline{0.93f, 0.89f, 0.75f, 1.f};

    const MinimapSurfaceRule* Match(float height, float slope) const;

    static std::string_view Name(MinimapSurface surface);
    static bool Parse(std::string_view name, MinimapSurface& out);
};

} // namespace vh::platform
