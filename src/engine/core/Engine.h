#pragma once

#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace vh::engine
{

class Component;
class GameObject;
class Scene;
class Engine;

// A piece of the engine that takes part in the frame loop (input, physics, rendering, UI). Each hook is one
// named phase of the frame; see Engine::Step for the order.
class EngineSystem
{
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame(Engine&) {}
    virtual void FixedStep(Engine&, float fixedDelta) { (void)fixedDelta; }
    virtual void AfterFixedStep(Engine&) {}
    virtual void LateFrame(Engine&) {}
    virtual void Render(Engine&) {}
    virtual void EndFrame(Engine&) {}
    // Just before the objects of a scene are destroyed by a scene load.
    virtual void SceneUnloading(Engine&, Scene&) {}
    // When the engine goes, before its scenes are torn down.
    virtual void Shutdown(Engine&) {}
};

// One running game: its clock, scenes, routines, per-frame lists and systems. The engine being constructed or
// stepped is the current one, which static accessors (Time, singletons) read. When the current engine goes,
// the newest engine still alive becomes current (none when it was the last).
class Engine
{
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();
    void MakeCurrent();

    TimeState& GetTime() { return m_Time; }
    const TimeState& GetTime() const { return m_Time; }
    SceneManager& Scenes() { return m_Scenes; }
    Scene& ActiveScene() { return m_Scenes.ActiveScene(); }
    RoutineScheduler& Routines() { return m_Routines; }

    template <class T>
    T* AddSystem(std::unique_ptr<T> system)
    {
        T* raw = system.get();
        m_SystemsByType[std::type_index(typeid(T))] = raw;
        m_Systems.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const
    {
        auto it = m_SystemsByType.find(std::type_index(typeid(T)));
        return it == m_SystemsByType.end() ? nullptr : static_cast<T*>(it->second);
    }
    const std::vector<std::unique_ptr<EngineSystem>>& Systems() const { return m_Systems; }

    // One frame of `unscaledDelta` real seconds: input, fixed steps (physics, FixedUpdate, buffered physics
    // callbacks), pending Starts are run first, then Update, routines, LateUpdate, late systems, rendering,
    // end-of-frame routines, destruction, scene loading.
    void Step(float unscaledDelta);

    // Destruction happens at the end of the frame (or once `delay` seconds of game time have passed).
    void Destroy(GameObject* object, float delay = 0.f);
    void Destroy(Component* component, float delay = 0.f);
    // Destroys now; for scene teardown and tools, never from inside a component's callback.
    void DestroyImmediate(GameObject* object);
    // Several trees of one scene at once (scene teardown), sweeping the scene once.
    void DestroyImmediate(Scene& scene, const std::vector<GameObject*>& roots);

    // While suspended, new components are not awoken; Resume awakes and enables the whole tree at once, so
    // content can be configured and its references resolved first.
    void SuspendLifecycle() { ++m_LifecycleSuspended; }
    void ResumeLifecycle(GameObject* root);
    bool LifecycleSuspended() const { return m_LifecycleSuspended > 0; }

    void NotifyApplicationPause(bool paused);
    void NotifyApplicationFocus(bool focused);
    bool HasFocus() const { return m_Focused; }
    void NotifyApplicationQuit();
    void RequestQuit(int status = 0);
    // Bad content was found (already logged); the program stops with a message instead of playing on. While
    // a request that may be refused builds content (a console spawn into a scene the template does not fit),
    // bad content refuses that request instead.
    void ReportContentError()
    {
        if (m_RefusableContentRequests == 0)
            m_ContentFailed = true;
    }
    void BeginRefusableContentRequest() { ++m_RefusableContentRequests; }
    void EndRefusableContentRequest() { --m_RefusableContentRequests; }
    bool ContentFailed() const { return m_ContentFailed; }
    bool QuitRequested() const { return m_QuitRequested; }
    int QuitStatus() const { return m_QuitStatus; }

    // Lifecycle plumbing used by GameObject and Component.
    void AwakeComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c, bool stopRoutines);
    void OnObjectActivated(GameObject& go);
    void OnObjectDeactivated(GameObject& go);

    std::size_t UpdateListSize() const { return m_Lists[0].size(); }

private:
    struct PendingDestroy
    {
        Ref<GameObject> object;
        Ref<Component> component;
        double due = 0.0;
    };

    void RunPendingStarts();
    void RunList(int list);
    void CompactList(int list);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void ProcessDestroys();
    void DestroyObjectNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    template <class F>
    void ForEachLiveComponent(F&& f);

    TimeState m_Time;
    RoutineScheduler m_Routines;
    SceneManager m_Scenes;
    std::vector<std::unique_ptr<EngineSystem>> m_Systems;
    std::unordered_map<std::type_index, EngineSystem*> m_SystemsByType;

    std::vector<Component*> m_Lists[3];
    bool m_ListDirty[3] = {false, false, false};
    std::vector<Ref<Component>> m_PendingStarts;
    std::vector<PendingDestroy> m_PendingDestroys;
    int m_LifecycleSuspended = 0;
    bool m_QuitRequested = false;
    bool m_Focused = true;
    bool m_ContentFailed = false;
    bool m_GameTimeCutReported = false;
    int m_RefusableContentRequests = 0;
    int m_QuitStatus = 0;
};

} // namespace vh::engine
