/*
 * Builds the mini-map's colour rules from the island generator's heights and slopes plus the
 * configured colours. Start finds the generator and the terrain on its own object, has Palette
 * work out the rules and passes both results to the mini-map system. That happens once, so a
 * colour or height changed afterwards does not reach the map through this code.
 */
#include "world/IslandMapPalette.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Terrain.h"
#include "platform/minimap/MinimapPalette.h"
#include "platform/minimap/MinimapSystem.h"
#include "world/IslandGenerator.h"

namespace vh
{

void IslandMapPalette::Configure(const engine::Config& c)
{
    c.Read("m_SeaColor", m_SeaColor);
    c.Read("m_DeepSeaColor", m_DeepSeaColor);
    c.Read("m_BeachColor", m_BeachColor);
    c.Read("m_GrassColor", m_GrassColor);
    c.Read("m_ForestColor", m_ForestColor);
    c.Read("m_RockColor", m_RockColor);
    c.Read("m_SnowColor", m_SnowColor);
    c.Read("m_CoastColor", m_CoastColor);
    c.Read("m_ForestMinHeight", m_ForestMinHeight);
    c.Read("m_ForestMaxSlope", m_ForestMaxSlope);
    c.Read("m_SnowHeight", m_SnowHeight);
    c.Read("m_ContourInterval", m_ContourInterval);
    c.Read("m_ContourShade", m_ContourShade);
    c.Read("m_HillShade", m_HillShade);
    if (m_ContourInterval < 0.f)
        c.Fail("m_ContourInterval", "must not be negative (0 draws no contour lines)");
}

platform::MinimapPalette IslandMapPalette::Palette(const IslandGenerator& g) const
{
    using platform::MinimapSurface;
    using Rule = platform::MinimapSurfaceRule;
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Where the generator paints bare rock by height alone (halfway up its blend).
    const float rockHeight = g.m_HillHeight + 60.f;
    // Zero counts as a real height, so only a negative setting derives the snow line: hills of 40
    // and mountains of 200 give 40 + 150 = 190.
    const float snow = m_SnowHeight >= 0.f ? m_SnowHeight : g.m_HillHeight + g.m_MountainHeight * 0.75f;

    platform::MinimapPalette p;
    p.seaLevel = g.SeaLevelWorld();
    // The rows overlap and their order matters: Grass covers every height and slope and so stands
    // last, and steep ground appears as Rock before Forest. Forest ends at the rockHeight where
    // the second Rock row begins; a m_ForestMinHeight above that leaves its band empty.
    p.rules = {
        Rule{MinimapSurface::Sea, -inf, 0.f, 0.f, 90.f, m_SeaColor},
        Rule{MinimapSurface::Beach, 0.f, g.m_BeachHeight, 0.f, 90.f, m_BeachColor},
        Rule{MinimapSurface::Snow, snow, inf, 0.f, 90.f, m_SnowColor},
        Rule{MinimapSurface::Rock, -inf, inf, g.m_RockSlope, 90.f, m_RockColor},
        Rule{MinimapSurface::Rock, rockHeight, inf, 0.f, 90.f, m_RockColor},
        Rule{MinimapSurface::Forest, m_ForestMinHeight, rockHeight, 0.f, m_ForestMaxSlope, m_ForestColor},
        Rule{MinimapSurface::Grass, -inf, inf, 0.f, 90.f, m_GrassColor},
    };
    p.fallback = m_GrassColor;
    p.deepSea = m_DeepSeaColor;
    p.deepSeaDepth = g.m_SeaDepth;
    p.contourInterval = m_ContourInterval;
    p.contourShade = m_ContourShade;
    p.hillShade = m_HillShade;
    p.coastline = m_CoastColor;
    return p;
}

void IslandMapPalette::Start()
{
    const auto* generator = GetGameObject().GetComponent<IslandGenerator>();
    auto* terrain = GetGameObject().GetComponent<engine::Terrain>();
    if (!generator || !terrain)
    {
        engine::Log::Error("IslandMapPalette on '" + GetGameObject().Path() +
                           "' needs an IslandGenerator and a Terrain on the same object");
        return;
    }
    // A scene without a mini-map system is accepted silently, unlike a missing generator or
    // terrain.
    if (platform::MinimapSystem* system = platform::MinimapSystem::Of(GetScene().GetEngine()))
        system->SetMap(*terrain, Palette(*generator));
}

} // namespace vh
