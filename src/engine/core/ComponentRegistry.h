#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace vh::engine
{

// Component types by the names content uses. Each library registers its own types in a registration function
// (for example RegisterItemsComponents) that the program and the test fixture call at start.
class ComponentRegistry
{
public:
    struct Entry
    {
        std::string name;
        std::function<std::unique_ptr<Component>()> create;
        // Copies a live component's state for Instantiate of an object; empty when the type cannot be copied.
        std::function<std::unique_ptr<Component>(const Component&)> clone;
        std::uint32_t callbackMask = kCallsAll;
    };

    static ComponentRegistry& Instance();

    template <class T>
    void Register(const std::string& name)
    {
        Entry e;
        e.name = name;
        e.create = [] { return std::make_unique<T>(); };
        if constexpr (std::is_copy_constructible_v<T>)
            e.clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
        e.callbackMask = CallbackMaskOf<T>();
        Add(std::type_index(typeid(T)), std::move(e));
    }

    const Entry* Find(const std::string& name) const;
    const Entry* Find(const Component& component) const;
    const std::string& NameOf(const Component& component) const;
    std::vector<std::string> Names() const;

private:
    void Add(std::type_index type, Entry entry);

    std::map<std::string, Entry> m_ByName;
    std::unordered_map<std::type_index, std::string> m_NameByType;
};

} // namespace vh::engine
