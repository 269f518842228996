#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{

// What content/input.json binds to the kit's names. Keys are SDL scancode names ("W", "Left Shift",
// "Space"), so the bindings follow key positions, not letters: other keyboard layouts work unchanged.
// Gamepad names are SDL's game-controller names ("a", "leftshoulder", "leftx", "righttrigger").
struct AxisBinding
{
    std::string name;
    std::vector<int> negativeKeys;
    std::vector<int> positiveKeys;
    // "x", "y" (movement in pixels while the pointer is locked) or "wheel" (notches); empty = none.
    std::string mouse;
    // Per pixel or notch.
    float mouseScale = 0.1f;
    // SDL game-controller axis, or -1.
    int gamepadAxis = -1;
    // Stick values inside this are 0.
    float deadZone = 0.2f;
    // Look axes take per-frame amounts: a stick then adds this many units per second.
    float gamepadSpeed = 0.f;
    // Flips mouse and stick (screen and stick "down" are positive in SDL).
    bool invert = false;
};

struct ButtonBinding
{
    std::string name;
    std::vector<int> keys;
    // 1 left, 2 middle, 3 right (SDL's numbers); empty = none.
    std::vector<int> mouseButtons;
    std::vector<int> gamepadButtons;
    // Trigger axes pressed past half-way.
    std::vector<int> gamepadAxes;
};

class InputBindings
{
public:
    std::vector<AxisBinding> axes;
    std::vector<ButtonBinding> buttons;

    AxisBinding* FindAxis(std::string_view name);
    ButtonBinding* FindButton(std::string_view name);
    const AxisBinding* FindAxis(std::string_view name) const;
    const ButtonBinding* FindButton(std::string_view name) const;

    // The names of single inputs, as content and the stored bindings write them; each "From" is -1 for a name
    // that is no such input. Keys: SDL scancode names ("K", "Left Shift"). Mouse buttons: "Mouse Left",
    // "Mouse Middle", "Mouse Right". Gamepad buttons: SDL names ("a", "leftshoulder"). Triggers and sticks:
    // SDL axis names ("lefttrigger", "leftx").
    static int KeyFromName(std::string_view name);
    static std::string KeyName(int scancode);
    static int MouseButtonFromName(std::string_view name);
    static const char* MouseButtonName(int button);
    static int GamepadButtonFromName(std::string_view name);
    static std::string GamepadButtonName(int button);
    static int GamepadAxisFromName(std::string_view name);
    static std::string GamepadAxisName(int axis);
    static bool IsTrigger(int axis);

    // Reads content/input.json. Anything wrong (a missing or broken file, a misspelt key, a name of a key or
    // button that does not exist) is bad content: one line naming the file, the binding and the field, the
    // running engine told (the program stops with status 2), nothing bound, and false.
    bool Load(const std::string& contentFile = "input.json");
    // The same from JSON text; `source` names it in the errors.
    bool Parse(const std::string& jsonText, const std::string& source);
};

} // namespace vh::engine
