#pragma once

#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "platform/minimap/Minimap.h"
#include "platform/minimap/MinimapComponents.h"
#include "platform/minimap/MinimapSystem.h"
#include "support/TestWorld.h"
#include "world/WorldComponents.h"

#include <memory>
#include <string>

namespace vh::test
{

// A headless world with the mini-map's system and everything the island and the HUD's map are made of
// registered.
class MinimapTestWorld : public TestWorld
{
public:
    MinimapTestWorld()
    {
        engine::RegisterUiComponents();
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        platform::RegisterMinimapComponents();
        RegisterWorldComponents();
        engine::Canvas::SetScreenSize({1280.f, 720.f});
        system = GetEngine().AddSystem(std::make_unique<platform::MinimapSystem>());
    }
    ~MinimapTestWorld() override { engine::Canvas::SetScreenSize({1280.f, 720.f}); }

    platform::Minimap* Widget() const
    {
        const auto widgets = system->Widgets();
        return widgets.empty() ? nullptr : widgets.front();
    }

    platform::MinimapSystem* system = nullptr;
};

// A 512 m island around the origin, the map's palette on it, a 200-unit round map of 400 m on a canvas of
// scale 1, and a camera at (10, 40, -20) looking east.
inline const std::string kIslandScene = R"({"objects": [
  {"name": "terra", "position": [-256, 0, -256], "components": [
    {"type": "Terrain", "m_Size": [512, 120, 512], "m_HeightmapResolution": 129, "m_AlphamapResolution": 128,
     "m_Layers": [{"name": "Grass", "color": "#40A040"}, {"name": "Sand", "color": "#E0D090"},
                  {"name": "Rock", "color": "#808080"}, {"name": "Dirt", "color": "#705030"}]},
    {"type": "IslandGenerator", "m_Seed": 42, "m_IslandRadius": 0.38, "m_SeaLevel": 20, "m_SeaDepth": 15,
     "m_BeachHeight": 2, "m_HillHeight": 30, "m_MountainHeight": 50, "m_NoiseScale": 150, "m_RockSlope": 34},
    {"type": "IslandMapPalette", "m_SeaColor": "#2060A0", "m_DeepSeaColor": "#102040",
     "m_ForestMinHeight": 25, "m_SnowHeight": 100}]},
  {"name": "Eye", "tag": "MainCamera", "position": [10, 40, -20], "rotation": [0, 90, 0],
   "components": [{"type": "Camera"}]},
  {"name": "GUI", "components": [{"type": "Canvas", "m_ScaleWithScreenSize": false}], "children": [
    {"name": "Minimap", "components": [
      {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_Pivot": [0, 0],
       "m_SizeDelta": [200, 200], "m_AnchoredPosition": [1000, 20]},
      {"type": "Minimap", "m_ViewMetres": 400}]}]}
]})";

} // namespace vh::test
