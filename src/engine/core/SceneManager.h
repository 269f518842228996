#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vh::engine
{

class Engine;
class Scene;
class GameObject;

// The active scene, the scene of objects kept across loads, and loading by name at the end of the frame.
class SceneManager
{
public:
    // Fills a fresh scene; false when the scene cannot be built (the reason is logged).
    using SceneBuilder = std::function<bool(Scene&)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    Scene& ActiveScene() { return *m_Active; }
    const Scene& ActiveScene() const { return *m_Active; }
    const Scene* PersistentScene() const { return m_Persistent.get(); }

    // Scenes registered by name win over the default builder (which reads content/scenes/<name>.json).
    void RegisterScene(const std::string& name, SceneBuilder builder);
    void SetDefaultBuilder(std::function<bool(Scene&, const std::string&)> builder);
    bool HasScene(const std::string& name) const;
    bool IsRegistered(const std::string& name) const { return m_Builders.count(name) > 0; }

    // Takes effect at the end of the frame; the objects of the old scene are destroyed then.
    void LoadScene(const std::string& name);
    // Loads at once; used at start-up and by tests. Returns false if the scene could not be built.
    bool LoadSceneNow(const std::string& name);
    bool HasPendingLoad() const { return !m_PendingLoad.empty(); }
    const std::string& PendingLoad() const { return m_PendingLoad; }

    // Moves a root object (and its children) to the scene kept across loads.
    void DontDestroyOnLoad(GameObject& root);

    // Destroys every object of both scenes; the engine calls it before its systems go.
    void Shutdown();

    // The frame loop calls this after destruction.
    void ApplyPendingLoad();

private:
    Engine& m_Engine;
    std::unique_ptr<Scene> m_Active;
    std::unique_ptr<Scene> m_Persistent;
    std::map<std::string, SceneBuilder> m_Builders;
    std::function<bool(Scene&, const std::string&)> m_DefaultBuilder;
    std::string m_PendingLoad;
};

SceneManager& SceneManagerOf(Engine& engine);

} // namespace vh::engine
