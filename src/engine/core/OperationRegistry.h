#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{

class Component;
class GameObject;

// The public operations of component types, by the type's registered name and the operation's own name
// ("PlayerInputHandler", "InventoryOpen"). On-screen buttons bound in content and the console call them
// through here, so neither needs to know the game's classes. An operation takes no argument or one whole
// number.
class OperationRegistry
{
public:
    using Call = std::function<void(Component& component, int argument)>;

    struct Operation
    {
        std::string name;
        bool takesNumber = false;
        Call call;
    };

    static OperationRegistry& Instance();

    template <class T>
    void Add(const std::string& type, const std::string& name, void (T::*method)())
    {
        Put(type, {name, false, [method](Component& c, int) { (static_cast<T&>(c).*method)(); }});
    }
    template <class T>
    void Add(const std::string& type, const std::string& name, void (T::*method)(int))
    {
        Put(type, {name, true, [method](Component& c, int n) { (static_cast<T&>(c).*method)(n); }});
    }

    // An operation that reaches its method through the component (a part the component owns, say).
    void AddCall(const std::string& type, const std::string& name, std::function<void(Component&)> call)
    {
        Put(type, {name, false, [call = std::move(call)](Component& c, int) { call(c); }});
    }

    void AddNumberCall(const std::string& type, const std::string& name, std::function<void(Component&, int)> call)
    {
        Put(type, {name, true, std::move(call)});
    }

    const Operation* Find(std::string_view type, std::string_view name) const;
    // The operations of a type, sorted by name.
    std::vector<std::string> Names(std::string_view type) const;

    // The first component of `object` registered under `type`, or nullptr.
    static Component* FindComponent(const GameObject& object, std::string_view type);

private:
    void Put(const std::string& type, Operation operation);

    std::map<std::string, std::map<std::string, Operation, std::less<>>, std::less<>> m_ByType;
};

} // namespace vh::engine
