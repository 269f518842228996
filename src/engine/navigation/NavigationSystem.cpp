/*
 * Drives the navigation surfaces through the frame: new ones are baked at its start and end, their
 * crowds move in the late phase, and rebuilt tiles go in last. Surfaces are held as plain
 * pointers, so each must be taken out with Remove before it dies. Waiting agents are held by Ref
 * and may vanish before the bake.
 */
#include "engine/navigation/NavigationSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"

#include <algorithm>

namespace vh::engine
{

void NavigationSystem::BeginFrame(Engine&) { BakePending(); }

void NavigationSystem::LateFrame(Engine&)
{
    // With no time passed the crowds stand still, while baking and tile swaps go on in the other
    // phases.
    const float delta = Time::Delta();
    if (delta <= 0.f)
        return;
    for (NavMeshSurface* surface : m_Surfaces)
        surface->StepCrowd(delta);
}

void NavigationSystem::EndFrame(Engine&)
{
    BakePending();
    for (NavMeshSurface* surface : m_Surfaces)
        surface->FinishRebuilds();
}

void NavigationSystem::Add(NavMeshSurface& surface)
{
    m_Surfaces.push_back(&surface);
    m_Pending.push_back(&surface);
}

void NavigationSystem::Remove(NavMeshSurface& surface)
{
    std::erase(m_Surfaces, &surface);
    std::erase(m_Pending, &surface);
}

NavMeshSurface* NavigationSystem::SurfaceFor(const Vector3& position) const
{
    NavMeshSurface* first = nullptr;
    for (NavMeshSurface* surface : m_Surfaces)
    {
        if (!surface->IsBaked())
            continue;
        if (!first)
            first = surface;
        int x = 0, y = 0;
        surface->Mesh()->Builder().TileOf(position, x, y);
        if (surface->Mesh()->HasTile(x, y))
            return surface;
    }
    return first;
}

void NavigationSystem::BakePending()
{
    if (m_Pending.empty() && m_Waiting.empty())
        return;
    // Moved into a local first, so a surface added while the loop bakes lands in the emptied
    // member for the next call instead of changing the vector being walked.
    const std::vector<NavMeshSurface*> pending = std::move(m_Pending);
    m_Pending.clear();
    for (NavMeshSurface* surface : pending)
        surface->Bake();
    const std::vector<Ref<NavMeshAgent>> waiting = std::move(m_Waiting);
    m_Waiting.clear();
    for (const Ref<NavMeshAgent>& agent : waiting)
        if (NavMeshAgent* a = agent.Get(); a && a->IsActiveAndEnabled() && !a->Surface())
        {
            if (NavMeshSurface* surface = SurfaceFor(a->GetTransform().Position()))
                a->JoinSurface(*surface);
            else
                a->TellOffMesh();
        }
}

void NavigationSystem::WaitForBake(NavMeshAgent& agent) { m_Waiting.emplace_back(&agent); }

} // namespace vh::engine
