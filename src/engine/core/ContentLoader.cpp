/*
 * Turns JSON scenes and templates, or live objects to be copied, into object trees in a scene.
 * Builder walks the JSON and creates objects and components, while a ConfigContext gathers the
 * errors and the references to other objects. References are resolved once the whole tree exists,
 * and then the errors are reported: one error discards everything that was built. The engine's
 * lifecycle stays suspended from before the first object is created until the result is accepted
 * or destroyed, so each SuspendLifecycle needs its ResumeLifecycle on both outcomes. Parsed
 * templates are shared through a process-wide cache.
 */
#include "engine/core/ContentLoader.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Config.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>

namespace vh::engine
{
namespace
{

// An entry without a value records a template that was missing or could not be parsed, so the disk
// is not tried again until the cache is cleared. Being a std::map matters: adding an entry leaves
// pointers to the others valid, and a build still walks one template's JSON while it loads the
// templates nested in it.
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
        // A missing file is not logged here, so callers can probe for a template and word their
        // own error. A file that exists but is broken is logged by ReadJson.
        if (Content::Exists("templates/" + name + ".json"))
            j = Content::ReadJson("templates/" + name + ".json");
        it = cache.emplace(name, std::move(j)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// Scene names pass the same check. The ".." test looks for a plain substring, so "a..b" is refused
// as well as "..".
bool ValidName(const std::string& name)
{
    // Template names become file names: keep them inside the templates folder.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

// Builds one object and, by recursion, its children. A bad field is recorded and the walk goes on,
// so one run can report many mistakes; the object is still returned. Build gives nullptr only when
// the object itself can't be made, and each such return has recorded an error first, so the caller
// may ignore the nullptr and rely on the context.
class Builder
{
public:
    explicit Builder(ConfigContext& context) : m_Context(context) {}

    // `templateName` is set when `j` is the tree of a template placed by another file.
    GameObject* Build(const nlohmann::json& j, Transform* parent, const std::string& pathPrefix, int depth = 0,
                      const std::string& templateName = {})
    {
        const bool templateRoot = !templateName.empty();
        // Pushed before the first check, so that even an error about the template's outermost
        // value names the template's file and not the file that placed it.
        if (templateRoot)
            m_Context.PushSource("templates/" + templateName + ".json");
        // Pops the source on every way out, the early returns included; a source left behind would
        // put the wrong file name on later errors.
        struct SourceGuard
        {
            ConfigContext& context;
            bool active;
            ~SourceGuard()
            {
                if (active)
                    context.PopSource();
            }
        } sourceGuard{m_Context, templateRoot};
        if (!j.is_object())
        {
            m_Context.AddError("object under '" + pathPrefix + "': expected a JSON object");
            return nullptr;
        }
        // Depth grows by one for each child level and for each template followed, so it also ends
        // a template that includes itself. Depths 0 to 64 are built and 65 is refused.
        if (depth > 64)
        {
            m_Context.AddError("objects nested too deeply under '" + pathPrefix + "' (a template including itself?)");
            return nullptr;
        }
        // Not j.value("name", ...): it throws for a name that is not text.
        const bool named = j.contains("name") && j["name"].is_string();
        // The name falls back to the template's name, then to "GameObject". With the prefix
        // "/Root" and the name "Lamp" the path becomes "/Root/Lamp"; a root has an empty prefix
        // and gets "/Lamp".
        const std::string name = named ? j["name"].get<std::string>()
                                 : j.contains("template") && j["template"].is_string()
                                     ? j["template"].get<std::string>()
                                     : std::string("GameObject");
        const std::string path = pathPrefix + "/" + name;
        const Config object(j, m_Context, "object '" + path + "'");
        if (j.contains("name") && !named)
        {
            object.Fail("name", std::string("expected ") + ConfigValue<std::string>::Expected());
            return nullptr;
        }

        GameObject* go = nullptr;
        if (j.contains("template"))
        {
            if (!j["template"].is_string() || !ValidName(j["template"].get<std::string>()))
            {
                object.Fail("template", "expected a template name");
                return nullptr;
            }
            // Hides the parameter of the same name: the parameter is the template whose tree is
            // being built, this one is the template that the current entry places.
            const std::string templateName = j["template"].get<std::string>();
            const nlohmann::json* t = LoadTemplate(templateName);
            if (!t)
            {
                object.Fail("template", "no template '" + templateName + "'");
                return nullptr;
            }
            // The template's root takes the place of this object, so it gets the same parent and
            // path prefix instead of becoming a child. The remaining keys of this entry are then
            // applied on top of what the template set, which is how a placed copy gets its own
            // position or tag.
            go = Build(*t, parent, pathPrefix, depth + 1, templateName);
            if (!go)
                return nullptr;
            // Without a "name" in the entry this is the template's file name, even if the
            // template's own root is named differently.
            go->SetName(name);
        }
        else
        {
            go = m_Context.GetScene().CreateObject(name, parent);
        }
        // Pushed only after the object exists, and popped when this call returns. The keys of the
        // entry that placed the template are therefore read in the outer scope, not in the
        // template's.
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

        // Keys apply in the order the parsed document keeps them (by name), whatever order the file has.
        for (auto it = j.begin(); it != j.end(); ++it)
        {
            // By name, "children" comes before "components" and "components" before "overrides".
            // Child objects thus exist before this object's own components are configured, and an
            // override can also reach a component added by the same entry.
            const std::string& key = it.key();
            const auto& v = it.value();
            if (key == "name" || key == "template")
                continue;
            if (key == "tag")
            {
                if (v.is_string())
                    go->SetTag(v.get<std::string>());
                else
                    object.Fail(key, "expected a string");
            }
            else if (key == "layer")
                ReadLayer(*go, v, object);
            else if (key == "active")
            {
                if (v.is_boolean())
                    go->SetActive(v.get<bool>());
                else
                    object.Fail(key, "expected true or false");
            }
            else if (key == "position")
            {
                Vector3 p;
                if (ConfigValue<Vector3>::From(v, p))
                    go->GetTransform().SetLocalPosition(p);
                else
                    object.Fail(key, std::string("expected ") + ConfigValue<Vector3>::Expected());
            }
            else if (key == "rotation")
            {
                Quaternion q;
                if (ConfigValue<Quaternion>::From(v, q))
                    go->GetTransform().SetLocalRotation(q);
                else
                    object.Fail(key, std::string("expected ") + ConfigValue<Quaternion>::Expected());
            }
            else if (key == "scale")
            {
                Vector3 s;
                if (ConfigValue<Vector3>::From(v, s))
                    go->GetTransform().SetLocalScale(s);
                else
                    object.Fail(key, std::string("expected ") + ConfigValue<Vector3>::Expected());
            }
            else if (key == "components")
                AddComponents(*go, v, object, path);
            else if (key == "overrides")
                ApplyOverrides(*go, v, object, path);
            else if (key == "children")
            {
                // A child that fails returns nullptr, which is dropped here: its error is already
                // recorded, and its siblings are still built so that their errors show up too.
                if (!v.is_array())
                    object.Fail(key, "expected a list of objects");
                else
                    for (const auto& child : v)
                        Build(child, &go->GetTransform(), path, depth + 1);
            }
            else
                object.Fail(key, "no such field");
        }
        return go;
    }

private:
    // A number outside the range fails the first test and, not being a string, the second one too,
    // so it ends in the same error as an unknown name.
    void ReadLayer(GameObject& go, const nlohmann::json& v, const Config& object)
    {
        if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < Layers::kCount)
            go.SetLayer(v.get<int>());
        else if (v.is_string() && Layers::NameToLayer(v.get<std::string>()) >= 0)
            go.SetLayer(Layers::NameToLayer(v.get<std::string>()));
        else
            object.Fail("layer", "expected a layer name from layers.json or a number from 0 to 31");
    }

    // Serves both a new component and an override of an existing one. In an override, a field that
    // is absent keeps its present value wherever the component reads it with Config::Read, so only
    // the differences need to be written.
    void Configure(Component& c, const nlohmann::json& fields, const std::string& where)
    {
        Config config(fields, m_Context, where);
        // The value is not needed; asking for it marks "type" as read, so it isn't reported as an
        // unknown field.
        config.Raw("type");
        bool enabled = true;
        const bool hasEnabled = config.Read("enabled", enabled);
        c.Configure(config);
        // Has to follow the component's own Configure, which is where its fields get read; any
        // earlier and valid fields would be reported.
        config.FailUnreadFields();
        // Applied last, with the fields already in place, and only if the entry holds a valid
        // "enabled"; otherwise the component keeps the state it had.
        if (hasEnabled)
            c.SetEnabled(enabled);
    }

    void AddComponents(GameObject& go, const nlohmann::json& list, const Config& object, const std::string& path)
    {
        if (!list.is_array())
        {
            object.Fail("components", "expected a list of components");
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            const auto& entry = list[i];
            // Until the type is known, errors can only name the entry by its place in the list,
            // counted from 1: index 0 is "component 1".
            const Config unnamed = object.Element(entry, "component " + std::to_string(i + 1));
            std::string type;
            if (!entry.is_object())
            {
                unnamed.FailEntry("expected an object with a \"type\"");
                continue;
            }
            if (!unnamed.ReadRequired("type", type))
                continue;
            const ComponentRegistry::Entry* e = ComponentRegistry::Instance().Find(type);
            if (!e)
            {
                unnamed.Fail("type", "no component type '" + type + "'");
                continue;
            }
            // Attached first and configured second, so the component already belongs to its object
            // when it reads its fields.
            Component* c = go.AttachComponent(e->create(), e->callbackMask);
            Configure(*c, entry, "object '" + path + "', component '" + type + "'");
        }
    }

    void ApplyOverrides(GameObject& go, const nlohmann::json& overrides, const Config& object, const std::string& path)
    {
        if (!overrides.is_object())
        {
            object.Fail("overrides", "expected a map of component types to fields");
            return;
        }
        const Config byType = object.Child("overrides");
        for (auto it = overrides.begin(); it != overrides.end(); ++it)
        {
            Component* target = nullptr;
            // The first component of the type is taken. If the object has two of the same type,
            // the second can't be reached by an override.
            for (const auto& c : go.Components())
                if (c->TypeName() == it.key())
                {
                    target = c.get();
                    break;
                }
            if (!target)
            {
                byType.Fail(it.key(), "the object has no component of that type");
                continue;
            }
            Configure(*target, it.value(), "object '" + path + "', component '" + it.key() + "'");
        }
    }

    ConfigContext& m_Context;
};

// Ends a build that began with SuspendLifecycle and resumes the lifecycle exactly once on either
// path. Resolving comes before reporting because a reference that names nothing is an error as
// well. The root may be null, in which case Build has already recorded why.
bool Finish(ConfigContext& context, GameObject* root)
{
    context.ResolveDeferred();
    Engine& engine = context.GetScene().GetEngine();
    if (!context.Report())
    {
        // Destroyed while the lifecycle is still suspended, so a tree with errors is gone before
        // anything resumes.
        if (root)
            engine.DestroyImmediate(root);
        engine.ResumeLifecycle(nullptr);
        return false;
    }
    engine.ResumeLifecycle(root);
    return true;
}

// Copies what lies below and on the object, but not its name, position or rotation: the caller
// sets those on the root, and the loop over the children does it for each child before going
// deeper. Scale, tag, layer and active state are copied here.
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
        // A type registered without a clone function gets a newly created component, which carries
        // over nothing from the original.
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
    // Checked before the lifecycle is suspended, so this return has nothing to resume. The name
    // test comes first, which keeps an unusable name from ever becoming a path. The later
    // LoadTemplate calls find the cached entry and can be dereferenced.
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
        // Must be set before Finish, because the references resolved there are looked up in the
        // tree being built.
        context.SetRoot(root);
        // Named after the template, as a copy: saved object names are built on this.
        const nlohmann::json& t = *LoadTemplate(templateName);
        // Replaces the name Build gave the root: a template whose "name" is "Crate" yields
        // "Crate(Clone)". A template without a text name uses its file name.
        root->SetName((t.contains("name") && t["name"].is_string() ? t["name"].get<std::string>() : templateName) +
                      "(Clone)");
        // Position and rotation are in world space either way, since for an object without a
        // parent local and world are the same. They replace what the template says for its root,
        // while the template's scale stays.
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
    // The call above put the object at the world origin. Under a parent this overload means no
    // offset from that parent, so the local values are reset.
    if (go && parent)
        go->GetTransform().SetLocalPositionAndRotation(Vector3(0.f), Math::Identity());
    return go;
}

GameObject* ContentLoader::Instantiate(GameObject& original, const Vector3& position, const Quaternion& rotation,
                                       Transform* parent)
{
    // The copy goes into the active scene, even when the original lives in another one.
    Scene& scene = original.GetScene().GetEngine().ActiveScene();
    Engine& engine = scene.GetEngine();
    engine.SuspendLifecycle();
    GameObject* root = scene.CreateObject(original.Name() + "(Clone)", parent);
    CopyTree(original, *root);
    // Follows CopyTree, which leaves the root's position and rotation alone. Nothing here reads
    // content, so there are no errors to report and no references to resolve, and Finish isn't
    // needed.
    root->GetTransform().SetPositionAndRotation(position, rotation);
    engine.ResumeLifecycle(root);
    return root;
}

// All or nothing: a mistake in one object means that no root of the document stays in the scene.
bool ContentLoader::BuildSceneFromJson(Scene& scene, const nlohmann::json& json, const std::string& source)
{
    ConfigContext context(scene, source);
    const Config document(json, context, "");
    if (!json.is_object())
        document.FailEntry("expected {\"objects\": [...]}");
    else if (!document.Has("objects"))
        document.FailMissing("objects", "a list of objects");
    const nlohmann::json* objects = document.List("objects", "a list of objects");
    // List gives nullptr only for an absent or wrong "objects", and both count as errors, so past
    // this point the pointer can be dereferenced. The lifecycle is not yet suspended here, so
    // returning needs no resume.
    if (context.Failed())
        return context.Report();
    Engine& engine = scene.GetEngine();
    engine.SuspendLifecycle();
    Builder builder(context);
    std::vector<GameObject*> roots;
    for (const auto& object : *objects)
        if (GameObject* go = builder.Build(object, nullptr, ""))
            roots.push_back(go);
    // A document may carry a "name"; it isn't used, only marked as read so that the next line
    // doesn't report it.
    document.Raw("name");
    document.FailUnreadFields();
    context.ResolveDeferred();
    if (!context.Report())
    {
        for (GameObject* root : roots)
            engine.DestroyImmediate(root);
        engine.ResumeLifecycle(nullptr);
        return false;
    }
    // Each root's tree is awoken before the next root's, all before any Start.
    engine.ResumeLifecycle(nullptr);
    for (GameObject* root : roots)
    {
        // ResumeLifecycle takes a single root, so each root gets a suspend and resume pair of its
        // own, in the order of the "objects" list. The pair around the build was already closed
        // above with nullptr.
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
    const std::string source = "scenes/" + sceneName + ".json";
    std::string error;
    // Read and parsed in two steps instead of with ReadJson, which would only log. A scene file
    // that exists but can't be used goes through Report, which also tells the engine to stop; a
    // missing one is just logged above and returns false.
    std::optional<nlohmann::json> j;
    if (const auto text = Content::ReadText(source, error))
        j = Content::ParseJson(*text, error);
    if (!j)
    {
        ConfigContext context(scene, source);
        context.AddError(error);
        return context.Report();
    }
    return BuildSceneFromJson(scene, *j, "scenes/" + sceneName + ".json");
}

// Unlike Instantiate, this leaves the root with the name, position and rotation that the JSON
// gives it.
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

// Loads the template, so a file with invalid JSON counts as absent. The answer comes from the
// cache after the first call and doesn't follow later changes on disk.
bool ContentLoader::TemplateExists(const std::string& templateName)
{
    return ValidName(templateName) && LoadTemplate(templateName) != nullptr;
}

// Looks at the disk on each call and doesn't parse, so it can be true where TemplateExists is
// false.
bool ContentLoader::TemplateFileExists(const std::string& templateName)
{
    return ValidName(templateName) && Content::Exists("templates/" + templateName + ".json");
}

// Makes the next use of each template read its file again. Pointers handed out by LoadTemplate
// become invalid, so this must not run while a build is in progress.
void ContentLoader::ClearCache() { TemplateCache().clear(); }

} // namespace vh::engine
