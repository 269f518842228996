#include "engine/ui/Button.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace vh::engine
{

void Button::Configure(const Config& c) { c.Read("m_Interactable", m_Interactable); }

bool Button::IsInteractable() const
{
    return m_Interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetGameObject());
}

bool Button::Press()
{
    if (!IsInteractable())
        return false;
    m_OnClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData& data)
{
    if (data.button == PointerButton::Left)
        Press();
}

void Button::OnSelect(BaseEventData&) {}

} // namespace vh::engine
