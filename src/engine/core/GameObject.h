/*
 * Defines the scene node that owns its components and its transform, with typed lookups over
 * itself, its children and its parents. AddComponent hands ownership to AttachComponent, which
 * wakes the component at once when the object is active and the lifecycle is not suspended. The
 * engine is a friend because it walks the component list and sets the destroying flag during
 * teardown.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <cassert>
#include <memory>
#include <string>
#include <vector>

namespace vh::engine
{

class Scene;

// A named node of a scene: tag, layer, active flag, a Transform, and components.
class GameObject : public Object
{
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return m_Tag == tag; }
    int Layer() const { return m_Layer; }
    // 0 to 31 (Layers::kCount); content names its layers and is checked when it is read.
    void SetLayer(int layer)
    {
        assert(layer >= 0 && layer < Layers::kCount && "layers are 0 to 31");
        m_Layer = layer;
    }

    // The object's own switch; it can be true while an inactive parent keeps ActiveInHierarchy
    // false.
    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() { return m_Transform; }
    const Transform& GetTransform() const { return m_Transform; }
    Scene& GetScene() const { return *m_Scene; }
    // "/Root/Child/Grandchild"
    std::string Path() const;

    // Awake and OnEnable may already have run when this returns, so values set through the
    // returned pointer come too late for them unless the lifecycle is suspended. Start comes
    // later, from the engine's queue.
    template <class T, class... Args>
    T* AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component), CallbackMaskOf<T>());
        return raw;
    }
    // Takes ownership. The mask decides which per-frame lists the component joins when it is
    // enabled.
    Component* AttachComponent(std::unique_ptr<Component> component, std::uint32_t callbackMask = kCallsAll);

    // Returns the first match in the order of attachment, or nullptr. The dynamic_cast also
    // matches base classes; disabled components count, those being destroyed do not.
    template <class T>
    T* GetComponent() const
    {
        for (const auto& c : m_Components)
            if (!c->m_Destroying)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (const auto& c : m_Components)
            if (!c->m_Destroying)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
        return out;
    }
    // Searches depth first, starting with this object. includeInactive concerns objects, not
    // disabled components; without it, an inactive object ends the search of its whole branch.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !m_ActiveInHierarchy)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* child : m_Transform.Children())
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Starts with this object itself and climbs to the root, whether or not the objects are
    // active.
    template <class T>
    T* GetComponentInParent() const
    {
        for (const Transform* t = &m_Transform; t; t = t->Parent())
            if (T* c = t->GetGameObject().GetComponent<T>())
                return c;
        return nullptr;
    }

    // Adding or destroying a component changes this vector, so don't hold iterators across calls
    // that may do either.
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }
    bool IsDestroying() const { return m_Destroying; }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;

    // Appends to one shared vector, each object's matches before those of its children.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const
    {
        if (!includeInactive && !m_ActiveInHierarchy)
            return;
        for (T* t : GetComponents<T>())
            out.push_back(t);
        for (Transform* child : m_Transform.Children())
            child->GetGameObject().CollectInChildren<T>(out, includeInactive);
    }

    void OnParentChanged();
    void RefreshActiveInHierarchy();

    // Not owned.
    Scene* m_Scene;
    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    // Cached result of m_ActiveSelf combined with the parent's own cached value;
    // RefreshActiveInHierarchy keeps it current.
    bool m_ActiveInHierarchy = true;
    // Set for a whole tree before its teardown callbacks run, so that components attached from
    // then on are not awoken and the tree is not destroyed twice.
    bool m_Destroying = false;
    Transform m_Transform;
    std::vector<std::unique_ptr<Component>> m_Components;
};

} // namespace vh::engine
