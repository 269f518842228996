#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace vh::engine
{

Scene::Scene(Engine& engine, std::string name) : m_Engine(engine), m_Name(std::move(name)) {}

Scene::~Scene() { DestroyAllObjects(); }

void Scene::DestroyAllObjects()
{
    // Through the engine, so every component sees OnDisable and OnDestroy while the scene is still whole.
    m_Engine.DestroyImmediate(*this, RootObjects());
    m_Objects.clear();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent)
{
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    m_Objects.push_back(std::move(object));
    if (parent)
        raw->GetTransform().SetParent(parent, false);
    return raw;
}

GameObject* Scene::FindHere(std::string_view name, bool includeInactive) const
{
    for (const auto& go : m_Objects)
        if (!go->IsDestroying() && go->Name() == name && (includeInactive || go->ActiveInHierarchy()))
            return go.get();
    return nullptr;
}

GameObject* Scene::Find(std::string_view nameOrPath, bool includeInactive) const
{
    if (nameOrPath.find('/') != std::string_view::npos)
        return FindByPath(nameOrPath);
    if (GameObject* go = FindHere(nameOrPath, includeInactive))
        return go;
    if (const Scene* kept = SceneManagerOf(m_Engine).PersistentScene(); kept && kept != this)
        return kept->FindHere(nameOrPath, includeInactive);
    return nullptr;
}

GameObject* Scene::FindByPathHere(std::string_view path) const
{
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& go : m_Objects)
    {
        if (go->IsDestroying() || go->GetTransform().Parent() || go->Name() != rootName)
            continue;
        if (Transform* t = go->GetTransform().Find(rest))
            return &t->GetGameObject();
    }
    return nullptr;
}

GameObject* Scene::FindByPath(std::string_view path) const
{
    if (GameObject* go = FindByPathHere(path))
        return go;
    if (const Scene* kept = SceneManagerOf(m_Engine).PersistentScene(); kept && kept != this)
        return kept->FindByPathHere(path);
    return nullptr;
}

GameObject* Scene::FindWithTag(const std::string& tag) const
{
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& go) {
        if (!found && go.ActiveInHierarchy() && go.CompareTag(tag))
            found = &go;
    });
    return found;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const
{
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject& go) {
        if (go.ActiveInHierarchy() && go.CompareTag(tag))
            out.push_back(&go);
    });
    return out;
}

std::vector<GameObject*> Scene::RootObjects() const
{
    std::vector<GameObject*> roots;
    for (const auto& go : m_Objects)
        if (!go->GetTransform().Parent() && !go->IsDestroying())
            roots.push_back(go.get());
    return roots;
}

void Scene::RemoveDestroyed()
{
    // Detach first so no surviving transform keeps a pointer to a freed child.
    for (const auto& go : m_Objects)
        if (go->IsDestroying())
            if (Transform* parent = go->GetTransform().Parent(); parent && !parent->GetGameObject().IsDestroying())
                std::erase(parent->m_Children, &go->GetTransform());
    std::erase_if(m_Objects, [](const auto& go) { return go->IsDestroying(); });
}

std::unique_ptr<GameObject> Scene::Take(GameObject* object)
{
    auto it = std::find_if(m_Objects.begin(), m_Objects.end(), [&](const auto& p) { return p.get() == object; });
    if (it == m_Objects.end())
        return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    m_Objects.erase(it);
    return owned;
}

void Scene::Adopt(std::unique_ptr<GameObject> object)
{
    object->m_Scene = this;
    m_Objects.push_back(std::move(object));
}

} // namespace vh::engine
