#include "engine/core/ContentLoader.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Config.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <map>
#include <optional>

namespace vh::engine
{
namespace
{

std::map<std::string, std::optional<nlohmann::json>>& TemplateCache()
{
    static std::map<std::string, std::optional<nlohmann::json>> cache;
    return cache;
}

const nlohmann::json* LoadTemplate(const std::string& name)
{
    auto& cache = TemplateCache();
    auto it = cache.find(name);
    if (it == cache.end())
    {
        std::optional<nlohmann::json> j;
        if (Content::Exists("templates/" + name + ".json"))
            j = Content::ReadJson("templates/" + name + ".json");
        it = cache.emplace(name, std::move(j)).first;
    }
    return it->second ? &*it->second : nullptr;
}

bool ValidName(const std::string& name)
{
    // Template names become file names: keep them inside the templates folder.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

class Builder
{
public:
    explicit Builder(ConfigContext& context) : m_Context(context) {}

    GameObject* Build(const nlohmann::json& j, Transform* parent, const std::string& pathPrefix, int depth = 0,
                      bool templateRoot = false)
    {
        if (!j.is_object())
        {
            m_Context.AddError("object under '" + pathPrefix + "' must be a JSON object");
            return nullptr;
        }
        if (depth > 64)
        {
            m_Context.AddError("objects nested too deeply under '" + pathPrefix + "' (a template including itself?)");
            return nullptr;
        }
        // Not j.value("name", ...): it throws for a name that is not text.
        const bool named = j.contains("name") && j["name"].is_string();
        const std::string name = named ? j["name"].get<std::string>()
                                 : j.contains("template") && j["template"].is_string()
                                     ? j["template"].get<std::string>()
                                     : std::string("GameObject");
        const std::string path = pathPrefix + "/" + name;
        if (j.contains("name") && !named)
        {
            Error(path, "\"name\" must be a string");
            return nullptr;
        }

        GameObject* go = nullptr;
        if (j.contains("template"))
        {
            if (!j["template"].is_string() || !ValidName(j["template"].get<std::string>()))
            {
                m_Context.AddError("object '" + path + "': \"template\" must be a template name");
                return nullptr;
            }
            const std::string templateName = j["template"].get<std::string>();
            const nlohmann::json* t = LoadTemplate(templateName);
            if (!t)
            {
                m_Context.AddError("object '" + path + "': no template '" + templateName + "'");
                return nullptr;
            }
            go = Build(*t, parent, pathPrefix, depth + 1, true);
            if (!go)
                return nullptr;
            go->SetName(name);
        }
        else
        {
            go = m_Context.GetScene().CreateObject(name, parent);
        }
        if (templateRoot)
            m_Context.PushScope(go);
        struct ScopeGuard
        {
            ConfigContext& context;
            bool active;
            ~ScopeGuard()
            {
                if (active)
                    context.PopScope();
            }
        } scopeGuard{m_Context, templateRoot};

        for (auto it = j.begin(); it != j.end(); ++it)
        {
            const std::string& key = it.key();
            const auto& v = it.value();
            if (key == "name" || key == "template")
                continue;
            if (key == "tag")
            {
                if (v.is_string())
                    go->SetTag(v.get<std::string>());
                else
                    Error(path, "\"tag\" must be a string");
            }
            else if (key == "layer")
                ReadLayer(*go, v, path);
            else if (key == "active")
            {
                if (v.is_boolean())
                    go->SetActive(v.get<bool>());
                else
                    Error(path, "\"active\" must be true or false");
            }
            else if (key == "position")
            {
                Vector3 p;
                if (ConfigValue<Vector3>::From(v, p))
                    go->GetTransform().SetLocalPosition(p);
                else
                    Error(path, "\"position\" must be [x, y, z]");
            }
            else if (key == "rotation")
            {
                Quaternion q;
                if (ConfigValue<Quaternion>::From(v, q))
                    go->GetTransform().SetLocalRotation(q);
                else
                    Error(path, "\"rotation\" must be Euler angles [x, y, z]");
            }
            else if (key == "scale")
            {
                Vector3 s;
                if (ConfigValue<Vector3>::From(v, s))
                    go->GetTransform().SetLocalScale(s);
                else
                    Error(path, "\"scale\" must be [x, y, z]");
            }
            else if (key == "components")
                AddComponents(*go, v, path);
            else if (key == "overrides")
                ApplyOverrides(*go, v, path);
            else if (key == "children")
            {
                if (!v.is_array())
                    Error(path, "\"children\" must be a list");
                else
                    for (const auto& child : v)
                        Build(child, &go->GetTransform(), path, depth + 1);
            }
            else
                Error(path, "unknown key \"" + key + "\"");
        }
        return go;
    }

private:
    void Error(const std::string& path, const std::string& message)
    {
        m_Context.AddError("object '" + path + "': " + message);
    }

    void ReadLayer(GameObject& go, const nlohmann::json& v, const std::string& path)
    {
        if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < Layers::kCount)
            go.SetLayer(v.get<int>());
        else if (v.is_string() && Layers::NameToLayer(v.get<std::string>()) >= 0)
            go.SetLayer(Layers::NameToLayer(v.get<std::string>()));
        else
            Error(path, "\"layer\" must be a layer name from layers.json or a number from 0 to 31");
    }

    void Configure(Component& c, const nlohmann::json& fields, const std::string& where)
    {
        Config config(fields, m_Context, where);
        c.Configure(config);
        for (const std::string& field : config.UnreadFields())
            m_Context.AddError(where + ", field '" + field + "': no such field");
        if (fields.contains("enabled"))
        {
            if (fields["enabled"].is_boolean())
                c.SetEnabled(fields["enabled"].get<bool>());
            else
                m_Context.AddError(where + ", field 'enabled': expected true or false");
        }
    }

    void AddComponents(GameObject& go, const nlohmann::json& list, const std::string& path)
    {
        if (!list.is_array())
        {
            Error(path, "\"components\" must be a list");
            return;
        }
        for (const auto& entry : list)
        {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            {
                Error(path, "every component needs a \"type\"");
                continue;
            }
            const std::string type = entry["type"].get<std::string>();
            const ComponentRegistry::Entry* e = ComponentRegistry::Instance().Find(type);
            if (!e)
            {
                Error(path, "unknown component type '" + type + "'");
                continue;
            }
            Component* c = go.AttachComponent(e->create(), e->callbackMask);
            Configure(*c, entry, "object '" + path + "', component '" + type + "'");
        }
    }

    void ApplyOverrides(GameObject& go, const nlohmann::json& overrides, const std::string& path)
    {
        if (!overrides.is_object())
        {
            Error(path, "\"overrides\" must map component types to fields");
            return;
        }
        for (auto it = overrides.begin(); it != overrides.end(); ++it)
        {
            Component* target = nullptr;
            for (const auto& c : go.Components())
                if (c->TypeName() == it.key())
                {
                    target = c.get();
                    break;
                }
            if (!target)
            {
                Error(path, "override for '" + it.key() + "', which the object does not have");
                continue;
            }
            Configure(*target, it.value(), "object '" + path + "', component '" + it.key() + "'");
        }
    }

    ConfigContext& m_Context;
};

bool Finish(ConfigContext& context, GameObject* root)
{
    context.ResolveDeferred();
    Engine& engine = context.GetScene().GetEngine();
    if (context.Failed())
    {
        for (const std::string& e : context.Errors())
            Log::Error(e);
        engine.ReportContentError();
        if (root)
            engine.DestroyImmediate(root);
        engine.ResumeLifecycle(nullptr);
        return false;
    }
    engine.ResumeLifecycle(root);
    return true;
}

void CopyTree(GameObject& from, GameObject& to)
{
    to.SetTag(from.Tag());
    to.SetLayer(from.Layer());
    to.SetActive(from.ActiveSelf());
    Transform& t = to.GetTransform();
    t.SetLocalScale(from.GetTransform().LocalScale());
    for (const auto& c : from.Components())
    {
        const ComponentRegistry::Entry* e = ComponentRegistry::Instance().Find(*c);
        if (!e)
        {
            Log::Warning("Instantiate: a component of '" + from.Name() +
                         "' has no registered type and is left out of the copy");
            continue;
        }
        std::unique_ptr<Component> copy = e->clone ? e->clone(*c) : e->create();
        to.AttachComponent(std::move(copy), e->callbackMask);
    }
    for (Transform* child : from.GetTransform().Children())
    {
        GameObject& src = child->GetGameObject();
        GameObject* dst = to.GetScene().CreateObject(src.Name(), &t);
        dst->GetTransform().SetLocalPositionAndRotation(src.GetTransform().LocalPosition(),
                                                        src.GetTransform().LocalRotation());
        CopyTree(src, *dst);
    }
}

} // namespace

GameObject* ContentLoader::Instantiate(Scene& scene, const std::string& templateName, const Vector3& position,
                                       const Quaternion& rotation, Transform* parent)
{
    Engine& engine = scene.GetEngine();
    ConfigContext context(scene, "templates/" + templateName + ".json");
    if (!ValidName(templateName) || !LoadTemplate(templateName))
    {
        Log::Error("No template named '" + templateName + "'");
        return nullptr;
    }
    engine.SuspendLifecycle();
    Builder builder(context);
    GameObject* root = builder.Build(*LoadTemplate(templateName), parent, parent ? parent->GetGameObject().Path() : "");
    if (root)
    {
        context.SetRoot(root);
        // Named after the template, as a copy: saved object names are built on this.
        const nlohmann::json& t = *LoadTemplate(templateName);
        root->SetName((t.contains("name") && t["name"].is_string() ? t["name"].get<std::string>() : templateName) +
                      "(Clone)");
        if (parent)
            root->GetTransform().SetPositionAndRotation(position, rotation);
        else
            root->GetTransform().SetLocalPositionAndRotation(position, rotation);
    }
    return Finish(context, root) ? root : nullptr;
}

GameObject* ContentLoader::Instantiate(Scene& scene, const std::string& templateName, Transform* parent)
{
    GameObject* go = Instantiate(scene, templateName, Vector3(0.f), Math::Identity(), parent);
    if (go && parent)
        go->GetTransform().SetLocalPositionAndRotation(Vector3(0.f), Math::Identity());
    return go;
}

GameObject* ContentLoader::Instantiate(GameObject& original, const Vector3& position, const Quaternion& rotation,
                                       Transform* parent)
{
    Scene& scene = original.GetScene().GetEngine().ActiveScene();
    Engine& engine = scene.GetEngine();
    engine.SuspendLifecycle();
    GameObject* root = scene.CreateObject(original.Name() + "(Clone)", parent);
    CopyTree(original, *root);
    root->GetTransform().SetPositionAndRotation(position, rotation);
    engine.ResumeLifecycle(root);
    return root;
}

bool ContentLoader::BuildSceneFromJson(Scene& scene, const nlohmann::json& json, const std::string& source)
{
    ConfigContext context(scene, source);
    if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array())
    {
        context.AddError("a scene needs an \"objects\" list");
        Log::Error(context.Errors().front());
        scene.GetEngine().ReportContentError();
        return false;
    }
    Engine& engine = scene.GetEngine();
    engine.SuspendLifecycle();
    Builder builder(context);
    std::vector<GameObject*> roots;
    for (const auto& object : json["objects"])
        if (GameObject* go = builder.Build(object, nullptr, ""))
            roots.push_back(go);
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "objects" && it.key() != "name")
            context.AddError("unknown scene key \"" + it.key() + "\"");
    context.ResolveDeferred();
    if (context.Failed())
    {
        for (const std::string& e : context.Errors())
            Log::Error(e);
        engine.ReportContentError();
        for (GameObject* root : roots)
            engine.DestroyImmediate(root);
        engine.ResumeLifecycle(nullptr);
        return false;
    }
    // Each root's tree is awoken before the next root's, all before any Start.
    engine.ResumeLifecycle(nullptr);
    for (GameObject* root : roots)
    {
        engine.SuspendLifecycle();
        engine.ResumeLifecycle(root);
    }
    return true;
}

bool ContentLoader::BuildScene(Scene& scene, const std::string& sceneName)
{
    if (!ValidName(sceneName) || !Content::Exists("scenes/" + sceneName + ".json"))
    {
        Log::Error("Scene '" + sceneName + "' couldn't be loaded: no file scenes/" + sceneName + ".json");
        return false;
    }
    auto j = Content::ReadJson("scenes/" + sceneName + ".json");
    if (!j)
    {
        scene.GetEngine().ReportContentError();
        return false;
    }
    return BuildSceneFromJson(scene, *j, "scenes/" + sceneName + ".json");
}

GameObject* ContentLoader::BuildFromJson(Scene& scene, const nlohmann::json& json, const std::string& source,
                                         Transform* parent)
{
    ConfigContext context(scene, source);
    scene.GetEngine().SuspendLifecycle();
    Builder builder(context);
    GameObject* root = builder.Build(json, parent, parent ? parent->GetGameObject().Path() : "");
    context.SetRoot(root);
    return Finish(context, root) ? root : nullptr;
}

bool ContentLoader::TemplateExists(const std::string& templateName)
{
    return ValidName(templateName) && LoadTemplate(templateName) != nullptr;
}

void ContentLoader::ClearCache() { TemplateCache().clear(); }

} // namespace vh::engine
