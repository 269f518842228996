/*
 * Turns mouse, touch and scripted pointers into events for UI handlers. Each pointer keeps its own
 * state in m_Pointers, and Process takes it through one step: raycast, enter and exit, then press,
 * drag and release. Events go out through Execute or ExecuteHierarchy, and since a handler may
 * destroy objects or disable this component, targets are held as Refs and the state is tested
 * again after calls. Sending guards put off clearing m_Pointers until no caller is still using a
 * Pointer.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{
namespace
{

constexpr float kDoubleClickTime = 0.3f;

// The handler interfaces do not derive from Component, so a cross-cast finds them; a component
// that is disabled or inactive does not count.
template <class I>
bool HasHandler(const GameObject& go)
{
    for (Component* c : go.GetComponents<Component>())
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c))
            return true;
    return false;
}

// Calls every enabled handler of kind I on the object itself; false when it has none.
template <class I, class F>
bool Execute(GameObject* go, F&& call)
{
    if (!go || !go->ActiveInHierarchy())
        return false;
    // The targets are gathered before the first call because a handler may add, remove or disable
    // components; each is looked up again before its turn.
    std::vector<Ref<Component>> targets;
    for (Component* c : go->GetComponents<Component>())
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c))
            targets.emplace_back(c);
    for (const Ref<Component>& target : targets)
        if (Component* c = target.Get(); c && c->IsActiveAndEnabled())
            call(*dynamic_cast<I*>(c));
    return !targets.empty();
}

// The object itself or the nearest parent that has a handler of kind I.
template <class I>
GameObject* HandlerObject(GameObject* go)
{
    for (Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->Parent())
        if (HasHandler<I>(t->GetGameObject()))
            return &t->GetGameObject();
    return nullptr;
}

// Calls the handlers on one object only, the nearest with kind I, and returns it so that Press can
// remember who took the event.
template <class I, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& call)
{
    GameObject* target = HandlerObject<I>(go);
    if (target)
        Execute<I>(target, call);
    return target;
}

bool IsAncestorOrSelf(const GameObject& ancestor, const GameObject& go)
{
    for (const Transform* t = &go.GetTransform(); t; t = t->Parent())
        if (&t->GetGameObject() == &ancestor)
            return true;
    return false;
}

} // namespace

void EventSystem::Configure(const Config& c)
{
    c.Read("m_DragThreshold", m_DragThreshold);
    c.Read("m_ReadInput", m_ReadInput);
    c.Read("m_ScrollAxis", m_ScrollAxis);
    c.ReadRef("m_FirstSelected", m_FirstSelected);
}

EventSystem* EventSystem::Current()
{
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->ActiveScene().Singleton<EventSystem>() : nullptr;
}

void EventSystem::Start()
{
    if (m_FirstSelected)
        SetSelectedGameObject(m_FirstSelected.Get());
}

void EventSystem::Update()
{
    // Only the active scene's own event system reads input, so two of them do not send the same
    // press twice.
    if (!m_ReadInput || Current() != this)
        return;
    InputSystem* input = Input::System();
    if (!input)
        return;
    Sending sending(*this);
    ReadMouse(*input);
    if (Sends())
        ReadTouches(*input);
}

// Runs also when a handler disables the component in the middle of an event. Release clears
// p.pressed, which the interrupted Press or Drag then sees and stops; the entries themselves stay
// until the outermost Sending ends.
void EventSystem::OnDisable()
{
    Sending sending(*this);
    // Lifting every finger where it is: a drag in progress must end, or what it carries would be stranded.
    for (auto& [id, p] : m_Pointers)
        if (p.pressed)
            Release(p, Raycast(p.data.position));
    for (auto& [id, p] : m_Pointers)
        EnterExit(p.data, nullptr);
    m_ForgetPointers = true;
}

EventSystem::Sending::~Sending()
{
    // Process and its callers hold references into m_Pointers, so the map is emptied only when the
    // last nested guard goes.
    if (--m_System.m_SendDepth == 0 && m_System.m_ForgetPointers)
    {
        m_System.m_ForgetPointers = false;
        m_System.m_Pointers.clear();
    }
}

void EventSystem::ReadMouse(InputSystem& input)
{
    if (input.PointerLocked())
        return;
    const Vector2 position = input.PointerPosition();
    // Headless runs have a mouse that never moved: it must not hover whatever sits at the origin.
    if (!m_MouseSeen)
    {
        m_MouseSeen = position != Vector2(0.f) || input.PointerDelta() != Vector2(0.f) ||
                      input.GetKey(KeyCode::Mouse0) || input.GetKey(KeyCode::Mouse1) || input.GetKey(KeyCode::Mouse2);
        if (!m_MouseSeen)
            return;
    }
    static constexpr struct
    {
        int id;
        KeyCode key;
        PointerButton button;
    } buttons[] = {{kMouseLeftId, KeyCode::Mouse0, PointerButton::Left},
                   {kMouseRightId, KeyCode::Mouse1, PointerButton::Right},
                   {kMouseMiddleId, KeyCode::Mouse2, PointerButton::Middle}};
    for (const auto& b : buttons)
    {
        if (!Sends())
            return;
        const bool down = input.GetKeyDown(b.key);
        const bool up = input.GetKeyUp(b.key);
        // The right and middle buttons only matter while they are in use.
        if (b.id != kMouseLeftId && !down && !up && !m_Pointers.count(b.id))
            continue;
        Pointer& p = GetPointer(b.id);
        if (down)
            p.data.button = b.button;
        // Only the left button's pointer hovers while idle, so one mouse does not send enter and
        // exit three times.
        Process(p, position, down, up, b.id == kMouseLeftId);
    }
    const float scroll = m_ScrollAxis.empty() ? 0.f : input.GetAxisRaw(m_ScrollAxis);
    if (scroll != 0.f && Sends())
    {
        Pointer& p = GetPointer(kMouseLeftId);
        p.data.scrollDelta = {0.f, scroll};
        ExecuteHierarchy<IScrollHandler>(Raycast(position), [&](IScrollHandler& h) { h.OnScroll(p.data); });
        p.data.scrollDelta = Vector2(0.f);
    }
}

void EventSystem::ReadTouches(InputSystem& input)
{
    const std::uint64_t frame = Time::Frame();
    for (const Touch& touch : input.Touches())
    {
        if (!Sends())
            return;
        Pointer& p = GetPointer(touch.fingerId);
        // Marks the finger as seen in this frame; the loop at the end lifts those left with an
        // older frame.
        p.lastFrame = frame;
        const bool began = touch.phase == TouchPhase::Began;
        const bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        if (began)
            p.data.button = PointerButton::Left;
        // A second Began for a finger already down is treated as movement, not as a new press.
        Process(p, touch.position, began && !p.pressed, ended, false);
        if (ended)
        {
            EnterExit(p.data, nullptr);
            m_Pointers.erase(touch.fingerId);
        }
    }
    // A finger that vanished without an end is lifted where it was last seen.
    for (auto it = m_Pointers.begin(); it != m_Pointers.end() && Sends();)
    {
        if (it->first >= 0 && it->second.lastFrame != frame)
        {
            if (it->second.pressed)
                Release(it->second, Raycast(it->second.data.position));
            EnterExit(it->second.data, nullptr);
            it = m_Pointers.erase(it);
        }
        else
            ++it;
    }
}

EventSystem::Pointer& EventSystem::GetPointer(int id)
{
    Pointer& p = m_Pointers[id];
    p.data.pointerId = id;
    return p;
}

void EventSystem::Process(Pointer& p, const Vector2& position, bool pressNow, bool releaseNow, bool hover)
{
    PointerEventData& data = p.data;
    // A pointer seen for the first time has no earlier position, so its delta is 0 and not a jump
    // from the default one.
    data.delta = p.seen ? position - data.position : Vector2(0.f);
    data.position = position;
    p.seen = true;
    GameObject* hit = Raycast(position);
    data.pointerCurrentRaycast = hit;
    // Every handler may disable the event system, which lifts the pointer; nothing more is sent then.
    if (hover || p.pressed || pressNow)
        EnterExit(data, hit);
    // Press, drag and release in this order let a down and up within one frame still make a full
    // click.
    if (pressNow && Sends())
        Press(p, hit);
    if (p.pressed && Sends())
        Drag(p);
    if (releaseNow && Sends())
        Release(p, hit);
}

void EventSystem::Press(Pointer& p, GameObject* hit)
{
    PointerEventData& data = p.data;
    if (p.pressed)
        Release(p, hit);
    p.pressed = true;
    data.used = false;
    data.eligibleForClick = true;
    data.dragging = false;
    data.delta = Vector2(0.f);
    data.pressPosition = data.position;
    data.pointerPressRaycast = hit;

    SelectOnPress(hit);
    if (!p.pressed)
        return;

    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // A handler that lifted the pointer (by disabling the event system) has ended this press.
    if (!p.pressed)
        return;
    // With no pointer-down handler the press goes to the object a click would reach, which Release
    // compares with its own click target. A Button, which has no pointer-down handler, is matched
    // this way.
    if (!pressed)
        pressed = HandlerObject<IPointerClickHandler>(hit);

    const float now = Time::UnscaledNow();
    // Presses on the same object at times 10.0, 10.2 and 10.6 count 1, 2 and 1 again, as the last
    // gap of 0.4 is too long. The gap is measured from the press just before, not from the first.
    if (pressed && pressed == p.lastPress.Get() && now - data.clickTime < kDoubleClickTime)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;
    p.lastPress = pressed;

    data.pointerPress = pressed;
    data.rawPointerPress = hit;
    data.pointerDrag = HandlerObject<IDragHandler>(hit);
    // Told at the press, before any movement, so the object can turn off useDragThreshold before
    // Drag tests it, as TouchStick does.
    if (data.pointerDrag)
        Execute<IInitializePotentialDragHandler>(
            data.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Drag(Pointer& p)
{
    PointerEventData& data = p.data;
    if (!data.pointerDrag)
        return;
    if (!data.dragging)
    {
        const Vector2 moved = data.position - data.pressPosition;
        // With a threshold of 10, a move of (6, 7) is about 9.2 long and waits, while (6, 8) is
        // exactly 10 and starts the drag. Distance is taken from the press position, so slow
        // movement adds up.
        if (data.useDragThreshold && std::sqrt(moved.x * moved.x + moved.y * moved.y) < m_DragThreshold)
            return;
        if (!data.useDragThreshold && !data.IsPointerMoving())
            return;
        data.dragging = true;
        Execute<IBeginDragHandler>(data.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        if (!p.pressed)
            return;
        // The press belongs to the drag now: whatever took the pointer-down lets go and will not be clicked.
        if (data.pointerPress && data.pointerPress != data.pointerDrag)
        {
            Execute<IPointerUpHandler>(data.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
        }
    }
    // Tested again because the handlers above may have ended the press or destroyed the object.
    // delta is this frame's movement alone, so what was moved below the threshold in earlier
    // frames is not in it.
    if (p.pressed && data.dragging && data.pointerDrag && data.IsPointerMoving())
        Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(Pointer& p, GameObject* hit)
{
    PointerEventData& data = p.data;
    if (!p.pressed)
        return;
    // Cleared before any handler runs: one that disables the event system comes back into Release,
    // which then returns at once and sends nothing twice.
    p.pressed = false;
    data.pointerCurrentRaycast = hit;
    Execute<IPointerUpHandler>(data.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickTarget = HandlerObject<IPointerClickHandler>(hit);
    // A click needs the object that took the press to be the one found under the pointer now;
    // sliding off it before lifting gives none.
    if (data.pointerPress && data.pointerPress == clickTarget && data.eligibleForClick)
        Execute<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (data.pointerDrag && data.dragging)
    {
        ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(data); });
        Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    // Reset only now, because the handlers above still read these fields.
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
}

void EventSystem::EnterExit(PointerEventData& data, GameObject* target)
{
    GameObject* old = data.pointerEnter.Get();
    if (old == target)
        return;
    // The nearest object that both the old and the new target sit under keeps the pointer.
    GameObject* common = nullptr;
    // Between two buttons of one panel, common is the panel: the first button gets the exit, the
    // second the enter, and the panel hears nothing. With no target, common stays null and the
    // whole chain is left.
    if (old && target)
        for (Transform* t = &target->GetTransform(); t && !common; t = t->Parent())
            if (IsAncestorOrSelf(t->GetGameObject(), *old))
                common = &t->GetGameObject();
    if (old)
    {
        std::vector<Ref<GameObject>> leaving;
        for (Transform* t = &old->GetTransform(); t && &t->GetGameObject() != common; t = t->Parent())
            leaving.emplace_back(&t->GetGameObject());
        for (const Ref<GameObject>& go : leaving)
            Execute<IPointerExitHandler>(go.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    // Set between the two rounds: exit handlers still see the old object, enter handlers the new
    // one.
    data.pointerEnter = target;
    if (target)
    {
        std::vector<Ref<GameObject>> entering;
        for (Transform* t = &target->GetTransform(); t && &t->GetGameObject() != common; t = t->Parent())
            entering.emplace_back(&t->GetGameObject());
        for (const Ref<GameObject>& go : entering)
            Execute<IPointerEnterHandler>(go.Get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

void EventSystem::SelectOnPress(GameObject* hit)
{
    // Only the nearest object with a select handler is considered; if it refuses, its parents are
    // not tried and the selection is cleared, as it is by a press on empty space.
    GameObject* target = HandlerObject<ISelectHandler>(hit);
    if (target)
    {
        bool selectable = false;
        for (Component* c : target->GetComponents<Component>())
            if (auto* h = dynamic_cast<ISelectHandler*>(c); h && c->IsActiveAndEnabled() && h->IsSelectable())
                selectable = true;
        if (!selectable)
            target = nullptr;
    }
    if (target != m_Selected.Get())
        SetSelectedGameObject(target);
}

void EventSystem::SetSelectedGameObject(GameObject* object)
{
    // A deselect or select handler that calls this again would change m_Selected halfway through
    // the exchange, so nested changes are dropped.
    if (m_Selecting)
    {
        Log::Warning("The selected UI element was changed while a selection was being made; the change is ignored.");
        return;
    }
    if (object == m_Selected.Get())
        return;
    m_Selecting = true;
    BaseEventData data;
    Execute<IDeselectHandler>(m_Selected.Get(), [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // Changed between the two calls: OnDeselect runs with the old selection still in place,
    // OnSelect with the new one.
    m_Selected = object;
    Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(data); });
    m_Selecting = false;
}

GameObject* EventSystem::Raycast(const Vector2& screenPosition) const
{
    const std::vector<GameObject*> all = RaycastAll(screenPosition);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> EventSystem::RaycastAll(const Vector2& p) const
{
    std::vector<GameObject*> hits;
    UiTree::Walk(GetScene(), [&](const UiNode& node) {
        // Clips only shrink further down, so nothing below can be hit either.
        if (!node.clip.Contains(p))
            return false;
        // A miss still goes on to the children, which may reach outside their parent's rectangle;
        // only a clip ends the branch.
        if (!node.blocksRaycasts || !node.rect.Contains(p))
            return true;
        for (const Graphic* g : node.object->GetComponents<Graphic>())
            if (g->Enabled() && g->RaycastTarget())
            {
                hits.push_back(node.object);
                // One graphic is enough; without the break an object with two would be listed
                // twice.
                break;
            }
        return true;
    });
    std::reverse(hits.begin(), hits.end());
    return hits;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const
{
    const PointerEventData* data = GetPointerData(pointerId);
    return data && data->pointerCurrentRaycast;
}

// The result points into m_Pointers and dies with its entry, which for a finger is dropped when it
// lifts.
const PointerEventData* EventSystem::GetPointerData(int pointerId) const
{
    auto it = m_Pointers.find(pointerId);
    return it == m_Pointers.end() ? nullptr : &it->second.data;
}

void EventSystem::SimulatePointerDown(const Vector2& position, PointerButton button)
{
    if (!Sends())
        return;
    Sending sending(*this);
    Pointer& p = GetPointer(kScriptPointerId);
    // A down while the script pointer is still pressed lifts it first at the new position, and
    // that lift may disable this component.
    if (p.pressed)
        Process(p, position, false, true, true);
    if (!Sends())
        return;
    p.data.button = button;
    Process(p, position, true, false, true);
}

void EventSystem::SimulatePointerMove(const Vector2& position)
{
    if (!Sends())
        return;
    Sending sending(*this);
    Process(GetPointer(kScriptPointerId), position, false, false, true);
}

void EventSystem::SimulatePointerUp(const Vector2& position)
{
    if (!Sends())
        return;
    Sending sending(*this);
    Process(GetPointer(kScriptPointerId), position, false, true, true);
}

void EventSystem::SimulateClick(const Vector2& position, PointerButton button)
{
    SimulatePointerDown(position, button);
    SimulatePointerUp(position);
}

void EventSystem::SimulateDrag(const Vector2& from, const Vector2& to, int steps)
{
    // At least one step avoids dividing by zero. From (0, 0) to (100, 0) in 4 steps the pointer
    // stops at x = 25, 50, 75 and 100, so the release at the end adds no movement.
    steps = std::max(steps, 1);
    SimulatePointerDown(from);
    for (int i = 1; i <= steps; ++i)
        SimulatePointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    SimulatePointerUp(to);
}

void EventSystem::SimulateScroll(const Vector2& position, const Vector2& notches)
{
    if (!Sends())
        return;
    Sending sending(*this);
    Pointer& p = GetPointer(kScriptPointerId);
    Process(p, position, false, false, true);
    if (!Sends())
        return;
    p.data.scrollDelta = notches;
    ExecuteHierarchy<IScrollHandler>(Raycast(position), [&](IScrollHandler& h) { h.OnScroll(p.data); });
    p.data.scrollDelta = Vector2(0.f);
}

} // namespace vh::engine
