/*
 * Turns the position of one finger on a stick into two axis values and moves the knob to match. A
 * press claims the stick, directly or through FloatTo once the stick has moved to the finger, and
 * MoveTo then recomputes everything from the absolute position at each drag. Lifting the finger
 * and disabling the stick both end in Release.
 */
#include "engine/touch/TouchStick.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace vh::engine
{

void TouchStick::Configure(const Config& c)
{
    c.Read("m_HorizontalAxis", m_HorizontalAxis);
    c.Read("m_VerticalAxis", m_VerticalAxis);
    c.Read("m_Radius", m_Radius);
    c.Read("m_DeadZone", m_DeadZone);
    c.ReadRef("m_Knob", m_Knob);
    c.Read("m_Floating", m_Floating);
}

void TouchStick::FloatTo(PointerEventData& data)
{
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    // A held stick stays put, so a second finger on the zone cannot pull it away from the first.
    if (!m_Floating || m_Held || !rt)
        return;
    const UiRect rect = rt->ScreenRect();
    const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1.f;
    if (rect.Empty() || scale <= 0.f)
        return;
    // The centre goes to the finger, as near as the safe area lets the whole stick come.
    const UiRect safe = Canvas::SafeArea();
    const Vector2 half = rect.Size() * 0.5f;
    const Vector2 low = safe.Min() + half;
    // The max keeps the clamp range valid when the stick is larger than the safe area. With a 200
    // pixel stick and a safe area from 0 to 1280, x is held to 100..1180, so a finger at 40
    // centres it at 100.
    const Vector2 high = glm::max(low, safe.Max() - half);
    const Vector2 centre = glm::clamp(data.position, low, high);
    m_Home = rt->m_AnchoredPosition;
    m_Floated = true;
    rt->SetAnchoredPosition(m_Home + (centre - rect.Center()) / scale);
    // Pressed only after the move, so the deflection is measured from the new centre.
    OnPointerDown(data);
}

std::string TouchStick::Source() const { return "touch " + GetGameObject().Path(); }

void TouchStick::OnDisable() { Release(); }

void TouchStick::OnPointerDown(PointerEventData& data)
{
    if (m_Held)
        return;
    m_Held = true;
    m_Pointer = data.pointerId;
    MoveTo(data.position);
}

void TouchStick::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void TouchStick::OnDrag(PointerEventData& data)
{
    if (m_Held && data.pointerId == m_Pointer)
        MoveTo(data.position);
}

void TouchStick::OnPointerUp(PointerEventData& data)
{
    if (m_Held && data.pointerId == m_Pointer)
        Release();
}

void TouchStick::MoveTo(const Vector2& screen)
{
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    const UiRect rect = rt ? rt->ScreenRect() : UiRect{};
    if (rect.Empty())
        return;
    // The radius is in canvas units; the pointer is in screen pixels.
    const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1.f;
    const float radius = m_Radius > 0.f ? m_Radius * scale : rect.width * 0.5f;
    Vector2 offset = (screen - rect.Center()) / radius;
    const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    if (length > 1.f)
        offset /= length;
    const Vector2 knob = offset * (radius / scale);
    // Past the dead zone the value rises from 0 again, so small moves don't jump.
    const float dead = Math::Clamp(m_DeadZone, 0.f, 0.95f);
    const float l = std::min(length, 1.f);
    // With a dead zone of 0.1, a finger at 0.55 of the radius gives 0.45 / 0.9 = 0.5. The cap of
    // 0.95 above keeps the divisor from reaching 0.
    const float live = l <= dead ? 0.f : (l - dead) / (1.f - dead);
    // offset has length l here, so dividing by l leaves only the direction; y is negated because
    // screen y grows downwards.
    m_Value = l > 0.f ? Vector2(offset.x, -offset.y) / l * live : Vector2(0.f);
    if (InputSystem* input = Input::System())
    {
        input->SetAxis(m_HorizontalAxis, m_Value.x, Source());
        input->SetAxis(m_VerticalAxis, m_Value.y, Source());
    }
    if (RectTransform* k = m_Knob.Get())
        k->SetAnchoredPosition(knob);
}

void TouchStick::Release()
{
    m_Held = false;
    // Only FloatTo saves a home, so a stick that has not floated is not moved.
    if (m_Floated)
    {
        m_Floated = false;
        if (auto* rt = GetGameObject().GetComponent<RectTransform>())
            rt->SetAnchoredPosition(m_Home);
    }
    m_Value = Vector2(0.f);
    if (InputSystem* input = Input::System())
    {
        input->SetAxis(m_HorizontalAxis, 0.f, Source());
        input->SetAxis(m_VerticalAxis, 0.f, Source());
    }
    if (RectTransform* k = m_Knob.Get())
        k->SetAnchoredPosition({0.f, 0.f});
}

} // namespace vh::engine
