#pragma once

#include "engine/core/Engine.h"
#include "engine/input/InputBindings.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vh::engine
{

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled,
};

struct Touch
{
    int fingerId = 0;
    Vector2 position{0.f};
    Vector2 deltaPosition{0.f};
    TouchPhase phase = TouchPhase::Began;
};

// A key, mouse button or gamepad control pressed on a device, by the name content and the stored bindings use
// ("K", "Left Shift", "Mouse Left", "a", "lefttrigger"), whatever it is bound to.
struct DevicePress
{
    bool gamepad = false;
    std::string name;
};

// The touch-input kit: named axes and buttons, key codes, the pointer and touches. Devices, on-screen
// controls and scripts are sources: each writes its own contribution, and the kit combines them at the start
// of every frame (an axis is the sum of its sources; a button is held while any source holds it).
//
// It also keeps the bindings the devices read: the defaults (content/input.json) and the ones in force, which
// the game may change while it runs (the player's own keys, the dead zone); the devices follow at once.
class InputSystem : public EngineSystem
{
public:
    // The sources the devices write as.
    static constexpr const char* KeyboardSource = "keyboard";
    static constexpr const char* MouseSource = "mouse";
    static constexpr const char* GamepadSource = "gamepad";

    // Smoothed axes move towards their raw value at this many units per second (and snap back through 0).
    float m_Sensitivity = 3.f;
    float m_Gravity = 3.f;

    void BeginFrame(Engine& engine) override;

    float GetAxis(const std::string& name) const;
    float GetAxisRaw(const std::string& name) const;
    // What one source wrote to the axis (the gamepad's share of "Mouse X"); 0 when it wrote nothing.
    float GetAxisSource(const std::string& name, const std::string& source) const;
    bool GetButton(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;

    Vector2 PointerPosition() const { return m_PointerPosition; }
    Vector2 PointerDelta() const { return m_PointerDelta; }
    bool PointerVisible() const { return m_PointerVisible; }
    bool PointerLocked() const { return m_PointerLocked; }
    void SetPointerVisible(bool visible) { m_PointerVisible = visible; }
    void SetPointerLocked(bool locked) { m_PointerLocked = locked; }
    // Whether a device can lock the pointer at all (a desktop mouse); phones and headless runs cannot.
    bool PointerLockAvailable() const { return m_PointerLockAvailable; }
    void SetPointerLockAvailable(bool available) { m_PointerLockAvailable = available; }
    const std::vector<Touch>& Touches() const { return m_Touches; }

    // Axes whose value is a per-frame amount (mouse movement) are not smoothed.
    void SetAxisUnsmoothed(const std::string& name);

    // Sources
    void SetAxis(const std::string& name, float value, const std::string& source = "script");
    void SetButton(const std::string& name, bool held, const std::string& source = "script");
    // Down this frame, up the next, even if nothing else holds it.
    void PressButton(const std::string& name);
    void SetKey(KeyCode key, bool held, const std::string& source = "script");
    void PressKey(KeyCode key);
    void SetPointer(const Vector2& position);
    void AddPointerDelta(const Vector2& delta) { m_PendingPointerDelta += delta; }
    void SetTouches(std::vector<Touch> touches) { m_PendingTouches = std::move(touches); }
    void ClearSource(const std::string& source);

    std::vector<std::string> AxisNames() const;
    std::vector<std::string> ButtonNames() const;

    // Bindings. Setting the defaults also puts them in force; the axes they feed with per-frame amounts
    // (mouse movement, look sticks) are left unsmoothed.
    void SetDefaultBindings(InputBindings bindings);
    const InputBindings& DefaultBindings() const { return m_DefaultBindings; }
    void SetBindings(InputBindings bindings);
    const InputBindings& Bindings() const { return m_Bindings; }
    // Rises with every SetBindings.
    std::uint64_t BindingsVersion() const { return m_BindingsVersion; }

    // Every press a device reports, whether or not anything is bound to it, kept until it is taken: what a
    // rebinding waits for. Only the newest press is kept.
    void ReportPress(DevicePress press) { m_LastPress = std::move(press), m_HasPress = true; }
    bool TakePress(DevicePress& out);
    void ForgetPress() { m_HasPress = false; }

private:
    struct Axis
    {
        std::map<std::string, float> sources;
        float raw = 0.f;
        float smoothed = 0.f;
        bool unsmoothed = false;
    };
    struct Button
    {
        std::set<std::string> holders;
        bool pulse = false;
        bool pulseActive = false;
        bool held = false;
        std::uint64_t downFrame = 0;
        std::uint64_t upFrame = 0;
    };
    void UpdateButton(Button& b, std::uint64_t frame);
    const Button* FindButton(const std::string& name) const;
    const Button* FindKey(KeyCode key) const;

    std::map<std::string, Axis> m_Axes;
    std::map<std::string, Button> m_Buttons;
    std::map<int, Button> m_Keys;
    std::uint64_t m_Frame = 0;
    Vector2 m_PointerPosition{0.f};
    Vector2 m_PointerDelta{0.f};
    Vector2 m_PendingPointerDelta{0.f};
    bool m_PointerVisible = true;
    bool m_PointerLocked = false;
    bool m_PointerLockAvailable = false;
    std::vector<Touch> m_Touches;
    std::vector<Touch> m_PendingTouches;
    InputBindings m_DefaultBindings;
    InputBindings m_Bindings;
    std::uint64_t m_BindingsVersion = 0;
    DevicePress m_LastPress;
    bool m_HasPress = false;
};

// Static access to the current engine's input kit; everything reads as idle when there is none.
class Input
{
public:
    static InputSystem* System();
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static Vector2 PointerPosition();
};

} // namespace vh::engine
