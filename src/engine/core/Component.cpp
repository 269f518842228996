/*
 * Connects a component to its object, scene and engine. SetEnabled records the flag and lets the
 * engine run the lifecycle callbacks when the object is active, while the routine calls forward to
 * the engine's scheduler. Most calls here tolerate an unattached component; the plain accessors at
 * the top need an attached one.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace vh::engine
{

// The object pointer and lifecycle flags keep their defaults, so a copy starts unattached and not
// yet awoken.
Component::Component(const Component& other) : Object(other), m_Enabled(other.m_Enabled), m_TypeName(other.m_TypeName)
{
}

Component::~Component() = default;

Transform& Component::GetTransform() const { return GetGameObject().GetTransform(); }
Scene& Component::GetScene() const { return GetGameObject().GetScene(); }
const std::string& Component::Name() const { return GetGameObject().Name(); }

const std::string& Component::TypeName() const
{
    // Looked up on first use and kept as a pointer to the registry's own string.
    if (!m_TypeName)
        m_TypeName = &ComponentRegistry::Instance().NameOf(*this);
    return *m_TypeName;
}

void Component::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    m_Enabled = enabled;
    if (!m_GameObject || !m_GameObject->ActiveInHierarchy())
        return;
    Engine& engine = GetScene().GetEngine();
    // While the lifecycle is suspended only the flag changes and no callback is requested here.
    if (engine.LifecycleSuspended())
        return;
    if (enabled)
    {
        // A component that was not awoken earlier must get Awake before it is enabled.
        if (!m_Awoken)
            engine.AwakeComponent(*this);
        engine.EnableComponent(*this);
    }
    else
    {
        // Turning a component off leaves its routines running; only deactivating the object stops them.
        engine.DisableComponent(*this, false);
    }
}

bool Component::IsActiveAndEnabled() const
{
    return m_Enabled && m_GameObject && m_GameObject->ActiveInHierarchy() && !m_Destroying;
}

void Component::Configure(const Config&) {}

RoutineHandle Component::StartRoutine(Routine routine)
{
    // An inactive or dying owner gets an empty handle, and the routine is dropped without running
    // its first step.
    if (!m_GameObject || !m_GameObject->ActiveInHierarchy() || m_Destroying)
        return {};
    return GetScene().GetEngine().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle)
{
    if (m_GameObject)
        GetScene().GetEngine().Routines().Stop(handle);
}

void Component::StopAllRoutines()
{
    if (m_GameObject)
        GetScene().GetEngine().Routines().StopAll(*this);
}

bool Component::IsRunning(RoutineHandle handle) const
{
    return m_GameObject && GetScene().GetEngine().Routines().IsRunning(handle);
}

} // namespace vh::engine
