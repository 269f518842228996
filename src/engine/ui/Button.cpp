/*
 * Runs a button's bound operations and then its code listeners on a left click or a call to Press,
 * provided the button is interactable at that moment.
 */
#include "engine/ui/Button.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

#include <memory>

namespace vh::engine
{

void Button::Configure(const Config& c)
{
    c.Read("m_Interactable", m_Interactable);
    OperationBinding::ReadList(c, "m_OnClick", m_OnClick);
}

bool Button::IsInteractable() const
{
    return m_Interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetGameObject());
}

bool Button::Press()
{
    if (!IsInteractable())
        return false;
    // A copy: an operation may destroy this button.
    const std::vector<OperationBinding> bindings = m_OnClick;
    // Held here so it can still be asked after the button is gone; once alive turns false, the
    // remaining operations are skipped and m_ClickListeners, a member of this object, is not
    // touched.
    const std::shared_ptr<LifeToken> life = Life();
    for (const OperationBinding& binding : bindings)
        if (life->alive)
            binding.Invoke();
    if (life->alive)
        m_ClickListeners.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData& data)
{
    if (data.button == PointerButton::Left)
        Press();
}

void Button::OnSelect(BaseEventData&) {}

} // namespace vh::engine
