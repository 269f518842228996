/*
 * Scrolls content by shifting its anchored position behind a viewport. No scroll offset is stored:
 * Measured works it out from the located rectangles whenever it is needed. Dragging, the wheel and
 * direct calls all end in SetScrollPosition, which clamps to the limits and leaves a switched-off
 * axis alone. LateUpdate uses the same path to pull content back when its limit has shrunk.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

#include <algorithm>

namespace vh::engine
{

void ScrollRect::Configure(const Config& c)
{
    c.ReadRef("m_Content", m_Content);
    c.ReadRef("m_Viewport", m_Viewport);
    c.Read("m_Horizontal", m_Horizontal);
    c.Read("m_Vertical", m_Vertical);
    c.Read("m_ScrollSensitivity", m_ScrollSensitivity);
}

bool ScrollRect::Measured(Measure& out) const
{
    if (!m_Content)
        return false;
    UiNode content, view;
    const GameObject& viewObject = m_Viewport ? m_Viewport->GetGameObject() : GetGameObject();
    if (!UiTree::Locate(m_Content->GetGameObject(), content) || !UiTree::Locate(viewObject, view))
        return false;
    const Vector2 k = m_Content->LocalScale();
    // The content's own scale is divided out, because its anchored position counts in its parent's
    // units: a scale of 3 on screen with an own scale of 1.5 gives 2 pixels per unit.
    out.pixelsPerUnit = {k.x != 0.f ? content.scale.x / k.x : 1.f, k.y != 0.f ? content.scale.y / k.y : 1.f};
    if (out.pixelsPerUnit.x == 0.f || out.pixelsPerUnit.y == 0.f)
        return false;
    // With the viewport's top at pixel 160, the content's at 100 and 2 pixels per unit, the scroll
    // is 30.
    out.scroll = (view.rect.Min() - content.rect.Min()) / out.pixelsPerUnit;
    // Content smaller than the view would give a negative limit; zero keeps it at its start.
    out.max = glm::max(Vector2(0.f), (content.rect.Size() - view.rect.Size()) / out.pixelsPerUnit);
    return true;
}

Vector2 ScrollRect::ScrollPosition() const
{
    Measure m;
    return Measured(m) ? m.scroll : Vector2(0.f);
}

Vector2 ScrollRect::MaxScroll() const
{
    Measure m;
    return Measured(m) ? m.max : Vector2(0.f);
}

void ScrollRect::SetScrollPosition(const Vector2& position)
{
    Measure m;
    if (!Measured(m))
        return;
    const Vector2 target = glm::clamp(position, Vector2(0.f), m.max);
    Vector2 move = target - m.scroll;
    if (!m_Horizontal)
        move.x = 0.f;
    if (!m_Vertical)
        move.y = 0.f;
    // Scrolling further down moves the content up, hence the subtraction.
    if (move.x != 0.f || move.y != 0.f)
        m_Content->SetAnchoredPosition(m_Content->m_AnchoredPosition - move);
}

void ScrollRect::ScrollBy(const Vector2& amount) { SetScrollPosition(ScrollPosition() + amount); }

void ScrollRect::LateUpdate()
{
    // Content that shrank (slots hidden, lines removed) must not stay scrolled past its end.
    Measure m;
    if (Measured(m) && (m.scroll != glm::clamp(m.scroll, Vector2(0.f), m.max)))
        SetScrollPosition(m.scroll);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { m_Dragging = false; }

// A drag with another button leaves the flag false, so OnDrag ignores it.
void ScrollRect::OnBeginDrag(PointerEventData& data) { m_Dragging = data.button == PointerButton::Left; }

void ScrollRect::OnDrag(PointerEventData& data)
{
    if (!m_Dragging)
        return;
    Measure m;
    // The pointer's pixels become canvas units, negated so the content follows the pointer: 20
    // pixels up at 2 pixels per unit scrolls 10 further down.
    if (Measured(m))
        ScrollBy(-data.delta / m.pixelsPerUnit);
}

void ScrollRect::OnEndDrag(PointerEventData&) { m_Dragging = false; }

void ScrollRect::OnScroll(PointerEventData& data)
{
    // A positive notch goes towards the top, which is a smaller scroll position.
    ScrollBy({-data.scrollDelta.x * m_ScrollSensitivity, -data.scrollDelta.y * m_ScrollSensitivity});
}

} // namespace vh::engine
