/*
 * Fits the HUD to the player's chosen scale and text size. Collect records the authored position,
 * size and fonts once, and every later layout is worked out from those records, never from the
 * current values. ApplyComfort reads the settings, sizes the texts and calls Relayout, which
 * measures the pieces at scale 1 and then lets FittedScale pick a scale for each in turn.
 * LateUpdate repeats the layout when the screen size or the visible touch controls differ from
 * those last used.
 */
#include "ui/settings/HudScale.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/touch/TouchButton.h"
#include "engine/touch/TouchStick.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/settings/ComfortSettings.h"

#include <algorithm>
#include <cmath>

namespace vh
{
namespace
{
// The distance between two scales tried by FittedScale.
constexpr float kStep = 0.05f;

bool Contains(const std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* object)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.Get() == object; });
}

bool IsControl(const engine::GameObject& object)
{
    return object.GetComponent<engine::TouchStick>() || object.GetComponent<engine::TouchButton>();
}

// Walks the tree below an object and adds the screen rectangle of each active touch control. An
// inactive object hides its whole subtree, and the walk stops at a control, so its own rectangle
// stands for whatever lies beneath it.
void CollectControls(engine::GameObject& object, std::vector<engine::UiRect>& out)
{
    if (!object.ActiveInHierarchy())
        return;
    if (IsControl(object))
    {
        if (const auto* rect = object.GetComponent<engine::RectTransform>())
            if (const engine::UiRect r = rect->ScreenRect(); !r.Empty())
                out.push_back(r);
        return;
    }
    for (engine::Transform* child : object.GetTransform().Children())
        CollectControls(child->GetGameObject(), out);
}

// What a piece draws, rectangle by rectangle: a piece's own rectangle may hold empty room that another lies in.
void CollectDrawn(const engine::GameObject& object, std::vector<engine::UiRect>& out)
{
    if (!object.ActiveInHierarchy())
        return;
    if (const auto* graphic = object.GetComponent<engine::Graphic>(); graphic && graphic->Enabled())
        if (const auto* rect = object.GetComponent<engine::RectTransform>())
            if (const engine::UiRect r = rect->ScreenRect(); !r.Empty())
                out.push_back(r);
    for (engine::Transform* child : object.GetTransform().Children())
        CollectDrawn(child->GetGameObject(), out);
}

bool AnyOverlap(const std::vector<engine::UiRect>& a, const std::vector<engine::UiRect>& b)
{
    for (const engine::UiRect& x : a)
        for (const engine::UiRect& y : b)
            if (!x.Intersect(y).Empty())
                return true;
    return false;
}

// The piece's rectangle grown about its anchor point: every point moves away from the anchor k times as far.
engine::UiRect Grown(const engine::UiRect& atOne, const engine::Vector2& anchor, float k)
{
    // With the anchor at (100, 100) and k = 1.5, a 20 by 40 rectangle at (80, 60) becomes 30 by 60
    // at (70, 40); the corner that touches the anchor stays there.
    const engine::Vector2 min = anchor + (atOne.Min() - anchor) * k;
    return {min.x, min.y, atOne.width * k, atOne.height * k};
}
} // namespace

void HudScale::Configure(const engine::Config& c)
{
    c.ReadRef("m_Hud", m_Hud);
    c.ReadRef("m_Windows", m_Windows);
    c.ReadRef("m_Feed", m_Feed);
    c.ReadRefs("m_SizedPieces", m_SizedPieces);
    c.ReadRefs("m_MenuPanels", m_MenuPanels);
    c.ReadRefs("m_Texts", m_Texts);
    c.ReadRef("m_KeepClearOf", m_KeepClearOf);
}

void HudScale::Start() { ApplyComfort(); }

void HudScale::Collect()
{
    if (m_Collected)
        return;
    // Must happen only once and before anything is scaled: a second pass would record scaled
    // values as authored, and the scales would multiply. Children added to the HUD afterwards do
    // not become pieces.
    m_Collected = true;
    auto add = [this](engine::GameObject& object, bool window) {
        auto* rect = object.GetComponent<engine::RectTransform>();
        // Only pieces pinned to one point of the screen have an anchor to grow about.
        if (!rect || rect->m_AnchorMin != rect->m_AnchorMax || Contains(m_MenuPanels, &object))
            return;
        Piece piece;
        piece.rect = rect;
        piece.position = rect->m_AnchoredPosition;
        piece.size = rect->m_SizeDelta;
        piece.window = window;
        piece.sized = Contains(m_SizedPieces, &object);
        piece.feed = &object == m_Feed.Get();
        m_Pieces.push_back(piece);
    };
    // The windows' container is left out here because its children are added on their own below;
    // as a piece it would scale them a second time.
    if (engine::GameObject* hud = m_Hud.Get())
        for (engine::Transform* child : hud->GetTransform().Children())
            if (&child->GetGameObject() != m_Windows.Get())
                add(child->GetGameObject(), false);
    if (engine::GameObject* windows = m_Windows.Get())
        for (engine::Transform* child : windows->GetTransform().Children())
            add(child->GetGameObject(), true);
    for (const engine::Ref<engine::Text>& text : m_Texts)
        if (engine::Text* t = text.Get())
            m_AuthoredTexts.push_back({text, t->m_FontSize, t->m_MinFontSize, t->m_BestFit});
}

void HudScale::ApplyComfort()
{
    // Collect has to come before ApplyTextSize, which overwrites the font values it records, and
    // both settings must be stored before Relayout reads them.
    Collect();
    m_HudScale = ComfortSettings::Number(ComfortSettings::HudScale);
    m_TextSize = ComfortSettings::Number(ComfortSettings::TextSize);
    ApplyTextSize(m_TextSize);
    Relayout();
}

float HudScale::ScaleOf(const engine::GameObject& object) const
{
    for (const Piece& piece : m_Pieces)
        if (piece.rect && &piece.rect->GetGameObject() == &object)
            return piece.scale;
    return 1.f;
}

// Applies a scale to the authored values, so calls can follow one another in any order without
// adding up. The offset from the anchor is scaled too: a piece 20 units from its corner sits 30
// units away at 1.5.
void HudScale::SetScale(Piece& piece, float scale)
{
    engine::RectTransform* rect = piece.rect.Get();
    if (!rect)
        return;
    piece.scale = scale;
    rect->SetAnchoredPosition(piece.position * scale);
    if (piece.sized)
        rect->SetSizeDelta(piece.size * scale);
    else
        rect->SetLocalScale(engine::Vector2(scale));
}

std::vector<engine::UiRect> HudScale::ControlRects()
{
    std::vector<engine::UiRect> rects;
    if (engine::GameObject* controls = m_KeepClearOf.Get())
        CollectControls(*controls, rects);
    return rects;
}

std::vector<engine::UiRect> HudScale::Drawn(const Piece& piece) const
{
    std::vector<engine::UiRect> rects;
    if (!piece.feed)
        CollectDrawn(piece.rect->GetGameObject(), rects);
    // The feed's lines come and go inside its rectangle.
    if (rects.empty())
        if (const engine::UiRect own = piece.rect->ScreenRect(); !own.Empty())
            rects.push_back(own);
    return rects;
}

// Finds the scale nearest to the wanted one at which the piece fits. The piece itself is left at
// scale 1, so the caller must apply the result; piece.rect must be alive.
float HudScale::FittedScale(Piece& piece, float wanted, const std::vector<engine::UiRect>& controls,
                            const std::vector<engine::UiRect>& others)
{
    // Measuring at 1 gives the base from which Grown predicts the rectangle at any other scale,
    // without moving the piece for each try.
    SetScale(piece, 1.f);
    engine::RectTransform* rect = piece.rect.Get();
    const engine::UiRect atOne = rect->ScreenRect();
    const std::vector<engine::UiRect> drawnAtOne = Drawn(piece);
    const engine::Transform* parent = rect->GetTransform().Parent();
    const auto* parentRect = parent ? parent->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    // With nothing to measure, or no parent rectangle to place the anchor in, the wanted scale is
    // taken unchecked.
    if (atOne.Empty() || !parentRect)
        return wanted;
    const engine::UiRect area = parentRect->ScreenRect();
    // The anchor is a fraction of the parent's rectangle: (1, 0) in a parent of 1000 by 500 at the
    // origin gives the point (1000, 0).
    const engine::Vector2 anchor = area.Min() + rect->m_AnchorMin * area.Size();
    const engine::Vector2 screen = engine::Canvas::ScreenSize();
    // From the scale asked for towards the authored one: a piece pinned near a control may not grow onto it,
    // nor shrink onto it (the feed moves towards its corner, where the stick is).
    const int steps = static_cast<int>(std::lround(std::fabs(wanted - 1.f) / kStep));
    const float direction = wanted > 1.f ? -1.f : 1.f;
    // A wanted 1.15 makes three steps and tries 1.15, 1.10 and 1.05; a wanted 0.9 tries 0.90 and
    // 0.95. A wanted 1 tries nothing and falls through to the return below.
    for (int i = 0; i < steps; ++i)
    {
        const float k = wanted + direction * kStep * static_cast<float>(i);
        const engine::UiRect r = Grown(atOne, anchor, k);
        // A hair of slack for rounding at the screen's edges.
        if (r.x < -0.5f || r.y < -0.5f || r.Max().x > screen.x + 0.5f || r.Max().y > screen.y + 0.5f)
            continue;
        // Controls are tested against the piece's whole rectangle, whereas other pieces are tested
        // further down only against what is drawn.
        if (std::any_of(controls.begin(), controls.end(),
                        [&](const engine::UiRect& c) { return !r.Intersect(c).Empty(); }))
            continue;
        std::vector<engine::UiRect> drawn;
        for (const engine::UiRect& d : drawnAtOne)
            drawn.push_back(Grown(d, anchor, k));
        if (!AnyOverlap(drawn, others))
            return k;
    }
    // The authored scale is the last resort and is not tested, even if the piece overlaps
    // something there.
    return 1.f;
}

void HudScale::Relayout()
{
    // Relayout is public and may run before ApplyComfort, so the pieces are collected here if they
    // have not been yet.
    Collect();
    // Hidden controls (the inventory is open) keep the places they had: the HUD does not jump when they go.
    if (engine::GameObject* controls = m_KeepClearOf.Get(); controls && controls->ActiveInHierarchy())
        m_Controls = ControlRects();
    m_LaidOutScreen = engine::Canvas::ScreenSize();
    // Each piece grows in turn only as far as it stays clear of what the others draw: those laid out before
    // it as they now are, the rest as authored. Pieces authored over one another stay so.
    std::vector<std::vector<engine::UiRect>> drawn(m_Pieces.size());
    // All pieces go back to 1 before the first is fitted; otherwise the later ones would be
    // measured at the scale of the previous layout.
    for (std::size_t i = 0; i < m_Pieces.size(); ++i)
        if (Piece& piece = m_Pieces[i]; piece.rect && !piece.window)
        {
            SetScale(piece, 1.f);
            drawn[i] = Drawn(piece);
        }
    // This copy keeps the rectangles at scale 1, while `drawn` is updated as each piece gets its
    // scale.
    const std::vector<std::vector<engine::UiRect>> authored = drawn;
    for (std::size_t i = 0; i < m_Pieces.size(); ++i)
    {
        Piece& piece = m_Pieces[i];
        if (!piece.rect)
            continue;
        // A HUD scale of 1.3 leaves a window at 1, and 0.8 gives 0.8. Windows have no entry in
        // `drawn`, so they never hold a piece back.
        if (piece.window)
        {
            SetScale(piece, std::min(m_HudScale, 1.f));
            continue;
        }
        std::vector<engine::UiRect> others;
        // A pair that already overlaps as authored is left out, since testing it would reject
        // scales for an overlap that is meant to be there.
        for (std::size_t j = 0; j < m_Pieces.size(); ++j)
            if (j != i && !AnyOverlap(authored[i], authored[j]))
                others.insert(others.end(), drawn[j].begin(), drawn[j].end());
        // A HUD scale of 1.2 with a text size of 1.25 asks for 1.5 on the feed.
        const float wanted = piece.feed ? m_HudScale * m_TextSize : m_HudScale;
        SetScale(piece, FittedScale(piece, wanted, m_Controls, others));
        // Pieces later in the list must see this one at its new scale, so the order of m_Pieces
        // decides who gets the room first.
        drawn[i] = Drawn(piece);
    }
}

void HudScale::LateUpdate()
{
    if (!m_Collected)
        return;
    bool changed = engine::Canvas::ScreenSize() != m_LaidOutScreen;
    // Hidden controls are not compared: they would give an empty list, differ from the places
    // Relayout keeps, and cause a new layout every frame.
    if (!changed)
        if (engine::GameObject* controls = m_KeepClearOf.Get(); controls && controls->ActiveInHierarchy())
            changed = ControlRects() != m_Controls;
    if (changed)
        Relayout();
}

void HudScale::ApplyTextSize(float size)
{
    for (const AuthoredText& authored : m_AuthoredTexts)
    {
        engine::Text* text = authored.text.Get();
        if (!text)
            continue;
        // Worked out from the authored size, so repeated changes do not build up: 20 at 1.25 gives
        // 25. The size never falls below 1.
        text->m_FontSize = std::max(1, static_cast<int>(std::lround(authored.fontSize * size)));
        if (size > 1.f)
        {
            // Larger where it fits, never smaller than authored.
            text->m_BestFit = true;
            // The lower limit for fitting: a fixed 20 at 1.5 may range from 20 to 30, while a text
            // authored with best fit keeps its own minimum.
            text->m_MinFontSize = authored.bestFit ? authored.minFontSize : authored.fontSize;
        }
        else
        {
            // At 1 or below the authored fitting mode returns and the minimum shrinks along with
            // the font: 10 at 0.8 becomes 8.
            text->m_BestFit = authored.bestFit;
            text->m_MinFontSize = std::max(1, static_cast<int>(std::lround(authored.minFontSize * size)));
        }
    }
}

} // namespace vh
