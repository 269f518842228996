#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/UiTexture.h"
#include "platform/minimap/MinimapPalette.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vh::engine
{
class Terrain;
}

namespace vh::platform
{

class Minimap;
class MinimapMarker;

// The mini-map's engine system: the markers on the map, the widgets showing it, and the picture of the
// ground. The game hands it a terrain and a palette (SetMap); the picture is drawn at the end of that frame's
// updates and again only when the terrain's heights, the palette or the pixels the widgets need change.
class MinimapSystem : public engine::EngineSystem
{
public:
    // The system of the engine running `scene`'s objects, or of the current engine; nullptr when the program
    // added none.
    static MinimapSystem* Of(engine::Engine& engine);
    static MinimapSystem* Current();

    void Add(MinimapMarker& marker);
    void Remove(MinimapMarker& marker);
    // In the order they came onto the map; entries of markers gone since are empty.
    const std::vector<engine::Ref<MinimapMarker>>& Markers() const { return m_Markers; }
    std::size_t MarkerCount() const { return m_MarkerCount; }

    void AddWidget(Minimap& widget);
    void RemoveWidget(Minimap& widget);
    std::vector<Minimap*> Widgets() const;

    void SetMap(engine::Terrain& terrain, MinimapPalette palette);
    void ClearMap();
    // Null until there is a map and a widget to show it.
    const std::shared_ptr<const engine::UiTexture>& Picture() const { return m_Picture; }
    // The ground the picture covers: x and z of its corner (x, y) and its size (z, w) in metres.
    const engine::Vector4& PictureArea() const { return m_Area; }
    // How often a picture was drawn, for tests and the console.
    int PicturesDrawn() const { return m_PicturesDrawn; }
    float LastDrawMilliseconds() const { return m_LastDrawMs; }
    // Picture pixels per metre the widgets would need now.
    float WantedPixelsPerMetre() const;

    // The picture is never larger than this on a side (what every phone's GPU takes).
    static constexpr int kMaxPictureSide = 2048;

    void LateFrame(engine::Engine& engine) override;

private:
    void Compact();

    std::vector<engine::Ref<MinimapMarker>> m_Markers;
    std::size_t m_MarkerCount = 0;
    std::vector<engine::Ref<Minimap>> m_Widgets;
    // What the widgets' need of pixels depends on; it is asked again only when this changes.
    struct Need
    {
        engine::Vector2 screen{0.f};
        float pixelRatio = 0.f;
        std::uint32_t widgets = 0;
        bool operator==(const Need&) const = default;
    };
    Need m_Need;
    std::uint32_t m_WidgetChanges = 0;
    float m_PerMetre = 0.f;

    engine::Ref<engine::Terrain> m_Terrain;
    MinimapPalette m_Palette;
    bool m_PaletteChanged = false;
    std::shared_ptr<const engine::UiTexture> m_Picture;
    engine::Vector4 m_Area{0.f};
    std::uint32_t m_DrawnHeights = 0;
    int m_DrawnWidth = 0, m_DrawnHeight = 0;
    int m_PicturesDrawn = 0;
    float m_LastDrawMs = 0.f;
};

} // namespace vh::platform
