#pragma once

#include "engine/core/Component.h"
#include "engine/core/OperationBinding.h"
#include "engine/math/Math.h"
#include "engine/ui/EventHandlers.h"

#include <string>
#include <vector>

namespace vh::engine
{

// An on-screen button that holds a named button of the input kit for as long as a finger (or the mouse)
// presses it, and calls the operations bound to its press ("m_OnPress") once when the finger goes down; its
// image darkens while held. With "m_Button" empty it feeds no named button, so a tap acts only through its
// bindings.
class TouchButton : public Component, public IPointerDownHandler, public IPointerUpHandler
{
public:
    std::string m_Button = "Jump";
    std::vector<OperationBinding> m_OnPress;
    // The image's colour is multiplied by this while held.
    float m_PressedShade = 0.7f;

    void Configure(const Config& config) override;
    void OnDisable() override;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    bool IsHeld() const { return m_Held; }

private:
    void SetHeld(bool held);
    std::string Source() const;

    int m_Pointer = 0;
    bool m_Held = false;
    Color m_RestColor;
};

} // namespace vh::engine
