#pragma once

#include "engine/core/Component.h"
#include "engine/core/OperationBinding.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

#include <functional>
#include <vector>

namespace vh::engine
{

// Calls its click listeners when the pointer's left button is pressed and released over it, or when code
// presses it. Needs a raycast target (an Image) on its object or below to be hit. A click first calls the
// operations bound in content ("m_OnClick", in order), then the listeners added by code.
class Button : public Component, public IPointerClickHandler, public ISelectHandler
{
public:
    bool m_Interactable = true;
    std::vector<OperationBinding> m_OnClick;

    void Configure(const Config& config) override;

    UiEvent<>::Id AddClickListener(std::function<void()> listener)
    {
        return m_ClickListeners.AddListener(std::move(listener));
    }
    bool RemoveClickListener(UiEvent<>::Id id) { return m_ClickListeners.RemoveListener(id); }
    void RemoveAllClickListeners() { m_ClickListeners.RemoveAllListeners(); }
    UiEvent<>& OnClick() { return m_ClickListeners; }

    // Interactable, enabled, active, and no canvas group above forbids it.
    bool IsInteractable() const;
    void SetInteractable(bool interactable) { m_Interactable = interactable; }
    // Calls the listeners, as a click would; false (and nothing called) when the button cannot be used.
    bool Press();

    void OnPointerClick(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    bool IsSelectable() const override { return IsInteractable(); }

private:
    UiEvent<> m_ClickListeners;
};

} // namespace vh::engine
