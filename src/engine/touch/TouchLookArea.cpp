/*
 * Turns a finger's drag across an area into per-frame amounts on two input axes. The first pointer
 * down owns the area until it lifts; its drag deltas add up, and LateUpdate writes the scaled sum
 * to the axes and starts again from zero.
 */
#include "engine/touch/TouchLookArea.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"

namespace vh::engine
{

void TouchLookArea::Configure(const Config& c)
{
    c.Read("m_HorizontalAxis", m_HorizontalAxis);
    c.Read("m_VerticalAxis", m_VerticalAxis);
    c.Read("m_Sensitivity", m_Sensitivity);
}

std::string TouchLookArea::Source() const { return "touch " + GetGameObject().Path(); }

void TouchLookArea::Awake()
{
    if (InputSystem* input = Input::System())
    {
        // The amounts are finished per-frame movement; smoothing would make the view lag behind
        // the finger.
        input->SetAxisUnsmoothed(m_HorizontalAxis);
        input->SetAxisUnsmoothed(m_VerticalAxis);
    }
}

void TouchLookArea::OnPointerDown(PointerEventData& data)
{
    if (m_Held)
        return;
    m_Held = true;
    m_Pointer = data.pointerId;
}

void TouchLookArea::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void TouchLookArea::OnDrag(PointerEventData& data)
{
    if (m_Held && data.pointerId == m_Pointer)
        m_Moved += data.delta;
}

void TouchLookArea::OnPointerUp(PointerEventData& data)
{
    if (data.pointerId == m_Pointer)
        m_Held = false;
}

void TouchLookArea::LateUpdate()
{
    // The sum of this frame's movement, read by the game from the next frame on; screen y grows downwards.
    if (!m_Published && m_Moved == Vector2(0.f))
        return;
    if (InputSystem* input = Input::System())
    {
        input->SetAxis(m_HorizontalAxis, m_Moved.x * m_Sensitivity, Source());
        input->SetAxis(m_VerticalAxis, -m_Moved.y * m_Sensitivity, Source());
    }
    // Stays true for one frame after movement, so the next still frame writes 0 and the view
    // stops: 30 pixels at 0.1 give 3, then 0, then no more writes.
    m_Published = m_Moved != Vector2(0.f);
    m_Moved = Vector2(0.f);
}

void TouchLookArea::OnDisable()
{
    m_Held = false;
    m_Moved = Vector2(0.f);
    if (InputSystem* input = Input::System())
        input->ClearSource(Source());
    m_Published = false;
}

} // namespace vh::engine
