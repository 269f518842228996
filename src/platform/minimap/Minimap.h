#pragma once

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/CustomGraphic.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRect.h"

#include <memory>
#include <vector>

namespace vh::engine
{
class Transform;
}

namespace vh::platform
{

class MinimapMarker;

// The mini-map on the HUD: a round or square window onto the picture of the island, centred on the player
// with north up (or turned with the player), the player's arrow in the middle, the markers inside the window
// and those outside pinned to its rim. Its scale is how the game shows and hides it: 0 hides it and costs
// nothing, 1 shows it.
class Minimap : public engine::CustomGraphic
{
public:
    enum class Shape
    {
        Round,
        Square,
    };

    Shape m_Shape = Shape::Round;
    // False: north is up. True: the player's heading is up and the map turns.
    bool m_TurnWithPlayer = false;
    // Metres of ground across the window.
    float m_ViewMetres = 420.f;
    // What the map follows; unset: the main camera.
    engine::Ref<engine::Transform> m_Player;
    // Sizes in canvas units.
    float m_ArrowSize = 22.f;
    float m_RimWidth = 3.f;
    // Markers pinned to the rim are drawn this much smaller.
    float m_PinScale = 0.7f;
    engine::Color m_ArrowColor = engine::Color::White();
    engine::Color m_RimColor{0.06f, 0.07f, 0.09f, 0.9f};
    engine::Color m_OutlineColor{0.04f, 0.05f, 0.06f, 0.9f};
    // What the window shows while there is no picture.
    engine::Color m_BackgroundColor{0.1f, 0.28f, 0.4f, 0.85f};
    bool m_ShowNorth = true;
    engine::Color m_NorthColor{1.f, 1.f, 1.f, 0.95f};

    Minimap();
    void Configure(const engine::Config& config) override;
    void OnEnable() override;
    void OnDisable() override;

    void SetScale(float scale);
    float Scale() const;
    // Active, enabled and not scaled to 0 (by itself or a parent).
    bool Shown() const;
    void SetTurnWithPlayer(bool turn) { m_TurnWithPlayer = turn; }

    // The transform the map follows now (the player, else the main camera); nullptr when there is neither.
    engine::Transform* Target() const;
    engine::Vector3 Centre() const;
    // Degrees clockwise from north (+z), in [0, 360).
    float Heading() const;

    // Where a marker sits in the window: in radii of the window from its middle, x to the right and y down;
    // pinned when it lies outside and is kept on the rim.
    struct Placement
    {
        engine::Vector2 offset{0.f};
        bool pinned = false;
    };
    // False when the point lies outside the window and is not to be kept on the rim.
    bool Place(const engine::Vector3& world, bool keepOnRim, Placement& out) const;

    struct PlacedMarker
    {
        MinimapMarker* marker = nullptr;
        Placement placement;
    };
    // The markers the map draws, in drawing order.
    std::vector<PlacedMarker> VisibleMarkers() const;

    // Picture pixels per metre of ground the window needs: its size in canvas units at 1×, or at 2× where
    // a canvas unit covers more than 1.25 device pixels.
    float PicturePixelsPerMetre() const;

    void AddDrawCommands(const engine::UiDrawCommand& base, std::vector<engine::UiDrawCommand>& out) const override;

private:
    struct View;
    View MakeView(const engine::UiRect& rect) const;
    bool Place(const View& view, const engine::Vector3& world, bool keepOnRim, Placement& out) const;

    mutable std::shared_ptr<engine::UiMesh> m_MapMesh;
    mutable std::shared_ptr<engine::UiMesh> m_Overlay;
};

} // namespace vh::platform
