/*
 * Turns a JSON document of input bindings into the lists of axes and buttons, and translates
 * single inputs between their names and SDL's numbers. Load fetches the text and hands it to
 * Parse, which walks the two lists through ReadList and fills one binding per entry with ReadAxis
 * or ReadButton. Errors are gathered in a ConfigContext on the way, and its Report at the end
 * decides whether the result stands or both lists are emptied. The static name functions keep no
 * state and need nothing loaded.
 */
#include "engine/input/InputBindings.h"

#include "engine/core/Config.h"
#include "engine/core/Content.h"

#include <SDL.h>
#include <nlohmann/json.hpp>
#include <optional>

namespace vh::engine
{

namespace
{
// One name or a list of names; anything else is an error of `field`.
std::vector<std::string> Names(const Config& entry, const char* field)
{
    std::vector<std::string> names;
    // An absent field is no error here and gives an empty list; a lone string becomes a list of
    // one, so callers handle a single shape.
    const nlohmann::json* value = entry.Raw(field);
    if (!value)
        return names;
    if (value->is_string())
        names.push_back(value->get<std::string>());
    else if (!engine::ConfigValue<std::vector<std::string>>::From(*value, names))
        entry.Fail(field, "expected a name or a list of names");
    return names;
}

std::vector<int> Keys(const Config& entry, const char* field)
{
    std::vector<int> keys;
    for (const std::string& name : Names(entry, field))
    {
        // An unknown name is reported and left out, so SDL_SCANCODE_UNKNOWN never enters a
        // binding.
        const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
        if (code == SDL_SCANCODE_UNKNOWN)
            entry.Fail(field, "no key named '" + name + "'");
        else
            keys.push_back(static_cast<int>(code));
    }
    return keys;
}

void ReadMouseAxis(const Config& entry, AxisBinding& axis)
{
    // The field is optional, so absence must be settled first: Names gives an empty list for it,
    // which the size test below would report as an error.
    if (!entry.Has("mouse"))
        return;
    const std::vector<std::string> names = Names(entry, "mouse");
    if (names.size() == 1 && (names[0] == "x" || names[0] == "y" || names[0] == "wheel"))
        axis.mouse = names[0];
    else
        entry.Fail("mouse", "expected \"x\", \"y\" or \"wheel\"");
}

void ReadGamepadAxis(const Config& entry, AxisBinding& axis)
{
    // A binding holds one gamepad axis, so of several valid names the last one stays; with none it
    // keeps -1.
    for (const std::string& name : Names(entry, "gamepadAxis"))
    {
        const SDL_GameControllerAxis found = SDL_GameControllerGetAxisFromString(name.c_str());
        if (found == SDL_CONTROLLER_AXIS_INVALID)
            entry.Fail("gamepadAxis", "no gamepad axis named '" + name + "'");
        else
            axis.gamepadAxis = found;
    }
}

void ReadAxis(const Config& entry, AxisBinding& axis)
{
    entry.ReadRequired("name", axis.name);
    axis.negativeKeys = Keys(entry, "negative");
    axis.positiveKeys = Keys(entry, "positive");
    ReadMouseAxis(entry, axis);
    entry.Read("mouseScale", axis.mouseScale);
    ReadGamepadAxis(entry, axis);
    entry.Read("deadZone", axis.deadZone);
    entry.Read("gamepadSpeed", axis.gamepadSpeed);
    entry.Read("invert", axis.invert);
    // Has to follow the reads above, since a field not read by then counts as a mistake; a new
    // field needs its read before this line.
    entry.FailUnreadFields();
}

void ReadMouseButtons(const Config& entry, ButtonBinding& button)
{
    for (const std::string& name : Names(entry, "mouse"))
    {
        if (name == "left")
            button.mouseButtons.push_back(SDL_BUTTON_LEFT);
        else if (name == "middle")
            button.mouseButtons.push_back(SDL_BUTTON_MIDDLE);
        else if (name == "right")
            button.mouseButtons.push_back(SDL_BUTTON_RIGHT);
        else
            entry.Fail("mouse", "no mouse button '" + name + "' (left, middle or right)");
    }
}

// Gamepad buttons, and the trigger axes, which press past half-way.
void ReadGamepadButtons(const Config& entry, ButtonBinding& button)
{
    for (const std::string& name : Names(entry, "gamepad"))
    {
        const SDL_GameControllerButton found = SDL_GameControllerGetButtonFromString(name.c_str());
        if (found != SDL_CONTROLLER_BUTTON_INVALID)
        {
            button.gamepadButtons.push_back(found);
            continue;
        }
        // Buttons are tried first, then axes: "lefttrigger" is no SDL button but passes here,
        // while "leftx" is an axis too and is refused because a stick is not a trigger.
        const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
        if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
            button.gamepadAxes.push_back(axis);
        else
            entry.Fail("gamepad", "no gamepad button or trigger named '" + name + "'");
    }
}

void ReadButton(const Config& entry, ButtonBinding& button)
{
    entry.ReadRequired("name", button.name);
    button.keys = Keys(entry, "keys");
    ReadMouseButtons(entry, button);
    ReadGamepadButtons(entry, button);
    entry.FailUnreadFields();
}

// "axis 'Move'" when the entry has a name, else its place in the list ("axis 2").
std::string Label(const char* kind, const nlohmann::json& entry, std::size_t index)
{
    // The order of the tests matters: at() throws on a value that is not an object or lacks the
    // key, and get() on one that is not a string.
    if (entry.is_object() && entry.contains("name") && entry.at("name").is_string())
        return std::string(kind) + " '" + entry.at("name").get<std::string>() + "'";
    return std::string(kind) + " " + std::to_string(index + 1);
}

template <class Binding, class ReadFn>
void ReadList(const Config& document, const char* field, const char* kind, std::vector<Binding>& out, ReadFn read)
{
    const nlohmann::json* list = document.List(field, "a list of bindings");
    if (!list)
        return;
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const Config entry = document.Element((*list)[i], Label(kind, (*list)[i], i));
        if (!entry.Json().is_object())
        {
            entry.FailEntry("expected an object with a \"name\"");
            continue;
        }
        Binding binding;
        read(entry, binding);
        // A binding with errors is appended too; Parse empties the lists when anything was
        // reported.
        out.push_back(std::move(binding));
    }
}
} // namespace

// A linear search in which the first of several equal names wins. The pointer leads into `axes`,
// so it holds only until that vector is changed, for example by the next Parse.
AxisBinding* InputBindings::FindAxis(std::string_view name)
{
    for (AxisBinding& a : axes)
        if (a.name == name)
            return &a;
    return nullptr;
}

ButtonBinding* InputBindings::FindButton(std::string_view name)
{
    for (ButtonBinding& b : buttons)
        if (b.name == name)
            return &b;
    return nullptr;
}

const AxisBinding* InputBindings::FindAxis(std::string_view name) const
{
    // Casting const away picks the other overload, which changes nothing itself; without the cast
    // this would call itself forever.
    return const_cast<InputBindings*>(this)->FindAxis(name);
}

const ButtonBinding* InputBindings::FindButton(std::string_view name) const
{
    return const_cast<InputBindings*>(this)->FindButton(name);
}

int InputBindings::KeyFromName(std::string_view name)
{
    if (name.empty())
        return -1;
    // SDL expects a terminated string, which a string_view need not be, hence the copy. SDL's
    // unknown scancode is 0 and is turned into -1, so failure looks the same in all the "From"
    // functions.
    const SDL_Scancode code = SDL_GetScancodeFromName(std::string(name).c_str());
    return code == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<int>(code);
}

std::string InputBindings::KeyName(int scancode)
{
    // Checked before the cast: 0, negative numbers (so the -1 of KeyFromName) and numbers past
    // SDL's range give an empty name.
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES)
        return {};
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    return name ? name : "";
}

int InputBindings::MouseButtonFromName(std::string_view name)
{
    if (name == "Mouse Left")
        return SDL_BUTTON_LEFT;
    if (name == "Mouse Middle")
        return SDL_BUTTON_MIDDLE;
    if (name == "Mouse Right")
        return SDL_BUTTON_RIGHT;
    return -1;
}

// Any other button gives nullptr, not an empty string as in KeyName, so test the result before
// building a std::string from it.
const char* InputBindings::MouseButtonName(int button)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        return "Mouse Left";
    case SDL_BUTTON_MIDDLE:
        return "Mouse Middle";
    case SDL_BUTTON_RIGHT:
        return "Mouse Right";
    default:
        return nullptr;
    }
}

int InputBindings::GamepadButtonFromName(std::string_view name)
{
    if (name.empty())
        return -1;
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(std::string(name).c_str());
    return b == SDL_CONTROLLER_BUTTON_INVALID ? -1 : static_cast<int>(b);
}

std::string InputBindings::GamepadButtonName(int button)
{
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX)
        return {};
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    return name ? name : "";
}

int InputBindings::GamepadAxisFromName(std::string_view name)
{
    if (name.empty())
        return -1;
    const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(std::string(name).c_str());
    return a == SDL_CONTROLLER_AXIS_INVALID ? -1 : static_cast<int>(a);
}

std::string InputBindings::GamepadAxisName(int axis)
{
    // The -1 of a binding without a gamepad axis ends here as an empty name.
    if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX)
        return {};
    const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(axis));
    return name ? name : "";
}

bool InputBindings::IsTrigger(int axis)
{
    return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

bool InputBindings::Load(const std::string& contentFile)
{
    std::string error;
    if (const auto text = Content::ReadText(contentFile, error))
        return Parse(*text, contentFile);
    ConfigContext context(contentFile);
    context.AddError(error);
    return context.Report();
}

bool InputBindings::Parse(const std::string& text, const std::string& source)
{
    // ReadList appends, so without this a second Parse would add to the bindings of the first.
    axes.clear();
    buttons.clear();
    ConfigContext context(source);
    std::string error;
    const std::optional<nlohmann::json> json = Content::ParseJson(text, error);
    if (!json)
        context.AddError(error);
    else
    {
        const Config document(*json, context, "");
        // Either list may be left out, but not both.
        if (!json->is_object() || (!json->contains("axes") && !json->contains("buttons")))
            document.FailEntry("expected {\"axes\": [...], \"buttons\": [...]}");
        ReadList(document, "axes", "axis", axes, ReadAxis);
        ReadList(document, "buttons", "button", buttons, ReadButton);
        document.FailUnreadFields();
    }
    if (context.Report())
        return true;
    // All or nothing: nine good bindings and one misspelt key leave both lists empty.
    axes.clear();
    buttons.clear();
    return false;
}

} // namespace vh::engine
