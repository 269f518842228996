#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace vh::engine
{

class TouchStick;

// Where a floating movement stick may appear: a finger landing here brings `m_Stick` to it (TouchStick::
// FloatTo), and the drag and the lift go on to the stick. With the stick fixed it does nothing; the layout
// shows the zone only while the stick floats.
class TouchStickZone : public Component,
                       public IPointerDownHandler,
                       public IInitializePotentialDragHandler,
                       public IDragHandler,
                       public IPointerUpHandler
{
public:
    Ref<TouchStick> m_Stick;

    void Configure(const Config& config) override;

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
};

} // namespace vh::engine
