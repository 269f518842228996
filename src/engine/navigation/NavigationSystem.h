#pragma once

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

#include <vector>

namespace vh::engine
{

class NavMeshAgent;
class NavMeshSurface;

// The surfaces of the running scenes: bakes the new ones before the first Start that follows them, moves their
// crowds once a frame after the late updates, and swaps rebuilt tiles in at the end of the frame.
class NavigationSystem : public EngineSystem
{
public:
    static NavigationSystem* Of(Engine& engine) { return engine.GetSystem<NavigationSystem>(); }

    void BeginFrame(Engine& engine) override;
    void LateFrame(Engine& engine) override;
    void EndFrame(Engine& engine) override;

    void Add(NavMeshSurface& surface);
    void Remove(NavMeshSurface& surface);
    const std::vector<NavMeshSurface*>& Surfaces() const { return m_Surfaces; }
    // The baked surface of the scene whose mesh has a tile under `position`, else the first baked one.
    NavMeshSurface* SurfaceFor(const Vector3& position) const;
    // Bakes what waits; the system does it at the start and the end of every frame.
    void BakePending();
    bool BakeWaiting() const { return !m_Pending.empty(); }
    // An agent switched on before any surface was baked joins once one is.
    void WaitForBake(NavMeshAgent& agent);

private:
    std::vector<NavMeshSurface*> m_Surfaces;
    std::vector<NavMeshSurface*> m_Pending;
    std::vector<Ref<NavMeshAgent>> m_Waiting;
};

} // namespace vh::engine
