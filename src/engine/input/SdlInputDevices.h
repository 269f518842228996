#pragma once

#include "engine/input/InputBindings.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

#include <SDL.h>
#include <map>
#include <set>
#include <vector>

namespace vh::engine
{

class InputSystem;

// The keyboard, mouse, game controllers and touch screen, fed into the input kit as the sources "keyboard",
// "mouse", "gamepad" and "touch". The window loop hands every SDL event to HandleEvent, then calls EndEvents
// once before the frame is stepped. Keys are read by scancode; the mouse moves the look axes only while the
// pointer is locked (otherwise it is the pointer); controllers come and go while the game runs; each finger
// is a touch with a small id of its own, kept for as long as it stays down. The bindings are the input kit's
// in force, read every frame, so a change the game makes holds from the next frame on. Every key, mouse
// button, gamepad button, trigger or stick pushed past half-way is also reported to the kit as a press.
class SdlInputDevices
{
public:
    // Reads the bindings the input kit has in force.
    explicit SdlInputDevices(InputSystem& input);
    // Makes `bindings` the kit's defaults first.
    SdlInputDevices(InputSystem& input, InputBindings bindings);
    ~SdlInputDevices();
    SdlInputDevices(const SdlInputDevices&) = delete;
    SdlInputDevices& operator=(const SdlInputDevices&) = delete;

    // Starts SDL's game-controller support and opens the controllers already plugged in.
    void OpenControllers();
    void HandleEvent(const SDL_Event& event);
    // `deltaTime` seconds since the last call; the window's logical size scales touch positions.
    void EndEvents(float deltaTime, int windowWidth, int windowHeight);
    // Lets go of everything held (the window lost focus: no key may stick).
    void ReleaseAll();
    // Makes SDL follow the kit's pointer lock (relative mouse mode) and visibility.
    void ApplyPointerState();

    std::size_t ControllerCount() const { return m_Controllers.size(); }
    std::size_t FingerCount() const { return m_Fingers.size(); }
    static KeyCode KeyCodeFor(SDL_Scancode scancode);

private:
    struct Finger
    {
        int id = 0;
        Vector2 position{0.f};
        Vector2 delta{0.f};
        bool began = false;
        bool moved = false;
        bool ended = false;
    };
    // The steps of HandleEvent, one per kind of event.
    void OnKey(const SDL_KeyboardEvent& event);
    void OnMouseButton(const SDL_MouseButtonEvent& event);
    void OnMouseMotion(const SDL_MouseMotionEvent& event);
    void OnMouseWheel(const SDL_MouseWheelEvent& event);
    void OnFingerDown(const SDL_TouchFingerEvent& event);
    void OnFingerMotion(const SDL_TouchFingerEvent& event);
    void OnFingerUp(const SDL_TouchFingerEvent& event);
    void OnControllerAdded(const SDL_ControllerDeviceEvent& event);
    void OnControllerRemoved(const SDL_ControllerDeviceEvent& event);
    void OnControllerButton(const SDL_ControllerButtonEvent& event);
    void OnControllerAxis(const SDL_ControllerAxisEvent& event);
    int FreeFingerId() const;
    float GamepadAxis(int axis) const;
    bool GamepadButton(int button) const;

    InputSystem& m_Input;
    // Axes past half-way, so that a stick held out reports one press.
    std::set<int> m_AxesOut;
    std::set<int> m_KeysHeld, m_KeysTapped;
    std::set<int> m_MouseHeld, m_MouseTapped;
    Vector2 m_MouseDelta{0.f};
    float m_Wheel = 0.f;
    std::map<SDL_FingerID, Finger> m_Fingers;
    std::map<SDL_JoystickID, SDL_GameController*> m_Controllers;
    bool m_ControllersStarted = false;
    bool m_Relative = false;
    bool m_CursorShown = true;
};

} // namespace vh::engine
