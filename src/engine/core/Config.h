#pragma once

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"

#include <cassert>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vh::engine
{

class GameObject;
class Scene;

// One reading of content: a scene file or a template, or a data file (items, sounds, bindings) read with no
// scene. It keeps where the content came from, the errors found, and the object references to resolve once
// the whole tree exists. Every error is one line: "<file>: <entry>, field '<field>': <what was expected>".
class ConfigContext
{
public:
    ConfigContext(Scene& scene, std::string source) : m_Scene(&scene), m_Source(std::move(source)) {}
    explicit ConfigContext(std::string source) : m_Source(std::move(source)) {}

    Scene& GetScene() const
    {
        assert(m_Scene && "a data file has no scene");
        return *m_Scene;
    }
    // The file being read: a template placed inside a scene or another template is its own file.
    const std::string& Source() const { return m_Sources.empty() ? m_Source : m_Sources.back(); }
    void PushSource(std::string source) { m_Sources.push_back(std::move(source)); }
    void PopSource() { m_Sources.pop_back(); }
    GameObject* Root() const { return m_Root; }
    void SetRoot(GameObject* root) { m_Root = root; }

    void AddError(std::string message) { AddErrorIn(Source(), std::move(message)); }
    void AddErrorIn(const std::string& source, std::string message)
    {
        m_Errors.push_back(source + ": " + std::move(message));
    }
    const std::vector<std::string>& Errors() const { return m_Errors; }
    bool Failed() const { return !m_Errors.empty(); }
    // Logs every error, one line each, and tells the engine (the scene's, else the running one), which then
    // stops the program with status 2. True when nothing was wrong.
    bool Report() const;

    void Defer(std::function<void()> resolve) { m_Deferred.push_back(std::move(resolve)); }
    void ResolveDeferred();

    // A template placed inside a larger tree is its own scope: its references name its own objects first.
    void PushScope(GameObject* root) { m_Scopes.push_back(root); }
    void PopScope() { m_Scopes.pop_back(); }
    GameObject* CurrentScope() const { return m_Scopes.empty() ? nullptr : m_Scopes.back(); }

    // A name or path as content writes it: "/Root/Child" from the scene root; "Child/Grandchild" or a bare
    // name, looked up first inside `scope` (or the tree being built), then in the scene (inactive objects
    // included).
    GameObject* ResolveObject(std::string_view reference, GameObject* scope = nullptr) const;

private:
    Scene* m_Scene = nullptr;
    std::string m_Source;
    std::vector<std::string> m_Sources;
    GameObject* m_Root = nullptr;
    std::vector<std::string> m_Errors;
    std::vector<std::function<void()>> m_Deferred;
    std::vector<GameObject*> m_Scopes;
};

// Conversion of one JSON value into a field; false when the JSON has the wrong shape.
template <class T, class = void>
struct ConfigValue;

// The fields of one entry of content: a component's configured fields, one nested structure, or one entry of
// a data file (an item, a sound, a binding). Fields are read by their own names; a field that is absent keeps
// the default the class gave it; a field of the wrong kind, a required one that is missing and, once the
// reader asks, one that nothing read (a misspelt key) are reported with the file, the path to the field and
// what was expected.
class Config
{
public:
    Config(const nlohmann::json& fields, ConfigContext& context, std::string where);

    bool Has(std::string_view field) const;
    const nlohmann::json* Raw(std::string_view field) const;
    const nlohmann::json& Json() const { return m_Fields; }
    ConfigContext& Context() const { return m_Context; }
    const std::string& Where() const { return m_Where; }

    template <class T>
    bool Read(std::string_view field, T& out) const
    {
        const nlohmann::json* value = Raw(field);
        if (!value)
            return false;
        T parsed = out;
        if (!ConfigValue<T>::From(*value, parsed))
        {
            Fail(field, std::string("expected ") + ConfigValue<T>::Expected());
            return false;
        }
        out = std::move(parsed);
        return true;
    }
    // Like Read; a missing field is an error too.
    template <class T>
    bool ReadRequired(std::string_view field, T& out) const
    {
        if (!Has(field))
        {
            FailMissing(field, ConfigValue<T>::Expected());
            return false;
        }
        return Read(field, out);
    }

    // The object (or a component of it) named by the field; resolved after the whole tree is built.
    template <class T>
    void ReadRef(std::string_view field, Ref<T>& out) const
    {
        const nlohmann::json* value = Raw(field);
        if (!value || value->is_null())
            return;
        if (!value->is_string())
        {
            Fail(field, "expected the name or path of an object");
            return;
        }
        DeferRef(field, value->get<std::string>(), [&out](GameObject* go) { return Assign(out, go); });
    }
    template <class T>
    void ReadRefs(std::string_view field, std::vector<Ref<T>>& out) const
    {
        const nlohmann::json* value = Raw(field);
        if (!value)
            return;
        if (!value->is_array())
        {
            Fail(field, "expected a list of object names or paths");
            return;
        }
        out.assign(value->size(), Ref<T>());
        for (std::size_t i = 0; i < value->size(); ++i)
        {
            const auto& item = (*value)[i];
            if (item.is_null())
                continue;
            if (!item.is_string())
            {
                Fail(field, "expected a list of object names or paths");
                return;
            }
            DeferRef(field, item.get<std::string>(), [&out, i](GameObject* go) { return Assign(out[i], go); });
        }
    }

    // A nested structure; its errors name the field it sits in.
    Config Child(std::string_view field) const;
    // One entry of a list or of a map of named entries ("item 'Log'", "layer 2"); its errors name it.
    Config Element(const nlohmann::json& value, std::string_view label) const;
    // The list in `field`; nullptr when it is absent, or (with an error) when it is something else.
    const nlohmann::json* List(std::string_view field, std::string_view expected = "a list") const;
    void Fail(std::string_view field, std::string_view problem) const;
    void FailMissing(std::string_view field, std::string_view expected) const;
    // An error about the entry itself rather than one of its fields.
    void FailEntry(std::string_view problem) const;
    // Fields nothing has read, apart from a component entry's own "type" and "enabled".
    std::vector<std::string> UnreadFields() const;
    // Reports every field nothing has read as "no such field": one policy for misspelt keys everywhere.
    void FailUnreadFields() const;

private:
    template <class T>
    static bool Assign(Ref<T>& out, GameObject* go);
    void DeferRef(std::string_view field, std::string reference, std::function<bool(GameObject*)> assign) const;

    const nlohmann::json& m_Fields;
    ConfigContext& m_Context;
    std::string m_Where;
    mutable std::set<std::string, std::less<>> m_Read;
};

// ----- conversions -----

template <>
struct ConfigValue<bool>
{
    static bool From(const nlohmann::json& j, bool& out)
    {
        if (!j.is_boolean())
            return false;
        out = j.get<bool>();
        return true;
    }
    static const char* Expected() { return "true or false"; }
};

template <class T>
struct ConfigValue<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
{
    static bool From(const nlohmann::json& j, T& out)
    {
        // Through double: every whole number content writes for a field fits it exactly.
        if (!j.is_number())
            return false;
        const double value = j.get<double>();
        if (value != std::floor(value) || value < static_cast<double>(std::numeric_limits<T>::lowest()) ||
            value > static_cast<double>(std::numeric_limits<T>::max()))
            return false;
        if (j.is_number_unsigned())
            out = static_cast<T>(j.get<unsigned long long>());
        else if (j.is_number_integer())
            out = static_cast<T>(j.get<long long>());
        else
            out = static_cast<T>(value);
        return true;
    }
    static const char* Expected() { return "a whole number"; }
};

template <class T>
struct ConfigValue<T, std::enable_if_t<std::is_floating_point_v<T>>>
{
    static bool From(const nlohmann::json& j, T& out)
    {
        if (!j.is_number() || std::fabs(j.get<double>()) > static_cast<double>(std::numeric_limits<T>::max()))
            return false;
        out = static_cast<T>(j.get<double>());
        return true;
    }
    static const char* Expected() { return "a number"; }
};

template <class T>
struct ConfigValue<T, std::enable_if_t<std::is_enum_v<T>>>
{
    static bool From(const nlohmann::json& j, T& out)
    {
        if (!j.is_number_integer())
            return false;
        out = static_cast<T>(j.get<int>());
        return true;
    }
    static const char* Expected() { return "a whole number (enumeration value)"; }
};

template <>
struct ConfigValue<std::string>
{
    static bool From(const nlohmann::json& j, std::string& out)
    {
        if (!j.is_string())
            return false;
        out = j.get<std::string>();
        return true;
    }
    static const char* Expected() { return "a string"; }
};

template <>
struct ConfigValue<Vector2>
{
    static bool From(const nlohmann::json& j, Vector2& out);
    static const char* Expected() { return "[x, y]"; }
};

template <>
struct ConfigValue<Vector3>
{
    static bool From(const nlohmann::json& j, Vector3& out);
    static const char* Expected() { return "[x, y, z]"; }
};

template <>
struct ConfigValue<Color>
{
    static bool From(const nlohmann::json& j, Color& out);
    static const char* Expected() { return "a colour: \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1"; }
};

// Rotations are written as Euler angles in degrees.
template <>
struct ConfigValue<Quaternion>
{
    static bool From(const nlohmann::json& j, Quaternion& out);
    static const char* Expected() { return "Euler angles [x, y, z] in degrees"; }
};

// [[time, value], ...] (linear between keys) or [{"time":..,"value":..,"in":..,"out":..}, ...]
template <>
struct ConfigValue<AnimationCurve>
{
    static bool From(const nlohmann::json& j, AnimationCurve& out);
    static const char* Expected() { return "a list of curve keys"; }
};

template <class T>
struct ConfigValue<std::vector<T>>
{
    static bool From(const nlohmann::json& j, std::vector<T>& out)
    {
        if (!j.is_array())
            return false;
        std::vector<T> values(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!ConfigValue<T>::From(j[i], values[i]))
                return false;
        out = std::move(values);
        return true;
    }
    static const char* Expected() { return "a list"; }
};

} // namespace vh::engine

#include "engine/core/GameObject.h"

namespace vh::engine
{
template <class T>
bool Config::Assign(Ref<T>& out, GameObject* go)
{
    if constexpr (std::is_same_v<T, GameObject>)
    {
        out = Ref<GameObject>(go);
        return true;
    }
    else if constexpr (std::is_same_v<T, Transform>)
    {
        out = Ref<Transform>(&go->GetTransform());
        return true;
    }
    else
    {
        T* c = go->GetComponent<T>();
        out = Ref<T>(c);
        return c != nullptr;
    }
}
} // namespace vh::engine
