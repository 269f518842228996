#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace vh::engine
{

enum class PointerButton
{
    Left = 0,
    Right = 1,
    Middle = 2,
};

// What a UI event handler is told. Positions are screen pixels from the top-left corner.
struct BaseEventData
{
    // A handler may mark the event as used; later handlers of the same event can check it.
    bool used = false;
};

// One pointer (the mouse, one finger or a scripted pointer) as the event system tracks it from press to
// release.
struct PointerEventData : BaseEventData
{
    int pointerId = 0;
    PointerButton button = PointerButton::Left;
    Vector2 position{0.f};
    // Movement since the previous event of this pointer.
    Vector2 delta{0.f};
    Vector2 pressPosition{0.f};
    // Mouse-wheel notches; positive scrolls towards the top.
    Vector2 scrollDelta{0.f};

    // The topmost raycast target under the pointer now (at the end of a drag: where it was released).
    Ref<GameObject> pointerCurrentRaycast;
    // The raycast target hit when the pointer went down.
    Ref<GameObject> pointerPressRaycast;
    // The object that handled the press (pointer-down handler, else click handler), and the raw hit.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    // The object being dragged (the one with the drag handler found from the pressed hit).
    Ref<GameObject> pointerDrag;
    // The object the pointer is over, for enter and exit.
    Ref<GameObject> pointerEnter;

    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0.f;
    // False lets a drag begin with the first movement instead of after the drag threshold.
    bool useDragThreshold = true;

    bool IsPointerMoving() const { return delta.x != 0.f || delta.y != 0.f; }
};

} // namespace vh::engine
