/*
 * Sets up a scene with working physics for the tests and offers short ways to place objects and
 * static boxes in it. The constructor registers the component types and adds the physics system,
 * so both are ready before a test creates its first object.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

#include <string>

namespace vh::test
{

// A TestWorld with a PhysicsWorld and the physics components registered.
class PhysicsTestWorld : public TestWorld
{
public:
    PhysicsTestWorld()
    {
        engine::RegisterPhysicsComponents();
        // The engine takes ownership of the system; m_Physics is a plain pointer to it and must
        // not be deleted here.
        m_Physics = GetEngine().AddSystem(std::make_unique<engine::PhysicsWorld>());
    }

    engine::PhysicsWorld& Physics() { return *m_Physics; }

    engine::GameObject* At(const std::string& name, const engine::Vector3& position,
                           engine::GameObject* parent = nullptr)
    {
        engine::GameObject* go = Create(name, parent);
        // Set after parenting.
        go->GetTransform().SetPosition(position);
        return go;
    }

    // A static box centred at `position`.
    engine::BoxCollider* Box(const std::string& name, const engine::Vector3& position, const engine::Vector3& size)
    {
        engine::GameObject* go = At(name, position);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }

private:
    engine::PhysicsWorld* m_Physics = nullptr;
};

} // namespace vh::test
