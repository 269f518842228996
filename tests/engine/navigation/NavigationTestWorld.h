/*
 * Sets up a small physics scene in which navigation can be baked, and offers helpers to add boxes,
 * a surface and agents to it. Construction points the engine's paths at a new temporary folder
 * before the systems are added, and destruction deletes that folder and restores the default
 * paths. The root is set through a static call, so a second world built while the first is alive
 * takes it over. Boxes that should be part of a bake have to exist before Surface is called.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace vh::test
{

// A 40 m × 40 m floor (its top at y = 0) with a navigation surface over it, and a cache folder of its own.
class NavigationTestWorld : public TestWorld
{
public:
    explicit NavigationTestWorld(bool withFloor = true)
    {
        // The process id separates test programs running at the same time, and the counter
        // separates worlds within one process: process 4711 gets vh-nav-4711-0, then
        // vh-nav-4711-1. No world can therefore find another's cached mesh.
        m_Root = std::filesystem::temp_directory_path() /
                 ("vh-nav-" + std::to_string(::getpid()) + "-" + std::to_string(s_Count++));
        engine::Paths::UseRoot(m_Root.string());
        engine::RegisterPhysicsComponents();
        engine::RegisterNavigationComponents();
        GetEngine().AddSystem(std::make_unique<engine::PhysicsWorld>());
        // The engine takes ownership of the system; the stored pointer only refers to it and is
        // valid as long as the engine keeps it.
        m_Navigation = GetEngine().AddSystem(std::make_unique<engine::NavigationSystem>());
        if (withFloor)
            Box("Floor", engine::Vector3(0.f, -0.5f, 0.f), engine::Vector3(40.f, 1.f, 40.f));
    }
    ~NavigationTestWorld() override
    {
        std::error_code ec;
        // The overload with an error code reports failure without throwing, which matters because
        // an exception leaving a destructor would end the program.
        std::filesystem::remove_all(m_Root, ec);
        engine::Paths::UseDefaults();
    }

    // The position is the box's centre and the size its full extent. The floor is 1 m thick and
    // centred at -0.5, which puts its top at 0.
    engine::BoxCollider* Box(const std::string& name, const engine::Vector3& position, const engine::Vector3& size,
                             const std::string& layer = "Default")
    {
        engine::GameObject* go = Create(name);
        go->SetLayer(engine::Layers::NameToLayer(layer));
        go->GetTransform().SetPosition(position);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }

    // The extra fields are pasted into the JSON right after the type, so they must begin with a
    // comma, as in , "m_SeaLevel": 1. The step gives the new surface its chance to bake. The
    // result is null if the object could not be built.
    engine::NavMeshSurface* Surface(const std::string& fields = "")
    {
        engine::GameObject* go =
            Build(R"({"name": "Navigation", "components": [{"type": "NavMeshSurface")" + fields + "}]}");
        auto* surface = go ? go->GetComponent<engine::NavMeshSurface>() : nullptr;
        Step();
        return surface;
    }

    // Unlike Surface, this does not step the world, so the caller must do so before expecting the
    // agent on the mesh. The name goes into the JSON unescaped and must not contain quotes or
    // backslashes.
    engine::NavMeshAgent* Agent(const std::string& name, const engine::Vector3& position,
                                const std::string& fields = "")
    {
        engine::GameObject* go =
            Build(R"({"name": ")" + name + R"(", "position": [)" + Number(position.x) + ", " + Number(position.y) +
                  ", " + Number(position.z) + R"(], "components": [{"type": "NavMeshAgent")" + fields + "}]}");
        return go ? go->GetComponent<engine::NavMeshAgent>() : nullptr;
    }

    engine::NavigationSystem& Navigation() { return *m_Navigation; }
    const std::filesystem::path& Root() const { return m_Root; }

private:
    static std::string Number(float v) { return std::to_string(v); }

    static inline int s_Count = 0;
    std::filesystem::path m_Root;
    engine::NavigationSystem* m_Navigation = nullptr;
};

} // namespace vh::test
