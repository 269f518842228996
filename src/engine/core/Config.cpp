/*
 * Reads typed values out of JSON content and gathers the problems found instead of stopping at the
 * first. A Config wraps one JSON object, remembers which fields were asked for and carries a path
 * such as "field 'a', field 'b'" for its messages; children share its ConfigContext. References to
 * objects are queued with DeferRef and looked up when ResolveDeferred runs, since the target may
 * not exist yet while its referrer is read. Report comes last, to log what was collected.
 */
#include "engine/core/Config.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace vh::engine
{
namespace
{
// Demands exactly n numbers. On failure, elements before the bad one have already been written to
// out.
bool ReadFloats(const nlohmann::json& j, float* out, std::size_t n)
{
    if (!j.is_array() || j.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
    {
        if (!j[i].is_number())
            return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Searches depth first and tests the root itself before its children, so the first match in that
// order wins when names repeat.
GameObject* FindInTree(GameObject& root, std::string_view name)
{
    if (root.Name() == name)
        return &root;
    for (Transform* child : root.GetTransform().Children())
        if (GameObject* found = FindInTree(child->GetGameObject(), name))
            return found;
    return nullptr;
}

std::string Join(const std::string& where, std::string_view more)
{
    return where.empty() ? std::string(more) : where + ", " + std::string(more);
}

std::string FieldPath(const std::string& where, std::string_view field)
{
    return Join(where, "field '" + std::string(field) + "'");
}
} // namespace

// Returns true when there were no errors. Otherwise it tells the scene's engine, or the current
// engine if the context has no scene; the errors stay in the list.
bool ConfigContext::Report() const
{
    for (const std::string& error : m_Errors)
        Log::Error(error);
    if (m_Errors.empty())
        return true;
    if (Engine* engine = m_Scene ? &m_Scene->GetEngine() : Engine::CurrentOrNull())
        engine->ReportContentError();
    return false;
}

void ConfigContext::ResolveDeferred()
{
    // The list is moved out first because a resolver could defer something itself; that would go
    // into the emptied member and wait for the next call without disturbing this loop.
    auto deferred = std::move(m_Deferred);
    m_Deferred.clear();
    for (auto& resolve : deferred)
        resolve();
}

// A reference starting with '/' is a path from the scene. For others, only the first segment is
// searched for, from near to far: the scope's tree, the context's root tree, then the whole scene.
// An empty reference or a context without a scene gives null.
GameObject* ConfigContext::ResolveObject(std::string_view reference, GameObject* scope) const
{
    if (reference.empty() || !m_Scene)
        return nullptr;
    if (reference.front() == '/')
        return m_Scene->FindByPath(reference);
    const std::size_t slash = reference.find('/');
    const std::string_view first = reference.substr(0, slash);
    // "Door/Handle" splits into "Door", which is searched for, and "Handle", which is followed
    // from the object found.
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : reference.substr(slash + 1);
    GameObject* start = scope ? FindInTree(*scope, first) : nullptr;
    if (!start && m_Root)
        start = FindInTree(*m_Root, first);
    if (!start)
        start = m_Scene->Find(first, true);
    if (!start)
        start = m_Scene->FindByPath(first);
    if (!start)
        return nullptr;
    Transform* t = start->GetTransform().Find(rest);
    return t ? &t->GetGameObject() : nullptr;
}

Config::Config(const nlohmann::json& fields, ConfigContext& context, std::string where)
    : m_Fields(fields), m_Context(context), m_Where(std::move(where))
{
}

// Asking whether a field exists does not mark it as read.
bool Config::Has(std::string_view field) const { return m_Fields.is_object() && m_Fields.contains(field); }

const nlohmann::json* Config::Raw(std::string_view field) const
{
    if (!m_Fields.is_object())
        return nullptr;
    auto it = m_Fields.find(field);
    if (it == m_Fields.end())
        return nullptr;
    // Every field fetched through here counts as known, even if its value turns out to be wrong,
    // so it is not reported a second time as unread.
    m_Read.emplace(field);
    return &*it;
}

Config Config::Child(std::string_view field) const
{
    static const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json* value = Raw(field);
    // A missing object is no error. In both the missing and the wrong-type case an empty object
    // stands in, so the caller can go on reading and get its defaults.
    if (value && !value->is_object())
        Fail(field, "expected an object");
    return Config(value && value->is_object() ? *value : empty, m_Context, FieldPath(m_Where, field));
}

Config Config::Element(const nlohmann::json& value, std::string_view label) const
{
    return Config(value, m_Context, Join(m_Where, label));
}

// Null means either missing or not an array; only the second is reported, so a caller that
// requires the list must report its absence itself.
const nlohmann::json* Config::List(std::string_view field, std::string_view expected) const
{
    const nlohmann::json* value = Raw(field);
    if (value && !value->is_array())
    {
        Fail(field, "expected " + std::string(expected));
        return nullptr;
    }
    return value;
}

void Config::Fail(std::string_view field, std::string_view problem) const
{
    m_Context.AddError(FieldPath(m_Where, field) + ": " + std::string(problem));
}

void Config::FailMissing(std::string_view field, std::string_view expected) const
{
    Fail(field, "missing; expected " + std::string(expected));
}

void Config::FailEntry(std::string_view problem) const
{
    m_Context.AddError(m_Where.empty() ? std::string(problem) : m_Where + ": " + std::string(problem));
}

// Meaningful only after all reads are done. "type" and "enabled" are left out here, whereas
// FailUnreadFields accepts no exceptions and reports them too unless they were read.
std::vector<std::string> Config::UnreadFields() const
{
    std::vector<std::string> unread;
    if (m_Fields.is_object())
        for (auto it = m_Fields.begin(); it != m_Fields.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && !m_Read.count(it.key()))
                unread.push_back(it.key());
    return unread;
}

void Config::FailUnreadFields() const
{
    if (m_Fields.is_object())
        for (auto it = m_Fields.begin(); it != m_Fields.end(); ++it)
            if (!m_Read.count(it.key()))
                Fail(it.key(), "no such field");
}

// Captures the scope, source and path now, because the context will have moved on by the time the
// lookup runs. The assign callback returns false when the object found lacks what the field needs.
// The context is held by reference and must still exist then.
void Config::DeferRef(std::string_view field, std::string reference, std::function<bool(GameObject*)> assign) const
{
    ConfigContext& context = m_Context;
    std::string where = FieldPath(m_Where, field);
    Ref<GameObject> scope(context.CurrentScope());
    context.Defer([&context, source = context.Source(), where = std::move(where), reference = std::move(reference),
                   assign = std::move(assign), scope] {
        GameObject* go = context.ResolveObject(reference, scope.Get());
        if (!go)
            context.AddErrorIn(source, where + ": no object '" + reference + "'");
        else if (!assign(go))
            context.AddErrorIn(source, where + ": object '" + reference + "' has no component of the needed kind");
    });
}

// Writing through &out.x relies on the vector's floats lying next to each other in declaration
// order.
bool ConfigValue<Vector2>::From(const nlohmann::json& j, Vector2& out) { return ReadFloats(j, &out.x, 2); }
bool ConfigValue<Vector3>::From(const nlohmann::json& j, Vector3& out) { return ReadFloats(j, &out.x, 3); }

bool ConfigValue<Color>::From(const nlohmann::json& j, Color& out)
{
    if (j.is_string())
        return Color::Parse(j.get<std::string>(), out);
    float c[4] = {1, 1, 1, 1};
    // The size is checked first so that three numbers mean an opaque colour and four include
    // alpha. Reading into c leaves out unchanged if an element is not a number.
    if (j.is_array() && j.size() == 3 && ReadFloats(j, c, 3))
    {
        out = {c[0], c[1], c[2], 1.f};
        return true;
    }
    if (ReadFloats(j, c, 4))
    {
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

bool ConfigValue<Quaternion>::From(const nlohmann::json& j, Quaternion& out)
{
    Vector3 euler;
    if (!ReadFloats(j, &euler.x, 3))
        return false;
    out = Math::Euler(euler);
    return true;
}

// Accepts keys as [time, value] pairs or as objects with optional "in" and "out" tangents, which
// default to 0, a flat slope. One malformed key rejects the whole curve and leaves out unchanged.
bool ConfigValue<AnimationCurve>::From(const nlohmann::json& j, AnimationCurve& out)
{
    if (!j.is_array())
        return false;
    std::vector<Keyframe> keys;
    for (const auto& k : j)
    {
        Keyframe key;
        if (k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number())
        {
            key.time = k[0].get<float>();
            key.value = k[1].get<float>();
        }
        else if (k.is_object() && k.contains("time") && k.contains("value") && k["time"].is_number() &&
                 k["value"].is_number())
        {
            key.time = k["time"].get<float>();
            key.value = k["value"].get<float>();
            key.inTangent = k.value("in", 0.f);
            key.outTangent = k.value("out", 0.f);
        }
        else
            return false;
        keys.push_back(key);
    }
    // Pairs mean straight lines between keys: give each key the slopes of its neighbouring segments.
    bool pairs = !j.empty() && j[0].is_array();
    // The first entry decides for the whole list, so tangents given by objects later in it are
    // overwritten. Keys (0,0), (2,1), (3,0) have slopes 0.5 and -1, so the middle key gets 0.5 in
    // and -1 out.
    if (pairs)
        for (std::size_t i = 0; i + 1 < keys.size(); ++i)
        {
            const float dt = keys[i + 1].time - keys[i].time;
            // Two keys at the same time would divide by zero; they get a flat slope.
            const float slope = dt != 0.f ? (keys[i + 1].value - keys[i].value) / dt : 0.f;
            keys[i].outTangent = slope;
            keys[i + 1].inTangent = slope;
        }
    out = AnimationCurve(std::move(keys));
    return true;
}

} // namespace vh::engine
