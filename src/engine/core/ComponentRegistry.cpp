/*
 * Keeps two maps: names to entries, and C++ types to names. Looking up a live component goes from
 * its dynamic type to its name and then to the entry, so both maps must be filled together, as Add
 * does.
 */
#include "engine/core/ComponentRegistry.h"

namespace vh::engine
{

ComponentRegistry& ComponentRegistry::Instance()
{
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(std::type_index type, Entry entry)
{
    m_NameByType[type] = entry.name;
    // The name is copied first because the entry is moved from in the next statement; registering
    // a name again replaces its entry.
    std::string name = entry.name;
    m_ByName[name] = std::move(entry);
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& name) const
{
    auto it = m_ByName.find(name);
    return it == m_ByName.end() ? nullptr : &it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const Component& component) const
{
    auto it = m_NameByType.find(std::type_index(typeid(component)));
    return it == m_NameByType.end() ? nullptr : Find(it->second);
}

const std::string& ComponentRegistry::NameOf(const Component& component) const
{
    // Static, because a reference to it is returned.
    static const std::string unregistered = "Component";
    auto it = m_NameByType.find(std::type_index(typeid(component)));
    return it == m_NameByType.end() ? unregistered : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const
{
    std::vector<std::string> names;
    for (const auto& [name, entry] : m_ByName)
        names.push_back(name);
    return names;
}

} // namespace vh::engine
