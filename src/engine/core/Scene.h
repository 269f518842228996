#pragma once

#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace vh::engine
{

class Engine;

// A set of game objects loaded together. Finding looks in this scene and then among the objects kept across
// scene loads.
class Scene
{
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_Name; }
    Engine& GetEngine() const { return m_Engine; }

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);

    // By name among active objects, or by path when the text holds a '/' ("/GUI/Canvas/x"; a leading slash
    // is optional; a path also finds inactive objects).
    GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
    GameObject* FindByPath(std::string_view path) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const
    {
        T* found = nullptr;
        ForEachObject([&](GameObject& go) {
            if (found || (!includeInactive && !go.ActiveInHierarchy()))
                return;
            found = go.GetComponent<T>();
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const
    {
        std::vector<T*> out;
        ForEachObject([&](GameObject& go) {
            if (!includeInactive && !go.ActiveInHierarchy())
                return;
            for (T* t : go.GetComponents<T>())
                out.push_back(t);
        });
        return out;
    }
    // The scene's one instance of T (active or not), cached until it is destroyed.
    template <class T>
    T* Singleton()
    {
        auto it = m_Singletons.find(std::type_index(typeid(T)));
        if (it != m_Singletons.end())
            if (Component* c = it->second.Get(); c && !c->m_Destroying)
                return static_cast<T*>(c);
        T* found = FindObjectOfType<T>(true);
        if (found)
            m_Singletons[std::type_index(typeid(T))] = Ref<Component>(found);
        return found;
    }

    std::vector<GameObject*> RootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return m_Objects; }
    std::size_t ObjectCount() const { return m_Objects.size(); }
    void DestroyAllObjects();

private:
    friend class Engine;
    friend class SceneManager;

    template <class F>
    void ForEachObject(F&& f) const;
    GameObject* FindHere(std::string_view name, bool includeInactive) const;
    GameObject* FindByPathHere(std::string_view path) const;
    void RemoveDestroyed();
    std::unique_ptr<GameObject> Take(GameObject* object);
    void Adopt(std::unique_ptr<GameObject> object);

    Engine& m_Engine;
    std::string m_Name;
    std::vector<std::unique_ptr<GameObject>> m_Objects;
    std::unordered_map<std::type_index, Ref<Component>> m_Singletons;
};

} // namespace vh::engine

#include "engine/core/SceneManager.h"

namespace vh::engine
{
template <class F>
void Scene::ForEachObject(F&& f) const
{
    for (const auto& go : m_Objects)
        if (!go->IsDestroying())
            f(*go);
    if (const Scene* kept = SceneManagerOf(m_Engine).PersistentScene(); kept && kept != this)
        for (const auto& go : kept->m_Objects)
            if (!go->IsDestroying())
                f(*go);
}
} // namespace vh::engine
