/*
 * Hands out shared meshes by name from one map that lives until the program ends. A built-in entry
 * starts as a recipe; the first Get runs it and keeps the result, so later calls return the same
 * mesh. Registered meshes go into the same map without a recipe. Nothing here takes a lock around
 * the map, so calls must not overlap between threads.
 */
#include "engine/render/MeshLibrary.h"

#include "engine/render/MeshFactory.h"

#include <functional>
#include <map>

namespace vh::engine
{

namespace
{
// A built-in has make, and its mesh stays null until first asked for; a registered one has only
// mesh.
struct Entry
{
    std::function<Mesh()> make;
    std::shared_ptr<const Mesh> mesh;
};

// std::less<> lets find and count take a string_view without building a string.
std::map<std::string, Entry, std::less<>>& Entries()
{
    static std::map<std::string, Entry, std::less<>> entries = [] {
        std::map<std::string, Entry, std::less<>> e;
        e["Box"].make = [] { return MeshFactory::Box(); };
        e["Cylinder"].make = [] { return MeshFactory::Cylinder(); };
        e["Cone"].make = [] { return MeshFactory::Cone(); };
        e["Sphere"].make = [] { return MeshFactory::Sphere(); };
        e["Capsule"].make = [] { return MeshFactory::Capsule(); };
        e["Plane"].make = [] { return MeshFactory::Plane(); };
        e["Quad"].make = [] { return MeshFactory::Quad(); };
        // Coarse on purpose: the water's light varies slowly, and a large sea of small cells costs more than it
        // shows.
        e["Water"].make = [] { return MeshFactory::Plane(1.f, 32); };
        for (std::uint32_t i = 0; i < 3; ++i)
        {
            // i is captured by value, as the recipe runs after the loop has ended.
            e["Tree" + std::to_string(i)].make = [i] { return MeshFactory::BroadleafTree(i); };
            e["Tree" + std::to_string(i) + "Far"].make = [i] { return MeshFactory::BroadleafTree(i, true); };
            e["Rock" + std::to_string(i)].make = [i] { return MeshFactory::Rock(i); };
            e["Rock" + std::to_string(i) + "Far"].make = [i] { return MeshFactory::Rock(i, true); };
        }
        for (std::uint32_t i = 0; i < 2; ++i)
        {
            e["Pine" + std::to_string(i)].make = [i] { return MeshFactory::PineTree(i); };
            e["Pine" + std::to_string(i) + "Far"].make = [i] { return MeshFactory::PineTree(i, true); };
            e["Bush" + std::to_string(i)].make = [i] { return MeshFactory::Bush(i); };
            e["Bush" + std::to_string(i) + "Far"].make = [i] { return MeshFactory::Bush(i, true); };
        }
        e["GrassTuft"].make = [] { return MeshFactory::GrassTuft(); };
        return e;
    }();
    return entries;
}
} // namespace

std::shared_ptr<const Mesh> MeshLibrary::Get(std::string_view name)
{
    auto& entries = Entries();
    auto it = entries.find(name);
    if (it == entries.end())
        return nullptr;
    if (!it->second.mesh && it->second.make)
        it->second.mesh = std::make_shared<const Mesh>(it->second.make());
    return it->second.mesh;
}

// Looks up the name only; no mesh is built.
bool MeshLibrary::Exists(std::string_view name) { return Entries().count(name) > 0; }

std::shared_ptr<const Mesh> MeshLibrary::FarVersion(std::string_view name) { return Get(std::string(name) + "Far"); }

void MeshLibrary::Register(const std::string& name, std::shared_ptr<const Mesh> mesh)
{
    // Replaces any entry of that name, recipe included, so a built-in overridden here drops out of
    // BuiltInNames. Whoever holds the old mesh keeps it alive.
    Entries()[name] = Entry{{}, std::move(mesh)};
}

std::vector<std::string> MeshLibrary::BuiltInNames()
{
    std::vector<std::string> names;
    // The list comes out sorted by name and includes the Far versions.
    for (const auto& [name, entry] : Entries())
        if (entry.make)
            names.push_back(name);
    return names;
}

} // namespace vh::engine
