/*
 * Attaches components to an object and keeps its effective active state in step with its parents.
 * Changes of the active flag or the parent both go through RefreshActiveInHierarchy, which tells
 * the engine and then passes the change down the tree.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace vh::engine
{

GameObject::GameObject(Scene& scene, std::string name) : m_Scene(&scene), m_Name(std::move(name)), m_Transform(*this) {}

GameObject::~GameObject()
{
    // Components go first, while their object is still whole.
    m_Components.clear();
}

std::string GameObject::Path() const
{
    std::string path;
    // Climbs from this object to the root, putting each name in front: "/Child" becomes
    // "/Root/Child".
    for (const Transform* t = &m_Transform; t; t = t->Parent())
        path.insert(0, "/" + t->GetGameObject().Name());
    return path;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, std::uint32_t callbackMask)
{
    Component* c = component.get();
    c->m_GameObject = this;
    c->m_CallbackMask = callbackMask;
    m_Components.push_back(std::move(component));
    Engine& engine = m_Scene->GetEngine();
    // Otherwise the component waits for ResumeLifecycle or for the object's activation to wake it.
    if (!engine.LifecycleSuspended() && m_ActiveInHierarchy && !m_Destroying)
    {
        engine.AwakeComponent(*c);
        // Awake may have switched the component off, so its state is read only now.
        if (c->m_Enabled && c->IsAlive() && !c->m_Destroying)
            engine.EnableComponent(*c);
    }
    return c;
}

void GameObject::SetActive(bool active)
{
    if (m_ActiveSelf == active)
        return;
    m_ActiveSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void GameObject::RefreshActiveInHierarchy()
{
    const Transform* parent = m_Transform.Parent();
    const bool now = m_ActiveSelf && (!parent || parent->GetGameObject().m_ActiveInHierarchy);
    // Children depend on this value alone, so if it is unchanged nothing below needs a visit.
    if (now == m_ActiveInHierarchy)
        return;
    // Stored before the engine is told, because OnObjectActivated checks it for each component.
    m_ActiveInHierarchy = now;
    Engine& engine = m_Scene->GetEngine();
    if (!engine.LifecycleSuspended())
    {
        if (now)
            engine.OnObjectActivated(*this);
        else
            engine.OnObjectDeactivated(*this);
    }
    // Children may change the list while they react; walk a copy.
    const std::vector<Transform*> children = m_Transform.Children();
    for (Transform* child : children)
        child->GetGameObject().RefreshActiveInHierarchy();
}

} // namespace vh::engine
