/*
 * Turns SDL events into the key, axis, button, pointer and touch values an InputSystem works with.
 * HandleEvent routes each event to a handler, which passes key and pointer changes on at once and
 * records held, tapped and accumulated state in the members. EndEvents then works out the bound
 * axes and buttons from that state, empties the per-frame part and publishes the touches, so it
 * has to run after the frame's events. Sticks and pad buttons are polled there instead of being
 * tracked from events. ApplyPointerState goes the other way, carrying the kit's pointer wishes to
 * SDL.
 */
#include "engine/input/SdlInputDevices.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{

namespace
{
const char* kKeyboard = InputSystem::KeyboardSource;
const char* kMouse = InputSystem::MouseSource;
const char* kGamepad = InputSystem::GamepadSource;
const char* kTouch = "touch";

// An empty `wanted` list gives false, so a binding without keys or mouse buttons reads as not
// held.
bool AnyIn(const std::vector<int>& wanted, const std::set<int>& have)
{
    return std::any_of(wanted.begin(), wanted.end(), [&](int k) { return have.count(k) > 0; });
}
} // namespace

// Announces that the pointer can be locked before SDL has been asked; ApplyPointerState takes a
// lock back if SDL then refuses it.
SdlInputDevices::SdlInputDevices(InputSystem& input) : m_Input(input) { m_Input.SetPointerLockAvailable(true); }

// Delegates first, so m_Input is already bound when the body hands the defaults over.
SdlInputDevices::SdlInputDevices(InputSystem& input, InputBindings bindings) : SdlInputDevices(input)
{
    m_Input.SetDefaultBindings(std::move(bindings));
}

SdlInputDevices::~SdlInputDevices()
{
    // The handles must be closed while the controller subsystem is still running, so this loop
    // comes before the quit.
    for (auto& [id, controller] : m_Controllers)
        SDL_GameControllerClose(controller);
    // Balances the SDL_InitSubSystem in OpenControllers, and is skipped if that was not called or
    // failed.
    if (m_ControllersStarted)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInputDevices::OpenControllers()
{
    // SDL counts subsystem starts, and the destructor quits once, so a second call must not start
    // it again.
    if (m_ControllersStarted)
        return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        // Failure is not fatal: the flag stays false, OnControllerAdded then ignores devices, and
        // a later call may try again.
        Log::Warning(std::string("Game controllers are not available: ") + SDL_GetError());
        return;
    }
    m_ControllersStarted = true;
    // Controllers already plugged in arrive as "added" events too.
}

// Maps a physical key position, not the character the layout prints on it. Keys without a
// counterpart give KeyCode::None, which callers must check for.
KeyCode SdlInputDevices::KeyCodeFor(SDL_Scancode s)
{
    // Works by offset, so the KeyCode letters must stay consecutive as SDL's are: SDL_SCANCODE_C
    // is A + 2 and becomes KeyCode::A + 2. The digit and function key ranges below rest on the
    // same rule.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s)
    {
    // SDL places 0 after 9, not before 1, so the range above can't cover it.
    case SDL_SCANCODE_0:
        return KeyCode::Alpha0;
    case SDL_SCANCODE_BACKSPACE:
        return KeyCode::Backspace;
    case SDL_SCANCODE_TAB:
        return KeyCode::Tab;
    case SDL_SCANCODE_RETURN:
        return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE:
        return KeyCode::Escape;
    case SDL_SCANCODE_SPACE:
        return KeyCode::Space;
    case SDL_SCANCODE_APOSTROPHE:
        return KeyCode::Quote;
    case SDL_SCANCODE_COMMA:
        return KeyCode::Comma;
    case SDL_SCANCODE_MINUS:
        return KeyCode::Minus;
    case SDL_SCANCODE_PERIOD:
        return KeyCode::Period;
    case SDL_SCANCODE_SLASH:
        return KeyCode::Slash;
    case SDL_SCANCODE_SEMICOLON:
        return KeyCode::Semicolon;
    case SDL_SCANCODE_EQUALS:
        return KeyCode::Equals;
    case SDL_SCANCODE_LEFTBRACKET:
        return KeyCode::LeftBracket;
    case SDL_SCANCODE_BACKSLASH:
        return KeyCode::Backslash;
    case SDL_SCANCODE_RIGHTBRACKET:
        return KeyCode::RightBracket;
    case SDL_SCANCODE_GRAVE:
        return KeyCode::BackQuote;
    case SDL_SCANCODE_DELETE:
        return KeyCode::Delete;
    case SDL_SCANCODE_UP:
        return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
        return KeyCode::DownArrow;
    case SDL_SCANCODE_RIGHT:
        return KeyCode::RightArrow;
    case SDL_SCANCODE_LEFT:
        return KeyCode::LeftArrow;
    case SDL_SCANCODE_INSERT:
        return KeyCode::Insert;
    case SDL_SCANCODE_HOME:
        return KeyCode::Home;
    case SDL_SCANCODE_END:
        return KeyCode::End;
    case SDL_SCANCODE_PAGEUP:
        return KeyCode::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
        return KeyCode::PageDown;
    case SDL_SCANCODE_RSHIFT:
        return KeyCode::RightShift;
    case SDL_SCANCODE_LSHIFT:
        return KeyCode::LeftShift;
    case SDL_SCANCODE_RCTRL:
        return KeyCode::RightControl;
    case SDL_SCANCODE_LCTRL:
        return KeyCode::LeftControl;
    case SDL_SCANCODE_RALT:
        return KeyCode::RightAlt;
    case SDL_SCANCODE_LALT:
        return KeyCode::LeftAlt;
    default:
        return KeyCode::None;
    }
}

// Returns the lowest id no current finger uses: with 0 and 2 taken it gives 1. The search ends
// because m_Fingers is finite.
int SdlInputDevices::FreeFingerId() const
{
    for (int id = 0;; ++id)
        if (std::none_of(m_Fingers.begin(), m_Fingers.end(), [id](const auto& f) { return f.second.id == id; }))
            return id;
}

void SdlInputDevices::HandleEvent(const SDL_Event& e)
{
    switch (e.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(e.key);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        OnMouseButton(e.button);
        break;
    case SDL_MOUSEMOTION:
        OnMouseMotion(e.motion);
        break;
    case SDL_MOUSEWHEEL:
        OnMouseWheel(e.wheel);
        break;
    case SDL_FINGERDOWN:
        OnFingerDown(e.tfinger);
        break;
    case SDL_FINGERMOTION:
        OnFingerMotion(e.tfinger);
        break;
    case SDL_FINGERUP:
        OnFingerUp(e.tfinger);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        OnControllerAdded(e.cdevice);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        OnControllerRemoved(e.cdevice);
        break;
    // Only the press matters here, for the press report; whether a button is held is polled in
    // EndEvents, so no release event is needed.
    case SDL_CONTROLLERBUTTONDOWN:
        OnControllerButton(e.cbutton);
        break;
    case SDL_CONTROLLERAXISMOTION:
        OnControllerAxis(e.caxis);
        break;
    // Key releases may go to another window once focus is gone, so everything held is dropped now.
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            ReleaseAll();
        break;
    default:
        break;
    }
}

void SdlInputDevices::OnKey(const SDL_KeyboardEvent& e)
{
    // Auto-repeat sends further downs for a held key; letting them through would report and tap it
    // again and again.
    if (e.repeat)
        return;
    const int code = e.keysym.scancode;
    const KeyCode key = KeyCodeFor(e.keysym.scancode);
    if (e.type == SDL_KEYDOWN)
    {
        // SDL gives an empty string for a scancode without a name, and such a key is not reported.
        if (const char* name = SDL_GetScancodeName(e.keysym.scancode); name && *name)
            m_Input.ReportPress({false, name});
        // The sets hold raw scancodes because the bindings are matched against those. A key
        // without a KeyCode can therefore still drive a bound axis or button.
        m_KeysHeld.insert(code);
        m_KeysTapped.insert(code);
        if (key != KeyCode::None)
            m_Input.SetKey(key, true, kKeyboard);
        return;
    }
    // Erased before the KeyCode check, or an unmapped key would stay held for the bindings.
    m_KeysHeld.erase(code);
    if (key == KeyCode::None)
        return;
    m_Input.SetKey(key, false, kKeyboard);
    // Down and up between two frames: the frame must still see the press.
    if (m_KeysTapped.count(code))
        m_Input.PressKey(key);
}

void SdlInputDevices::OnMouseButton(const SDL_MouseButtonEvent& e)
{
    // SDL also makes mouse events out of touches. Fingers have their own handlers, so taking these
    // too would count one touch twice.
    if (e.which == SDL_TOUCH_MOUSEID)
        return;
    const int b = e.button;
    const KeyCode key = b == SDL_BUTTON_LEFT     ? KeyCode::Mouse0
                        : b == SDL_BUTTON_RIGHT  ? KeyCode::Mouse1
                        : b == SDL_BUTTON_MIDDLE ? KeyCode::Mouse2
                                                 : KeyCode::None;
    // In relative mode the pointer is locked, so the event's position is left unused.
    if (!m_Relative)
        m_Input.SetPointer({static_cast<float>(e.x), static_cast<float>(e.y)});
    if (e.type == SDL_MOUSEBUTTONDOWN)
    {
        m_MouseHeld.insert(b);
        m_MouseTapped.insert(b);
        // Buttons without a name are tracked but not reported.
        if (const char* name = InputBindings::MouseButtonName(b))
            m_Input.ReportPress({false, name});
        if (key != KeyCode::None)
            m_Input.SetKey(key, true, kMouse);
        return;
    }
    m_MouseHeld.erase(b);
    if (key == KeyCode::None)
        return;
    m_Input.SetKey(key, false, kMouse);
    // Still in the tapped set means the press came after the last EndEvents, so the press is
    // passed on separately, as for keys.
    if (m_MouseTapped.count(b))
        m_Input.PressKey(key);
}

void SdlInputDevices::OnMouseMotion(const SDL_MouseMotionEvent& e)
{
    if (e.which == SDL_TOUCH_MOUSEID)
        return;
    // Motion adds up until EndEvents: events of 2, 5 and -1 leave a delta of 6. The free pointer
    // needs only its latest position.
    if (m_Relative)
        m_MouseDelta += Vector2(static_cast<float>(e.xrel), static_cast<float>(e.yrel));
    else
        m_Input.SetPointer({static_cast<float>(e.x), static_cast<float>(e.y)});
}

void SdlInputDevices::OnMouseWheel(const SDL_MouseWheelEvent& e)
{
    if (e.which == SDL_TOUCH_MOUSEID)
        return;
    // With flipped scrolling SDL delivers the opposite sign; negating it makes a flipped -1 count
    // as +1. Several notches in a frame add up.
    m_Wheel += static_cast<float>(e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y);
}

void SdlInputDevices::OnFingerDown(const SDL_TouchFingerEvent& e)
{
    // A finger that lifted and came down again between two frames keeps its id.
    auto it = m_Fingers.find(e.fingerId);
    if (it == m_Fingers.end())
    {
        Finger fresh;
        fresh.id = FreeFingerId();
        it = m_Fingers.emplace(e.fingerId, fresh).first;
    }
    Finger& f = it->second;
    // A quick lift and return also clears the pending end, so the touch shows as Began again under
    // the same id, with no Ended between.
    f.began = true;
    f.ended = false;
    f.position = {e.x, e.y};
}

// Position keeps the last value while delta sums each step, so several motions in one frame lose
// no distance. Both are fractions of the window until EndEvents scales them.
void SdlInputDevices::OnFingerMotion(const SDL_TouchFingerEvent& e)
{
    auto it = m_Fingers.find(e.fingerId);
    if (it == m_Fingers.end())
        return;
    it->second.position = {e.x, e.y};
    it->second.delta += Vector2(e.dx, e.dy);
    it->second.moved = true;
}

void SdlInputDevices::OnFingerUp(const SDL_TouchFingerEvent& e)
{
    auto it = m_Fingers.find(e.fingerId);
    if (it == m_Fingers.end())
        return;
    it->second.position = {e.x, e.y};
    // Only marked here; EndEvents removes the finger once it has published the Ended phase.
    it->second.ended = true;
}

void SdlInputDevices::OnControllerAdded(const SDL_ControllerDeviceEvent& e)
{
    if (!m_ControllersStarted)
        return;
    // For an added device `which` is a device index, while for a removed one it is the instance
    // id. The map is keyed by instance id so that removal can find its entry.
    SDL_GameController* c = SDL_GameControllerOpen(e.which);
    if (!c)
        return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (m_Controllers.count(id))
    {
        // Opening a controller that is already open raises SDL's reference count, so this close
        // gives back just the extra reference.
        SDL_GameControllerClose(c);
        return;
    }
    m_Controllers[id] = c;
    const char* name = SDL_GameControllerName(c);
    Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

void SdlInputDevices::OnControllerRemoved(const SDL_ControllerDeviceEvent& e)
{
    auto it = m_Controllers.find(e.which);
    if (it == m_Controllers.end())
        return;
    SDL_GameControllerClose(it->second);
    m_Controllers.erase(it);
    Log::Info("Game controller disconnected");
    // All controllers share one source, so it is cleared only when the last is gone; with others
    // left, EndEvents recomputes it from them.
    if (m_Controllers.empty())
        m_Input.ClearSource(kGamepad);
}

void SdlInputDevices::OnControllerButton(const SDL_ControllerButtonEvent& e)
{
    if (const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.button)))
        m_Input.ReportPress({true, name});
}

// Reports an axis once per push past half-way and rearms it when it comes back. Values 20000,
// 25000, 10000, 18000 report at the first and the last. Direction is not told apart.
void SdlInputDevices::OnControllerAxis(const SDL_ControllerAxisEvent& e)
{
    const bool out = std::abs(static_cast<int>(e.value)) > 16384;
    if (!out)
    {
        m_AxesOut.erase(e.axis);
        return;
    }
    // insert yields false when the axis was already out, which marks a push that has been
    // reported.
    if (!m_AxesOut.insert(e.axis).second)
        return;
    if (const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.axis)))
        m_Input.ReportPress({true, name});
}

// The controller pushed furthest wins, sign included: 0.3 on one and -0.8 on another give -0.8.
// Without controllers the result is 0.
float SdlInputDevices::GamepadAxis(int axis) const
{
    float best = 0.f;
    for (const auto& [id, c] : m_Controllers)
    {
        // The raw range reaches -32768, slightly past -1 after the division, hence the clamp
        // below.
        const float v = SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(axis)) / 32767.f;
        if (std::fabs(v) > std::fabs(best))
            best = std::clamp(v, -1.f, 1.f);
    }
    return best;
}

bool SdlInputDevices::GamepadButton(int button) const
{
    return std::any_of(m_Controllers.begin(), m_Controllers.end(), [button](const auto& c) {
        return SDL_GameControllerGetButton(c.second, static_cast<SDL_GameControllerButton>(button)) != 0;
    });
}

// Call once per frame after the events. Axes and buttons are worked out first, since they read the
// tapped sets and the mouse sums that are cleared afterwards.
void SdlInputDevices::EndEvents(float dt, int windowWidth, int windowHeight)
{
    const InputBindings& bindings = m_Input.Bindings();
    for (const AxisBinding& a : bindings.axes)
    {
        // Opposite keys held together cancel to 0.
        const float keys =
            (AnyIn(a.positiveKeys, m_KeysHeld) ? 1.f : 0.f) - (AnyIn(a.negativeKeys, m_KeysHeld) ? 1.f : 0.f);
        if (!a.positiveKeys.empty() || !a.negativeKeys.empty())
            m_Input.SetAxis(a.name, keys, kKeyboard);
        const float sign = a.invert ? -1.f : 1.f;
        if (!a.mouse.empty())
        {
            // The delta grows only in relative mode, so a free pointer gives 0 here. Any name
            // other than "x" or "y" reads the wheel.
            const float amount = a.mouse == "x" ? m_MouseDelta.x : a.mouse == "y" ? m_MouseDelta.y : m_Wheel;
            // The wheel is never inverted: its "up" is already up.
            m_Input.SetAxis(a.name, amount * a.mouseScale * (a.mouse == "wheel" ? 1.f : sign), kMouse);
        }
        if (a.gamepadAxis >= 0)
        {
            float v = GamepadAxis(a.gamepadAxis);
            // Rescales what lies beyond the dead zone so the value starts from 0 instead of
            // jumping. With a zone of 0.2, 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, and -0.6 becomes
            // -0.5.
            v = std::fabs(v) < a.deadZone ? 0.f : (v - std::copysign(a.deadZone, v)) / (1.f - a.deadZone);
            v *= sign;
            // A speed turns the stick from a position into an amount for this frame: 0.5 at speed
            // 100 over 0.02 s gives 1.
            if (a.gamepadSpeed > 0.f)
                v *= a.gamepadSpeed * dt;
            m_Input.SetAxis(a.name, v, kGamepad);
        }
    }
    for (const ButtonBinding& b : bindings.buttons)
    {
        bool pad =
            std::any_of(b.gamepadButtons.begin(), b.gamepadButtons.end(), [&](int g) { return GamepadButton(g); });
        // Lets a trigger or stick act as a button; only the positive direction counts.
        pad = pad ||
              std::any_of(b.gamepadAxes.begin(), b.gamepadAxes.end(), [&](int g) { return GamepadAxis(g) > 0.5f; });
        const bool keys = AnyIn(b.keys, m_KeysHeld), mouse = AnyIn(b.mouseButtons, m_MouseHeld);
        m_Input.SetButton(b.name, keys, kKeyboard);
        m_Input.SetButton(b.name, mouse, kMouse);
        m_Input.SetButton(b.name, pad, kGamepad);
        // A key pressed and released between two frames is no longer held, so its press would be
        // missed without this. If it is still held, SetButton has already shown it.
        if ((!keys && AnyIn(b.keys, m_KeysTapped)) || (!mouse && AnyIn(b.mouseButtons, m_MouseTapped)))
            m_Input.PressButton(b.name);
    }
    m_KeysTapped.clear();
    m_MouseTapped.clear();
    m_MouseDelta = Vector2(0.f);
    m_Wheel = 0.f;

    std::vector<Touch> touches;
    const Vector2 scale(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    for (auto it = m_Fingers.begin(); it != m_Fingers.end();)
    {
        Finger& f = it->second;
        Touch t;
        t.fingerId = f.id;
        // Finger positions run from 0 to 1, so 0.5 across a 1280 wide window becomes 640.
        t.position = f.position * scale;
        t.deltaPosition = f.delta * scale;
        // A tap shorter than a frame shows as Began now and Ended next frame.
        t.phase = f.began   ? TouchPhase::Began
                  : f.ended ? TouchPhase::Ended
                  : f.moved ? TouchPhase::Moved
                            : TouchPhase::Stationary;
        touches.push_back(t);
        // Must be read before `began` is cleared: a finger that began and ended in the same frame
        // has to stay for one more pass to show its Ended phase.
        const bool finished = f.ended && !f.began;
        f.began = false;
        f.moved = false;
        f.delta = Vector2(0.f);
        it = finished ? m_Fingers.erase(it) : std::next(it);
    }
    // The second test sends one empty list after the last finger has gone; without it the kit
    // would keep the old touches.
    if (!touches.empty() || !m_Input.Touches().empty())
        m_Input.SetTouches(std::move(touches));
}

void SdlInputDevices::ReleaseAll()
{
    m_AxesOut.clear();
    m_KeysHeld.clear();
    m_KeysTapped.clear();
    m_MouseHeld.clear();
    m_MouseTapped.clear();
    m_MouseDelta = Vector2(0.f);
    m_Wheel = 0.f;
    m_Input.ClearSource(kKeyboard);
    m_Input.ClearSource(kMouse);
    m_Input.ClearSource(kTouch);
    // Fingers are not erased here, so that the next EndEvents can still publish how they ended.
    for (auto& [id, f] : m_Fingers)
        f.ended = true;
}

void SdlInputDevices::ApplyPointerState()
{
    const bool locked = m_Input.PointerLocked();
    if (locked != m_Relative)
    {
        // Relative mode counts as left even if SDL reports an error, so motion goes back to moving
        // the pointer.
        if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) == 0 || !locked)
            m_Relative = locked;
        else
        {
            // The platform can't lock the pointer: tell the game it stays free.
            m_Input.SetPointerLocked(false);
        }
    }
    // Worked out after the lock, so it follows the mode really in force: a refused lock leaves the
    // cursor as visible as the game asked.
    const bool shown = m_Input.PointerVisible() && !m_Relative;
    if (shown != m_CursorShown)
    {
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
        m_CursorShown = shown;
    }
}

} // namespace vh::engine
