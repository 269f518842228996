#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshSettings.h"

#include <future>
#include <memory>
#include <string>
#include <vector>

class dtCrowd;

namespace vh::engine
{

class NavMeshAgent;

// Bakes a tiled navigation mesh from the terrains and static colliders of its layers, once the scene is built
// and before anything in it starts (the NavigationSystem runs the bake behind the loading view, on worker
// threads), and keeps it in the cache folder for the next run. Its agents move on one crowd. Content:
// "NavMeshSurface" {m_Layers, m_SeaLevel, m_AgentRadius, m_AgentHeight, m_AgentClimb, m_AgentSlope,
// m_CellSize, m_CellHeight, m_TileSize, m_UseCache, m_Threads, m_NodePool, m_MaxAgents}.
class NavMeshSurface : public Component
{
public:
    // Never baked with the rest or part of the cache's key: built things enter by RebuildTiles only.
    static constexpr const char* kRebuildOnlyLayer = "Building";

    std::vector<std::string> m_Layers{"Default", "Terrain"};
    NavMeshSettings m_Settings;
    bool m_UseCache = true;
    int m_Threads = 0; // 0: as many as the machine has, at most 4
    int m_NodePool = NavMesh::kDefaultNodePool;
    int m_MaxAgents = 256;

    NavMeshSurface();
    ~NavMeshSurface() override;

    void Configure(const Config& config) override;
    void Awake() override;
    void OnDestroy() override;

    // Bakes now (or loads the cache); the NavigationSystem calls it. False when nothing could be baked.
    bool Bake();
    bool IsBaked() const { return m_Mesh != nullptr; }
    NavMesh* Mesh() const { return m_Mesh.get(); }
    dtCrowd* Crowd() const { return m_Crowd; }

    // Builds the tiles under `bounds` again from what stands there now (the layer "Building" included), on a
    // worker thread; they are swapped in at the end of a frame, and agents on them find their way again.
    // Asked before the bake, it waits for it.
    void RebuildTiles(const Bounds& bounds);
    bool RebuildPending() const { return !m_PendingRebuilds.empty() || m_Rebuild.valid(); }
    // Called at the end of every frame: swaps in finished tiles, starts the next queued rebuild.
    void FinishRebuilds();

    // How the last bake went, for `nav info`.
    bool LoadedFromCache() const { return m_FromCache; }
    float BakeSeconds() const { return m_BakeSeconds; }
    const std::string& CachePath() const { return m_CachePath; }
    std::uint64_t CacheKey() const { return m_Key; }

    // The colliders this surface bakes, as triangles; `withRebuildOnly` adds the "Building" layer.
    NavMeshGeometry CollectGeometry(bool withRebuildOnly, const Bounds* within = nullptr) const;

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    const std::vector<NavMeshAgent*>& Agents() const { return m_Agents; }
    // Moves the crowd one frame and writes the agents' poses back.
    void StepCrowd(float deltaTime);

private:
    bool BakeAll(const NavMeshGeometry& geometry);
    bool CreateCrowd();
    void StartRebuild();
    int WorkerCount() const;

    std::unique_ptr<NavMesh> m_Mesh;
    dtCrowd* m_Crowd = nullptr;
    std::vector<NavMeshAgent*> m_Agents;
    std::vector<Bounds> m_PendingRebuilds;
    std::future<std::vector<NavTileData>> m_Rebuild;
    bool m_FromCache = false;
    float m_BakeSeconds = 0.f;
    std::string m_CachePath;
    std::uint64_t m_Key = 0;
};

} // namespace vh::engine
