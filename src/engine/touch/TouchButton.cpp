/*
 * Turns a finger's press into a held input button, a run of bound operations and a darkened image.
 * OnPointerDown, OnPointerUp and OnDisable all go through SetHeld, which acts only on a change, so
 * presses and releases stay paired.
 */
#include "engine/touch/TouchButton.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"

namespace vh::engine
{

void TouchButton::Configure(const Config& c)
{
    c.Read("m_Button", m_Button);
    c.Read("m_PressedShade", m_PressedShade);
    OperationBinding::ReadList(c, "m_OnPress", m_OnPress);
}

std::string TouchButton::Source() const { return "touch " + GetGameObject().Path(); }

// A button disabled under a finger is let go here, so the named button isn't left held.
void TouchButton::OnDisable() { SetHeld(false); }

void TouchButton::OnPointerDown(PointerEventData& data)
{
    if (m_Held)
        return;
    m_Pointer = data.pointerId;
    SetHeld(true);
    // The loop runs over a copy, because an operation may change m_OnPress or destroy this button,
    // hence also the IsAlive test before each one.
    const std::vector<OperationBinding> bindings = m_OnPress;
    for (const OperationBinding& binding : bindings)
        if (IsAlive())
            binding.Invoke();
}

void TouchButton::OnPointerUp(PointerEventData& data)
{
    // Only the pointer that pressed can release; a second finger lifting changes nothing.
    if (data.pointerId == m_Pointer)
        SetHeld(false);
}

void TouchButton::SetHeld(bool held)
{
    if (held == m_Held)
        return;
    m_Held = held;
    if (InputSystem* input = Input::System(); input && !m_Button.empty())
    {
        input->SetButton(m_Button, held, Source());
        // A tap shorter than a frame still counts as a press.
        if (held)
            input->PressButton(m_Button);
    }
    if (auto* image = GetGameObject().GetComponent<Image>())
    {
        if (held)
        {
            // The colour is taken at each press and put back on release. With a shade of 0.7, a
            // red of 0.5 shows as 0.35, while alpha stays.
            m_RestColor = image->GetColor();
            const Color& c = m_RestColor;
            image->SetColor({c.r * m_PressedShade, c.g * m_PressedShade, c.b * m_PressedShade, c.a});
        }
        else
            image->SetColor(m_RestColor);
    }
}

} // namespace vh::engine
