/*
 * Keeps a two-level map from component type name to operation name to callable, filled through Put
 * and queried with Find. The calls built from method pointers cast the component without a check,
 * so pass one that FindComponent returned for the same type name.
 */
#include "engine/core/OperationRegistry.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace vh::engine
{

OperationRegistry& OperationRegistry::Instance()
{
    static OperationRegistry registry;
    return registry;
}

void OperationRegistry::Put(const std::string& type, Operation operation)
{
    // A second registration under the same type and name replaces the first.
    std::string name = operation.name;
    m_ByType[type][name] = std::move(operation);
}

const OperationRegistry::Operation* OperationRegistry::Find(std::string_view type, std::string_view name) const
{
    auto t = m_ByType.find(type);
    if (t == m_ByType.end())
        return nullptr;
    auto o = t->second.find(name);
    // Map nodes don't move, so the pointer stays valid while other operations are added.
    return o == t->second.end() ? nullptr : &o->second;
}

std::vector<std::string> OperationRegistry::Names(std::string_view type) const
{
    std::vector<std::string> names;
    if (auto t = m_ByType.find(type); t != m_ByType.end())
        for (const auto& [name, operation] : t->second)
            names.push_back(name);
    return names;
}

Component* OperationRegistry::FindComponent(const GameObject& object, std::string_view type)
{
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    for (const auto& c : object.Components())
        if (registry.NameOf(*c) == type)
            return c.get();
    return nullptr;
}

} // namespace vh::engine
