#include "engine/touch/TouchLayoutHandle.h"

#include "engine/core/GameObject.h"
#include "engine/touch/TouchLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace vh::engine
{
namespace
{
float ScaleOf(const GameObject& object)
{
    const Canvas* canvas = object.GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1.f;
    return scale > 0.f ? scale : 1.f;
}
} // namespace

void TouchLayoutHandle::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void TouchLayoutHandle::OnBeginDrag(PointerEventData&)
{
    // The grip sits on the frame, which fills the control.
    const Transform* frame = m_Resize ? GetTransform().Parent() : nullptr;
    const Transform* control = frame ? frame->Parent() : nullptr;
    const auto* rect = control ? control->GetGameObject().GetComponent<RectTransform>() : nullptr;
    m_Width = rect ? rect->m_SizeDelta.x : 0.f;
}

void TouchLayoutHandle::OnDrag(PointerEventData& data)
{
    TouchLayout* layout = m_Layout.Get();
    if (!layout)
        return;
    const Vector2 delta = data.delta / ScaleOf(GetGameObject());
    if (!m_Resize)
    {
        layout->Move(m_Control, delta);
        return;
    }
    // Growing about the centre: the corner moves half as far as the width grows.
    m_Width += delta.x + delta.y;
    layout->Resize(m_Control, m_Width);
}

void TouchLayoutHandle::OnEndDrag(PointerEventData&) {}

} // namespace vh::engine
