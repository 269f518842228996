#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace vh::engine
{

class RectTransform;

// A view onto content larger than itself, scrolled by dragging or with the wheel. It clips everything below
// it to its own rectangle. The content is moved through its anchored position and kept inside the viewport:
// its top-left edge never comes below or right of the viewport's, and it is not scrolled further than its
// size allows.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler
{
public:
    Ref<RectTransform> m_Content;
    // None: the scroll view's own rectangle.
    Ref<RectTransform> m_Viewport;
    bool m_Horizontal = false;
    bool m_Vertical = true;
    float m_ScrollSensitivity = 30.f; // canvas units per wheel notch

    void Configure(const Config& config) override;
    void LateUpdate() override;

    // How far the content is scrolled from its start, in canvas units (y downwards); and the most it can be.
    Vector2 ScrollPosition() const;
    Vector2 MaxScroll() const;
    void SetScrollPosition(const Vector2& position);
    void ScrollBy(const Vector2& amount);
    bool IsDragging() const { return m_Dragging; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

private:
    struct Measure
    {
        Vector2 scroll{0.f};
        Vector2 max{0.f};
        Vector2 pixelsPerUnit{1.f}; // screen pixels per canvas unit of the content's parent
    };
    bool Measured(Measure& out) const;

    bool m_Dragging = false;
};

} // namespace vh::engine
