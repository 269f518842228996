#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace vh::engine
{

SceneManager::SceneManager(Engine& engine)
    : m_Engine(engine), m_Active(std::make_unique<Scene>(engine, "Empty")),
      m_Persistent(std::make_unique<Scene>(engine, "DontDestroyOnLoad"))
{
}

SceneManager::~SceneManager() { Shutdown(); }

void SceneManager::Shutdown()
{
    if (m_Active)
        m_Active->DestroyAllObjects();
    if (m_Persistent)
        m_Persistent->DestroyAllObjects();
    m_Active.reset();
    m_Persistent.reset();
}

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder)
{
    m_Builders[name] = std::move(builder);
}

void SceneManager::SetDefaultBuilder(std::function<bool(Scene&, const std::string&)> builder)
{
    m_DefaultBuilder = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) const
{
    return m_Builders.count(name) > 0 || static_cast<bool>(m_DefaultBuilder);
}

void SceneManager::LoadScene(const std::string& name) { m_PendingLoad = name; }

bool SceneManager::LoadSceneNow(const std::string& name)
{
    for (auto& system : m_Engine.Systems())
        system->SceneUnloading(m_Engine, *m_Active);
    m_Active->DestroyAllObjects();
    m_Active.reset();
    m_Active = std::make_unique<Scene>(m_Engine, name);
    bool ok = false;
    if (auto it = m_Builders.find(name); it != m_Builders.end())
        ok = it->second(*m_Active);
    else if (m_DefaultBuilder)
        ok = m_DefaultBuilder(*m_Active, name);
    else
        Log::Error("Scene '" + name + "' couldn't be loaded: no such scene");
    return ok;
}

void SceneManager::DontDestroyOnLoad(GameObject& root)
{
    Transform& t = root.GetTransform();
    if (t.Parent())
        t.SetParent(nullptr);
    if (&root.GetScene() == m_Persistent.get())
        return;
    Scene& from = root.GetScene();
    std::vector<GameObject*> tree{&root};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (Transform* child : tree[i]->GetTransform().Children())
            tree.push_back(&child->GetGameObject());
    for (GameObject* go : tree)
        if (auto owned = from.Take(go))
            m_Persistent->Adopt(std::move(owned));
}

void SceneManager::ApplyPendingLoad()
{
    if (m_PendingLoad.empty())
        return;
    const std::string name = std::move(m_PendingLoad);
    m_PendingLoad.clear();
    LoadSceneNow(name);
}

SceneManager& SceneManagerOf(Engine& engine) { return engine.Scenes(); }

} // namespace vh::engine
