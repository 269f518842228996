#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

#include <string>

namespace vh::engine
{

class TouchLayout;

// The frame over a control in the layout's edit mode (drag to move it) or its corner grip (drag to resize).
class TouchLayoutHandle : public Component,
                          public IInitializePotentialDragHandler,
                          public IBeginDragHandler,
                          public IDragHandler,
                          public IEndDragHandler
{
public:
    Ref<TouchLayout> m_Layout;
    std::string m_Control;
    bool m_Resize = false;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

private:
    float m_Width = 0.f;
};

} // namespace vh::engine
