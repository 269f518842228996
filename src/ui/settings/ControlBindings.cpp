/*
 * Turns a set of input bindings into the list of actions a player can rebind, and lays the
 * player's stored choices over the defaults. Bind and ResetAll change only the settings store and
 * then call ApplyStored, which rebuilds the whole set through WithStored and hands it to the input
 * system. Because each rebuild starts from the defaults, deleting a stored key is enough to bring
 * its default back. WithStored passes every stored name through Accepts before Put writes it, and
 * Put itself does no such check.
 */
#include "ui/settings/ControlBindings.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "persistence/SettingsStore.h"
#include "platform/store/KeyValueStore.h"
#include "ui/settings/ComfortSettings.h"

#include <algorithm>
#include <set>

namespace vh
{
namespace
{
using engine::AxisBinding;
using engine::ButtonBinding;
using engine::InputBindings;
using Device = ControlBindings::Device;
using Part = ControlBindings::Part;

// Key, SplitKey and StoredBindings all depend on this prefix. Changing it would leave bindings
// already saved under the old one unread, and ResetAll would no longer delete them.
constexpr std::string_view kPrefix = "Bind_";

// The lookups by name give a negative number for a name that is no axis, so that is ruled out
// before the trigger test.
bool IsStick(int axis) { return axis >= 0 && !InputBindings::IsTrigger(axis); }

// Folds only A to Z, by hand, so the result does not depend on the process's locale. Other bytes,
// such as those of a UTF-8 letter, pass through unchanged.
std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

void AddKeys(const std::vector<int>& keys, std::vector<std::string>& out)
{
    for (int key : keys)
        out.push_back(InputBindings::KeyName(key));
}

// The key "Bind_<action>_<device>" splits at its last underscore: action names hold spaces, never
// underscores.
bool SplitKey(std::string_view key, std::string& action, std::string& device)
{
    if (key.substr(0, kPrefix.size()) != kPrefix)
        return false;
    key.remove_prefix(kPrefix.size());
    // "Bind_Horizontal Negative_Keyboard" has become "Horizontal Negative_Keyboard" here and
    // splits into "Horizontal Negative" and "Keyboard".
    const std::size_t cut = key.rfind('_');
    // A key such as "Bind_Jump" has no device part. WithStored then passes over it without a
    // warning, but StoredBindings still lists it and ResetAll still deletes it.
    if (cut == std::string_view::npos)
        return false;
    action = std::string(key.substr(0, cut));
    device = std::string(key.substr(cut + 1));
    return true;
}
} // namespace

const char* ControlBindings::DeviceName(Device device) { return device == Device::Keyboard ? "Keyboard" : "Gamepad"; }

std::string ControlBindings::Key(std::string_view action, Device device)
{
    return std::string(kPrefix) + std::string(action) + "_" + DeviceName(device);
}

// Axes come first, then buttons, each in the order of the bindings; the controls page numbers its
// rows by this order. Build the list from the defaults when it has to stay stable: in a changed
// set, an axis with both directions unbound loses those two actions.
std::vector<ControlBindings::Action> ControlBindings::Actions(const InputBindings& defaults)
{
    std::vector<Action> actions;
    for (const AxisBinding& a : defaults.axes)
    {
        // The mouse side of an axis is listed but cannot be rebound, and the gamepad side can be
        // only where the axis already has a stick.
        if (a.gamepadAxis >= 0 || !a.mouse.empty())
            actions.push_back({a.name, a.name, Part::Whole, false, a.gamepadAxis >= 0});
        // Keys on one side are enough to list both directions, so the side without a key can be
        // given one.
        if (!a.negativeKeys.empty() || !a.positiveKeys.empty())
        {
            actions.push_back({a.name + " Negative", a.name, Part::Negative, true, false});
            actions.push_back({a.name + " Positive", a.name, Part::Positive, true, false});
        }
    }
    for (const ButtonBinding& b : defaults.buttons)
        actions.push_back({b.name, b.name, Part::Button, true, true});
    return actions;
}

std::optional<ControlBindings::Action> ControlBindings::FindAction(const InputBindings& defaults, std::string_view name)
{
    // The temporary list lives until the loop ends, so the match can be moved out of it.
    for (Action& action : Actions(defaults))
        if (action.name == name)
            return std::move(action);
    return std::nullopt;
}

// Gives the names in InputBindings' own spelling, which Holder compares with as plain text. A
// binding that is not in the set, or has nothing on the device, gives an empty list.
std::vector<std::string> ControlBindings::BoundNames(const InputBindings& bindings, const Action& action, Device device)
{
    std::vector<std::string> names;
    const InputBindings& b = bindings;
    if (action.part == Part::Button)
    {
        const ButtonBinding* button = b.FindButton(action.binding);
        if (!button)
            return names;
        if (device == Device::Keyboard)
        {
            AddKeys(button->keys, names);
            for (int m : button->mouseButtons)
                if (const char* name = InputBindings::MouseButtonName(m))
                    names.emplace_back(name);
        }
        else
        {
            for (int g : button->gamepadButtons)
                names.push_back(InputBindings::GamepadButtonName(g));
            for (int t : button->gamepadAxes)
                names.push_back(InputBindings::GamepadAxisName(t));
        }
        return names;
    }
    const AxisBinding* axis = b.FindAxis(action.binding);
    if (!axis)
        return names;
    if (action.part == Part::Whole)
    {
        if (device == Device::Keyboard && !axis->mouse.empty())
            names.emplace_back(axis->mouse == "wheel" ? "Mouse Wheel" : "Mouse");
        if (device == Device::Gamepad && axis->gamepadAxis >= 0)
            names.push_back(InputBindings::GamepadAxisName(axis->gamepadAxis));
        return names;
    }
    // A direction has no gamepad names of its own: the stick belongs to the axis's Whole action,
    // so the list stays empty for the gamepad.
    if (device == Device::Keyboard)
        AddKeys(action.part == Part::Negative ? axis->negativeKeys : axis->positiveKeys, names);
    return names;
}

std::string ControlBindings::Canonical(Device device, std::string_view name)
{
    if (device == Device::Keyboard)
    {
        // Mouse buttons are tried before keys, and both sides are lowered, so "MOUSE LEFT" finds
        // "Mouse Left".
        for (int m : {1, 2, 3})
            if (const char* mouse = InputBindings::MouseButtonName(m); mouse && Lower(mouse) == Lower(name))
                return mouse;
        const int key = InputBindings::KeyFromName(name);
        return key < 0 ? std::string() : InputBindings::KeyName(key);
    }
    if (const int button = InputBindings::GamepadButtonFromName(name); button >= 0)
        return InputBindings::GamepadButtonName(button);
    const int axis = InputBindings::GamepadAxisFromName(name);
    return axis < 0 ? std::string() : InputBindings::GamepadAxisName(axis);
}

bool ControlBindings::Accepts(const Action& action, Device device, std::string_view name)
{
    const bool rebindable = device == Device::Keyboard ? action.keyboardRebindable : action.gamepadRebindable;
    if (!rebindable)
        return false;
    if (name.empty())
        return true;
    const std::string canonical = Canonical(device, name);
    // Only the canonical spelling passes: "k" becomes "K" and is refused, and an unknown name
    // becomes "", which cannot equal the non-empty name. Stored names therefore match BoundNames
    // letter for letter, as Holder needs.
    if (canonical != name)
        return false;
    if (device == Device::Keyboard)
    {
        const bool mouse = InputBindings::MouseButtonFromName(name) >= 0;
        // An axis direction keeps only a list of keys, so a mouse button has nowhere to go there.
        return action.part == Part::Button || !mouse;
    }
    const int axis = InputBindings::GamepadAxisFromName(name);
    if (action.part == Part::Whole)
        return IsStick(axis);
    // Triggers are axes by number but act as buttons here; a stick is refused.
    return InputBindings::GamepadButtonFromName(name) >= 0 || InputBindings::IsTrigger(axis);
}

// Replaces everything the action has on that device with one input and leaves the other device
// alone. A binding missing from the set is passed over.
void ControlBindings::Put(InputBindings& bindings, const Action& action, Device device, std::string_view name)
{
    if (action.part == Part::Button)
    {
        ButtonBinding* button = bindings.FindButton(action.binding);
        if (!button)
            return;
        if (device == Device::Keyboard)
        {
            // Both lists are emptied, so an action with a default key and a default mouse button
            // keeps neither beside the new input. A name that resolves to neither leaves the
            // action unbound on this device.
            button->keys.clear();
            button->mouseButtons.clear();
            if (const int mouse = InputBindings::MouseButtonFromName(name); mouse >= 0)
                button->mouseButtons.push_back(mouse);
            else if (const int key = InputBindings::KeyFromName(name); key >= 0)
                button->keys.push_back(key);
        }
        else
        {
            button->gamepadButtons.clear();
            button->gamepadAxes.clear();
            if (const int b = InputBindings::GamepadButtonFromName(name); b >= 0)
                button->gamepadButtons.push_back(b);
            else if (const int axis = InputBindings::GamepadAxisFromName(name); InputBindings::IsTrigger(axis))
                button->gamepadAxes.push_back(axis);
        }
        return;
    }
    AxisBinding* axis = bindings.FindAxis(action.binding);
    if (!axis)
        return;
    if (action.part == Part::Whole)
    {
        axis->gamepadAxis = InputBindings::GamepadAxisFromName(name);
        return;
    }
    std::vector<int>& keys = action.part == Part::Negative ? axis->negativeKeys : axis->positiveKeys;
    keys.clear();
    if (const int key = InputBindings::KeyFromName(name); key >= 0)
        keys.push_back(key);
}

InputBindings ControlBindings::WithStored(const InputBindings& defaults, const platform::KeyValueStore& store,
                                          float padDeadZone, std::vector<std::string>& warnings)
{
    InputBindings bindings = defaults;
    // Built once from the defaults, so bindings already put in cannot change which actions the
    // later keys may name. Each key touches only its own action and device, so the order of the
    // keys does not matter.
    const std::vector<Action> actions = Actions(defaults);
    for (const std::string& key : store.Keys())
    {
        std::string actionName, deviceName;
        if (!SplitKey(key, actionName, deviceName))
            continue;
        const auto action =
            std::find_if(actions.begin(), actions.end(), [&](const Action& a) { return a.name == actionName; });
        const bool keyboard = deviceName == "Keyboard";
        if (action == actions.end() || (!keyboard && deviceName != "Gamepad"))
        {
            warnings.push_back("\"" + key + "\" names no action and device of the controls; it is left out");
            continue;
        }
        const Device device = keyboard ? Device::Keyboard : Device::Gamepad;
        if (store.TypeOf(key) != platform::ValueType::String)
        {
            warnings.push_back("\"" + key + "\" holds no name of an input (" +
                               std::string(platform::ValueTypeName(store.TypeOf(key))) + "); " + action->name +
                               " keeps its default " + DeviceName(device) + " binding");
            continue;
        }
        const std::string value = store.GetString(key);
        if (!Accepts(*action, device, value))
        {
            warnings.push_back("\"" + key + "\" holds \"" + value + "\", which " + action->name +
                               " cannot take on the " + Lower(DeviceName(device)) + "; it keeps its default");
            continue;
        }
        Put(bindings, *action, device, value);
    }
    // Runs after the stored bindings, so an axis whose stick was just replaced gets the player's
    // dead zone, and one left without a stick is passed over.
    for (AxisBinding& axis : bindings.axes)
        if (axis.gamepadAxis >= 0)
            axis.deadZone = padDeadZone;
    return bindings;
}

void ControlBindings::ApplyStored(engine::InputSystem& input)
{
    // Lasts for the whole process because this runs again after every rebind and reset. Whole
    // texts are compared, so the same key with a different bad value is logged again. No lock
    // guards the set, so calls have to stay on one thread.
    static std::set<std::string> logged;
    std::vector<std::string> warnings;
    const float deadZone = ComfortSettings::Number(ComfortSettings::PadDeadZone);
    // Starts from the default bindings, not those in force; otherwise a deleted key would leave
    // the old choice in place.
    input.SetBindings(WithStored(input.DefaultBindings(), SettingsStore::Get(), deadZone, warnings));
    for (const std::string& warning : warnings)
        if (logged.insert(warning).second)
            engine::Log::Warning(warning);
}

std::optional<ControlBindings::Action> ControlBindings::Holder(const InputBindings& bindings, std::string_view name,
                                                               Device device, std::string_view except)
{
    if (name.empty())
        return std::nullopt;
    // The bindings in force can lack actions that the defaults have, but only unbound ones, and
    // those hold no input. If several actions share the input, the first in the list is returned.
    for (Action& action : Actions(bindings))
    {
        // Only the action being bound is left out. The opposite direction of the same axis still
        // counts, so one key for both "Horizontal Negative" and "Horizontal Positive" is reported
        // as a clash.
        if (action.name == except)
            continue;
        const std::vector<std::string> bound = BoundNames(bindings, action, device);
        if (std::find(bound.begin(), bound.end(), name) != bound.end())
            return std::move(action);
    }
    return std::nullopt;
}

// Expects a name that Accepts allows. Another one would still be stored, but WithStored would
// leave it out with a warning and the action would keep its default.
void ControlBindings::Bind(engine::InputSystem& input, const Action& action, Device device, std::string_view name,
                           const Action* clashing)
{
    SettingsStore& settings = SettingsStore::Get();
    settings.SetString(Key(action.name, device), name);
    // Stores "" instead of deleting the key, because a missing key means the default, which may be
    // the very input just given away. The other action loses its whole binding on this device:
    // with two keys bound, both go.
    if (clashing)
        settings.SetString(Key(clashing->name, device), "");
    settings.Flush();
    ApplyStored(input);
}

void ControlBindings::ResetAll(engine::InputSystem& input)
{
    SettingsStore& settings = SettingsStore::Get();
    // StoredBindings returns copies, so deleting keys does not disturb the loop.
    for (const Stored& stored : StoredBindings())
        settings.DeleteKey(stored.key);
    settings.Flush();
    ApplyStored(input);
}

std::vector<ControlBindings::Stored> ControlBindings::StoredBindings()
{
    std::vector<Stored> out;
    SettingsStore& settings = SettingsStore::Get();
    for (const std::string& key : settings.Keys())
        if (key.rfind(kPrefix, 0) == 0)
            out.push_back({key, settings.TypeOf(key) == platform::ValueType::String ? settings.GetString(key)
                                                                                    : std::string("(not a name)")});
    return out;
}

} // namespace vh
