/*
 * Passes presses, drags and lifts on a screen zone to a floating stick, which checks for itself
 * whether the pointer is its own.
 */
#include "engine/touch/TouchStickZone.h"

#include "engine/core/Config.h"
#include "engine/touch/TouchStick.h"

namespace vh::engine
{

void TouchStickZone::Configure(const Config& c) { c.ReadRef("m_Stick", m_Stick); }

void TouchStickZone::OnPointerDown(PointerEventData& data)
{
    if (TouchStick* stick = m_Stick.Get(); stick && stick->m_Floating)
        stick->FloatTo(data);
}

void TouchStickZone::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void TouchStickZone::OnDrag(PointerEventData& data)
{
    if (TouchStick* stick = m_Stick.Get(); stick && stick->m_Floating)
        stick->OnDrag(data);
}

void TouchStickZone::OnPointerUp(PointerEventData& data)
{
    // No check for floating here: a stick made fixed during a press must still hear the lift, or
    // it would stay held.
    if (TouchStick* stick = m_Stick.Get())
        stick->OnPointerUp(data);
}

} // namespace vh::engine
