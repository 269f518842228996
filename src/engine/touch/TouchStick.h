#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

#include <string>

namespace vh::engine
{

class RectTransform;

// The on-screen movement stick: pressed anywhere on its rectangle, it follows the finger (or the mouse) and
// writes the offset from its centre to two axes of the input kit, so the speed follows how far the finger
// has moved. Let go, it springs back to the centre and both axes return to 0.
class TouchStick : public Component,
                   public IPointerDownHandler,
                   public IInitializePotentialDragHandler,
                   public IDragHandler,
                   public IPointerUpHandler
{
public:
    std::string m_HorizontalAxis = "Horizontal";
    std::string m_VerticalAxis = "Vertical";
    // Canvas units from the centre for a full deflection; 0 = half the stick's width.
    float m_Radius = 0.f;
    // Share of the radius that still reads as 0.
    float m_DeadZone = 0.1f;
    // The knob moved with the finger (optional).
    Ref<RectTransform> m_Knob;
    // Floating, the stick comes to where a finger lands on its zone (TouchStickZone) and goes back to its
    // place when the finger lifts; fixed, it stays where it is laid out.
    bool m_Floating = false;

    void Configure(const Config& config) override;
    void OnDisable() override;

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    // The deflection now, each part -1..1 (y up).
    Vector2 Value() const { return m_Value; }
    bool IsHeld() const { return m_Held; }

    // A finger landed on the stick's zone at `data.position`: a floating stick centres there (kept inside
    // the safe area) and takes the press as its own.
    void FloatTo(PointerEventData& data);

private:
    void MoveTo(const Vector2& screenPosition);
    void Release();
    std::string Source() const;

    Vector2 m_Value{0.f};
    int m_Pointer = 0;
    bool m_Held = false;
    bool m_Floated = false;
    Vector2 m_Home{0.f};
};

} // namespace vh::engine
