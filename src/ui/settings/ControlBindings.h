#pragma once

#include "engine/input/InputBindings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{
class InputSystem;
}

namespace vh::platform
{
class KeyValueStore;
}

namespace vh
{

// The actions of the controls page and the player's own bindings of them. An action is a button of
// content/input.json ("Jump"), one direction of a keyed axis ("Horizontal Negative", "Horizontal Positive"),
// or an axis as a whole where a stick or the mouse drives it ("Mouse X"). Each has a keyboard-and-mouse
// binding and a gamepad binding; the player's choice replaces that device's whole binding with one input and
// is kept in the settings store as "Bind_<action>_Keyboard" or "Bind_<action>_Gamepad": the input's name
// (InputBindings' names), or "" for nothing. A stored binding that is not a string, names no input, or names
// one the action cannot take (a mouse button for a walking direction, a stick for a button) is left out with
// a warning: the action keeps its default on that device.
class ControlBindings
{
public:
    enum class Device
    {
        Keyboard,
        Gamepad,
    };
    enum class Part
    {
        Button,   // a button of the bindings
        Negative, // the keys of one direction of an axis
        Positive,
        Whole, // an axis's stick (and its mouse movement or wheel, which cannot be rebound)
    };
    struct Action
    {
        std::string name;
        std::string binding; // the axis or button it belongs to
        Part part = Part::Button;
        bool keyboardRebindable = false;
        bool gamepadRebindable = false;
    };
    // What a stored value turned out to be.
    struct Stored
    {
        std::string key;
        std::string value;
    };

    static std::vector<Action> Actions(const engine::InputBindings& defaults);
    static std::optional<Action> FindAction(const engine::InputBindings& defaults, std::string_view name);

    static std::string Key(std::string_view action, Device device);
    static const char* DeviceName(Device device);

    // The names `action` is bound to on `device` in `bindings` ("A", "Left"; "Mouse Left"; "leftx"); the
    // mouse's own axes read "Mouse" and "Mouse Wheel".
    static std::vector<std::string> BoundNames(const engine::InputBindings& bindings, const Action& action,
                                               Device device);
    // Whether `name` is an input the action can take on that device ("" is none, which every rebindable
    // binding can take).
    static bool Accepts(const Action& action, Device device, std::string_view name);
    // The input's own spelling ("k" → "K", "MOUSE LEFT" → "Mouse Left"); "" when it is no input of the
    // device.
    static std::string Canonical(Device device, std::string_view name);

    // `defaults` with every readable binding of `store` put in, the pad dead zone on every stick, and one
    // warning per stored binding left out.
    static engine::InputBindings WithStored(const engine::InputBindings& defaults, const platform::KeyValueStore& store,
                                            float padDeadZone, std::vector<std::string>& warnings);
    // The same from the settings store, handed to the input kit; each warning is logged once per process.
    static void ApplyStored(engine::InputSystem& input);

    // The other action bound to `name` on that device in the bindings in force, if any.
    static std::optional<Action> Holder(const engine::InputBindings& bindings, std::string_view name, Device device,
                                        std::string_view except);
    // Stores and applies: `action` gets `name` on `device` (and `clashing`, if given, gives it up).
    static void Bind(engine::InputSystem& input, const Action& action, Device device, std::string_view name,
                     const Action* clashing = nullptr);
    // Deletes every stored binding and applies the defaults.
    static void ResetAll(engine::InputSystem& input);
    // Every "Bind_" key of the settings store.
    static std::vector<Stored> StoredBindings();

private:
    static void Put(engine::InputBindings& bindings, const Action& action, Device device, std::string_view name);
};

} // namespace vh
