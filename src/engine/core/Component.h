#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cassert>
#include <cstdint>
#include <string>
#include <type_traits>

namespace vh::engine
{

class GameObject;
class Transform;
class Scene;
class Config;
class Collider;
struct ControllerColliderHit;

// Which per-frame callbacks a component type overrides; only those are called, so a component with nothing
// to do in a phase costs nothing there.
enum CallbackBits : std::uint32_t
{
    kCallsUpdate = 1u << 0,
    kCallsLateUpdate = 1u << 1,
    kCallsFixedUpdate = 1u << 2,
    kCallsAll = kCallsUpdate | kCallsLateUpdate | kCallsFixedUpdate,
};

// Base of the behaviour attached to a game object. Lifecycle, in order: Awake (once, when created on an active
// object or when it first becomes active), OnEnable, Start (once, before its first Update), then Update and
// LateUpdate each frame and FixedUpdate each physics step; OnDisable and OnDestroy at the end. Overrides of the
// callbacks must be public: the engine detects at compile time which per-frame callbacks a type overrides.
class Component : public Object
{
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    // Only once attached (AddComponent); asking a component that is not on an object is a programming mistake.
    GameObject& GetGameObject() const
    {
        assert(m_GameObject && "the component is not attached to a game object");
        return *m_GameObject;
    }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    const std::string& Name() const;
    const std::string& TypeName() const;

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Configured fields are read here, by their own names; defaults are set in the class.
    virtual void Configure(const Config& config);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    // The window lost (false) or got back (true) the focus: another window was chosen, or a phone showed
    // something else over the game.
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnControllerColliderHit(const ControllerColliderHit& hit) { (void)hit; }
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

    // Runs the routine's first step now; it then continues on the frame loop until it ends, is stopped, the
    // component is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;

    std::uint32_t CallbackMask() const { return m_CallbackMask; }

private:
    friend class Engine;
    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;

    GameObject* m_GameObject = nullptr;
    std::uint32_t m_CallbackMask = kCallsAll;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_OnEnableCalled = false;
    bool m_StartPending = false;
    bool m_Destroying = false;
    std::uint32_t m_RoutineCount = 0;
    int m_ListIndex[3] = {-1, -1, -1};
    mutable const std::string* m_TypeName = nullptr;
};

template <class T>
constexpr std::uint32_t CallbackMaskOf()
{
    std::uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        mask |= kCallsUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        mask |= kCallsLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        mask |= kCallsFixedUpdate;
    return mask;
}

} // namespace vh::engine
