#include "engine/input/InputBindings.h"

#include "engine/core/Content.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

namespace vh::engine
{

namespace
{
struct Reader
{
    const std::string& source;
    std::string where;

    void Problem(const std::string& text) const { Log::Error(source + ", " + where + ": " + text); }

    std::vector<std::string> Strings(const nlohmann::json& j, const char* key) const
    {
        std::vector<std::string> out;
        if (!j.contains(key))
            return out;
        const auto& v = j[key];
        if (v.is_string())
            out.push_back(v.get<std::string>());
        else if (v.is_array())
        {
            for (const auto& s : v)
                if (s.is_string())
                    out.push_back(s.get<std::string>());
                else
                    Problem(std::string("\"") + key + "\" must list names");
        }
        else
            Problem(std::string("\"") + key + "\" must be a name or a list of names");
        return out;
    }

    std::vector<int> Keys(const nlohmann::json& j, const char* key) const
    {
        std::vector<int> out;
        for (const std::string& name : Strings(j, key))
        {
            const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
            if (code == SDL_SCANCODE_UNKNOWN)
                Problem("no key named \"" + name + "\"");
            else
                out.push_back(static_cast<int>(code));
        }
        return out;
    }

    float Number(const nlohmann::json& j, const char* key, float fallback) const
    {
        if (!j.contains(key))
            return fallback;
        if (!j[key].is_number())
        {
            Problem(std::string("\"") + key + "\" must be a number");
            return fallback;
        }
        return j[key].get<float>();
    }
};
} // namespace

bool InputBindings::Load(const std::string& contentFile)
{
    if (!Content::Exists(contentFile))
    {
        Log::Error("No input bindings: " + contentFile + " is missing; only the on-screen controls will work");
        return false;
    }
    auto json = Content::ReadJson(contentFile);
    return json && Parse(json->dump(), contentFile);
}

bool InputBindings::Parse(const std::string& text, const std::string& source)
{
    axes.clear();
    buttons.clear();
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object())
    {
        Log::Error(source + ": not a bindings file (expected {\"axes\": [...], \"buttons\": [...]})");
        return false;
    }
    static const char* axisKeys[] = {"name",        "negative", "positive",     "mouse", "mouseScale",
                                     "gamepadAxis", "deadZone", "gamepadSpeed", "invert"};
    static const char* buttonKeys[] = {"name", "keys", "mouse", "gamepad"};
    auto checkKeys = [](const Reader& r, const nlohmann::json& e, const auto& known) {
        for (auto it = e.begin(); it != e.end(); ++it)
            if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
                std::end(known))
                r.Problem("unknown key \"" + it.key() + "\"");
    };
    const nlohmann::json empty = nlohmann::json::array();
    const auto& axisList = j.contains("axes") && j["axes"].is_array() ? j["axes"] : empty;
    for (std::size_t i = 0; i < axisList.size(); ++i)
    {
        const auto& e = axisList[i];
        Reader r{source, "axis " + std::to_string(i)};
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
        {
            r.Problem("needs a \"name\"");
            continue;
        }
        AxisBinding a;
        a.name = e["name"].get<std::string>();
        r.where = "axis \"" + a.name + "\"";
        checkKeys(r, e, axisKeys);
        a.negativeKeys = r.Keys(e, "negative");
        a.positiveKeys = r.Keys(e, "positive");
        if (e.contains("mouse"))
        {
            const auto m = r.Strings(e, "mouse");
            if (m.size() == 1 && (m[0] == "x" || m[0] == "y" || m[0] == "wheel"))
                a.mouse = m[0];
            else
                r.Problem("\"mouse\" must be \"x\", \"y\" or \"wheel\"");
        }
        a.mouseScale = r.Number(e, "mouseScale", a.mouseScale);
        for (const std::string& name : r.Strings(e, "gamepadAxis"))
        {
            const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
            if (axis == SDL_CONTROLLER_AXIS_INVALID)
                r.Problem("no gamepad axis named \"" + name + "\"");
            else
                a.gamepadAxis = axis;
        }
        a.deadZone = r.Number(e, "deadZone", a.deadZone);
        a.gamepadSpeed = r.Number(e, "gamepadSpeed", a.gamepadSpeed);
        if (e.contains("invert"))
        {
            if (e["invert"].is_boolean())
                a.invert = e["invert"].get<bool>();
            else
                r.Problem("\"invert\" must be true or false");
        }
        axes.push_back(std::move(a));
    }
    const auto& buttonList = j.contains("buttons") && j["buttons"].is_array() ? j["buttons"] : empty;
    for (std::size_t i = 0; i < buttonList.size(); ++i)
    {
        const auto& e = buttonList[i];
        Reader r{source, "button " + std::to_string(i)};
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
        {
            r.Problem("needs a \"name\"");
            continue;
        }
        ButtonBinding b;
        b.name = e["name"].get<std::string>();
        r.where = "button \"" + b.name + "\"";
        checkKeys(r, e, buttonKeys);
        b.keys = r.Keys(e, "keys");
        for (const std::string& m : r.Strings(e, "mouse"))
        {
            if (m == "left")
                b.mouseButtons.push_back(SDL_BUTTON_LEFT);
            else if (m == "middle")
                b.mouseButtons.push_back(SDL_BUTTON_MIDDLE);
            else if (m == "right")
                b.mouseButtons.push_back(SDL_BUTTON_RIGHT);
            else
                r.Problem("no mouse button \"" + m + "\" (left, middle or right)");
        }
        for (const std::string& g : r.Strings(e, "gamepad"))
        {
            const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(g.c_str());
            if (button != SDL_CONTROLLER_BUTTON_INVALID)
            {
                b.gamepadButtons.push_back(button);
                continue;
            }
            const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(g.c_str());
            if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
                b.gamepadAxes.push_back(axis);
            else
                r.Problem("no gamepad button or trigger named \"" + g + "\"");
        }
        buttons.push_back(std::move(b));
    }
    if (!j.contains("axes") && !j.contains("buttons"))
    {
        Log::Error(source + ": has neither \"axes\" nor \"buttons\"");
        return false;
    }
    return true;
}

} // namespace vh::engine
