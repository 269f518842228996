#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace vh::platform
{
struct MinimapPalette;
}

namespace vh
{

class IslandGenerator;

// Tells the mini-map how to colour this island: the generator's own rules (sea level, beach height, the slope
// that is bare rock, the heights of hills and mountains) give where each surface lies, content gives the
// colours and the forest's band. Hands the palette and the terrain to the mini-map when it starts, after the
// island was made.
class IslandMapPalette : public engine::Component
{
public:
    engine::Color m_SeaColor{0.18f, 0.43f, 0.59f, 1.f};
    engine::Color m_DeepSeaColor{0.09f, 0.23f, 0.36f, 1.f};
    engine::Color m_BeachColor{0.89f, 0.83f, 0.63f, 1.f};
    engine::Color m_GrassColor{0.5f, 0.65f, 0.33f, 1.f};
    engine::Color m_ForestColor{0.3f, 0.48f, 0.23f, 1.f};
    engine::Color m_RockColor{0.56f, 0.54f, 0.5f, 1.f};
    engine::Color m_SnowColor{0.95f, 0.96f, 0.96f, 1.f};
    engine::Color m_CoastColor{0.96f, 0.93f, 0.82f, 1.f};
    // Metres above the sea.
    float m_ForestMinHeight = 25.f;
    // Degrees: steeper ground is never forest.
    float m_ForestMaxSlope = 26.f;
    // Metres above the sea where snow begins; negative: three quarters of the way up the mountains.
    float m_SnowHeight = -1.f;
    float m_ContourInterval = 20.f;
    float m_ContourShade = 0.22f;
    float m_HillShade = 0.45f;

    void Configure(const engine::Config& config) override;
    void Start() override;

    // The palette for `generator`'s island.
    platform::MinimapPalette Palette(const IslandGenerator& generator) const;
};

} // namespace vh
