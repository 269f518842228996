/*
 * Turns a command's target argument into an object of the active scene. Plain text goes straight
 * to the scene's own lookup. With the nearest: prefix, the scene's objects are filtered by state
 * and by Matches, and the one closest to OriginOf wins. The origin callback sits in one slot
 * shared by the whole process, which SetOrigin replaces.
 */
#include "console/ConsoleTarget.h"

#include "console/ConsoleCall.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <limits>
#include <string>
#include <string_view>

namespace vh
{
namespace
{
// Built on first use, so SetOrigin works however early it is called.
ConsoleTarget::Origin& InstalledOrigin()
{
    static ConsoleTarget::Origin origin;
    return origin;
}

std::string_view WithoutCloneSuffixes(std::string_view name)
{
    constexpr std::string_view suffix = "(Clone)";
    // "Crate(Clone)(Clone)" becomes "Crate"; the strict size test leaves a name that is just
    // "(Clone)" alone instead of emptying it.
    while (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
        name.remove_suffix(suffix.size());
    return name;
}

bool Matches(const engine::GameObject& object, std::string_view name)
{
    // The full name is compared too, so "Crate(Clone)" can be asked for and does not match a plain
    // "Crate".
    if (object.Name() == name || WithoutCloneSuffixes(object.Name()) == name)
        return true;
    const engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    for (const auto& c : object.Components())
        if (registry.NameOf(*c) == name)
            return true;
    return false;
}

engine::Vector3 OriginOf(engine::Engine& engine)
{
    engine::Vector3 origin(0.f);
    // When the callback returns false, whatever it wrote to origin is dropped and the camera is
    // tried next.
    if (const ConsoleTarget::Origin& installed = InstalledOrigin(); installed && installed(engine, origin))
        return origin;
    if (const engine::GameObject* camera = engine.ActiveScene().FindWithTag("MainCamera"))
        return camera->GetTransform().Position();
    return engine::Vector3(0.f);
}
} // namespace

void ConsoleTarget::SetOrigin(Origin origin) { InstalledOrigin() = std::move(origin); }

ConsoleResult ConsoleTarget::Find(const ConsoleCall& call, std::size_t index, engine::GameObject*& out)
{
    out = nullptr;
    const std::string& text = call.Arg(index);
    engine::Scene& scene = call.GetEngine().ActiveScene();
    const std::string_view prefix = NearestPrefix;
    if (text.compare(0, prefix.size(), prefix) != 0)
    {
        out = scene.Find(text, true);
        return out ? ConsoleResult::Ok() : ConsoleResult::Error("no object found at '" + text + "'");
    }
    const std::string name = text.substr(prefix.size());
    if (name.empty())
        return ConsoleResult::Error(call.ArgName(index) + " needs a name after 'nearest:'");
    const engine::Vector3 origin = OriginOf(call.GetEngine());
    float best = std::numeric_limits<float>::max();
    for (const auto& object : scene.Objects())
    {
        if (!object->ActiveInHierarchy() || object->IsDestroying() || !Matches(*object, name))
            continue;
        const engine::Vector3 d = object->GetTransform().Position() - origin;
        // Squared distances sort like real ones without a square root: an offset of (3, 0, 4)
        // counts as 25. On a tie the object listed first stays.
        if (const float distance = glm::dot(d, d); distance < best)
        {
            best = distance;
            out = object.get();
        }
    }
    return out ? ConsoleResult::Ok()
               : ConsoleResult::Error("no active object named '" + name + "' or with a " + name + " component");
}

} // namespace vh
