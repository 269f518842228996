#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/UiRect.h"
#include "ui/settings/IComfortTarget.h"

#include <vector>

namespace vh::engine
{
class GameObject;
class RectTransform;
class Text;
} // namespace vh::engine

namespace vh
{

// The game screen at the player's "HudScale" and "TextSize". Every child of `m_Hud` is a piece of the HUD and
// grows or shrinks about its anchor (the corner or edge it is pinned to), so it stays where the player knows
// it; a piece grows or shrinks only as far as it stays on the screen and clear of every on-screen control of
// `m_KeepClearOf` (the hotbar stops short of the movement stick) and of what the other pieces draw, in steps of
// 5 % from the chosen scale back towards 100 %. The windows (the children
// of `m_Windows`, itself a child of `m_Hud`) fill the screen as authored, so they shrink with the HUD but
// never grow. The feed (`m_Feed`) takes the text size on top of the HUD scale; the texts of `m_Texts` (the
// inspectors') take the text size as the largest font up to it that fits their box, never below the authored
// one. The pieces of `m_SizedPieces` are scaled through their size instead of their scale, which other code
// uses to hide them (the mini-map). The panels of `m_MenuPanels` (the in-game menu's, which scale themselves
// as they open and close) are no pieces.
class HudScale : public engine::Component, public IComfortTarget
{
public:
    engine::Ref<engine::GameObject> m_Hud;
    engine::Ref<engine::GameObject> m_Windows;
    engine::Ref<engine::GameObject> m_Feed;
    std::vector<engine::Ref<engine::GameObject>> m_SizedPieces;
    std::vector<engine::Ref<engine::GameObject>> m_MenuPanels;
    std::vector<engine::Ref<engine::Text>> m_Texts;
    engine::Ref<engine::GameObject> m_KeepClearOf;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void LateUpdate() override;
    void ApplyComfort() override;

    // The scale a piece or window was given at the last layout (1 for anything else).
    float ScaleOf(const engine::GameObject& piece) const;
    // Lays the pieces out again now (the screen or the controls changed).
    void Relayout();

private:
    struct Piece
    {
        engine::Ref<engine::RectTransform> rect;
        engine::Vector2 position{0.f};
        engine::Vector2 size{0.f};
        bool sized = false;
        bool window = false;
        bool feed = false;
        float scale = 1.f;
    };
    struct AuthoredText
    {
        engine::Ref<engine::Text> text;
        int fontSize = 0;
        int minFontSize = 0;
        bool bestFit = false;
    };
    void Collect();
    void SetScale(Piece& piece, float scale);
    float FittedScale(Piece& piece, float wanted, const std::vector<engine::UiRect>& controls,
                      const std::vector<engine::UiRect>& others);
    std::vector<engine::UiRect> Drawn(const Piece& piece) const;
    std::vector<engine::UiRect> ControlRects();
    void ApplyTextSize(float size);

    std::vector<Piece> m_Pieces;
    std::vector<AuthoredText> m_AuthoredTexts;
    bool m_Collected = false;
    float m_HudScale = 1.f;
    float m_TextSize = 1.f;
    engine::Vector2 m_LaidOutScreen{0.f};
    std::vector<engine::UiRect> m_Controls;
};

} // namespace vh
