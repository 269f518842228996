#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/UiRect.h"

namespace vh::engine
{

// The rectangle of a UI object inside its parent's rectangle, in canvas units (y grows downwards).
// Anchors are fractions of the parent's rectangle ((0, 0) its top-left corner, (1, 1) its bottom-right);
// with both anchors at one point the element has the size m_SizeDelta, otherwise it stretches between them
// and m_SizeDelta is added to the stretched size. The pivot is the point (as a fraction of the element's
// own size) that m_AnchoredPosition places relative to the anchors, and around which the object's scale
// applies. The object's Transform still carries the hierarchy and the scale (x, y); its position is not
// used by the UI. A UI object without a RectTransform fills its parent.
class RectTransform : public Component
{
public:
    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_SizeDelta{100.f, 100.f};
    Vector2 m_AnchoredPosition{0.f, 0.f};

    void Configure(const Config& config) override;

    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& pivot) { m_Pivot = pivot; }
    void SetSizeDelta(const Vector2& size) { m_SizeDelta = size; }
    void SetAnchoredPosition(const Vector2& position) { m_AnchoredPosition = position; }
    Vector2 LocalScale() const;
    void SetLocalScale(const Vector2& scale);

    // The element's rectangle in the space of a parent whose rectangle is `parent`, before any scale.
    UiRect ComputeLocalRect(const UiRect& parent) const;

    // Where the element is on the screen now, in pixels; an empty rectangle when it is not under an active
    // canvas or is inactive.
    UiRect ScreenRect() const;
    // The element's own rectangle in canvas units, laid out in its parent (layout groups included).
    UiRect Rect() const;
};

} // namespace vh::engine
