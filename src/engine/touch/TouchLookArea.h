#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

#include <string>

namespace vh::engine
{

// The on-screen look area: dragging a finger (or the mouse) across it turns the view. The movement of each
// frame goes to two axes of the input kit as per-frame amounts, like mouse movement.
class TouchLookArea : public Component,
                      public IPointerDownHandler,
                      public IInitializePotentialDragHandler,
                      public IDragHandler,
                      public IPointerUpHandler
{
public:
    std::string m_HorizontalAxis = "Mouse X";
    std::string m_VerticalAxis = "Mouse Y";
    // Axis units per screen pixel dragged (the mouse's are 0.1).
    float m_Sensitivity = 0.1f;

    void Configure(const Config& config) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

private:
    std::string Source() const;

    Vector2 m_Moved{0.f};
    int m_Pointer = 0;
    bool m_Held = false;
    bool m_Published = false;
};

} // namespace vh::engine
