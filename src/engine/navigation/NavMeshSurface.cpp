/*
 * Bakes a scene's colliders into a navigation mesh and runs a Detour crowd on it. Bake collects
 * geometry, tries the disk cache, otherwise builds the tiles on several threads, and then makes
 * the crowd. RebuildTiles queues changed areas, StartRebuild builds their tiles in a background
 * task, and FinishRebuilds polls that task and puts its tiles into the mesh on the calling thread.
 * A valid m_Rebuild marks a task in flight; requests made meanwhile wait in m_PendingRebuilds. The
 * crowd points into the mesh, so it has to be freed first.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"

#include <DetourCrowd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <set>
#include <thread>

namespace vh::engine
{
namespace
{
std::string Hex(std::uint64_t v)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

bool Overlaps(const Bounds& a, const Vector3& min, const Vector3& max)
{
    const Vector3 aMin = a.center - a.extents, aMax = a.center + a.extents;
    return aMin.x <= max.x && aMax.x >= min.x && aMin.z <= max.z && aMax.z >= min.z;
}
} // namespace

NavMeshSurface::NavMeshSurface() = default;

// Waiting keeps a running task from outliving the surface. The crowd is freed in the body, before
// m_Mesh goes with the other members; dtFreeCrowd accepts the null of a surface that was not
// baked.
NavMeshSurface::~NavMeshSurface()
{
    if (m_Rebuild.valid())
        m_Rebuild.wait();
    dtFreeCrowd(m_Crowd);
}

void NavMeshSurface::Configure(const Config& c)
{
    c.Read("m_Layers", m_Layers);
    c.Read("m_SeaLevel", m_Settings.seaLevel);
    c.Read("m_AgentRadius", m_Settings.agentRadius);
    c.Read("m_AgentHeight", m_Settings.agentHeight);
    c.Read("m_AgentClimb", m_Settings.agentClimb);
    c.Read("m_AgentSlope", m_Settings.agentSlope);
    c.Read("m_CellSize", m_Settings.cellSize);
    c.Read("m_CellHeight", m_Settings.cellHeight);
    c.Read("m_TileSize", m_Settings.tileSize);
    c.Read("m_UseCache", m_UseCache);
    c.Read("m_Threads", m_Threads);
    c.Read("m_NodePool", m_NodePool);
    c.Read("m_MaxAgents", m_MaxAgents);
    for (const std::string& layer : m_Layers)
        if (Layers::NameToLayer(layer) < 0)
            c.Fail("m_Layers", "no layer named '" + layer + "'");
    // The negated comparisons also refuse NaN. Where one test covers two fields the failure
    // carries one name, so a bad cellHeight is reported under m_CellSize.
    if (!(m_Settings.cellSize > 0.f) || !(m_Settings.cellHeight > 0.f))
        c.Fail("m_CellSize", "cells must be larger than 0");
    if (m_Settings.tileSize < 16 || m_Settings.tileSize > 256)
        c.Fail("m_TileSize", "must be from 16 to 256 cells");
    if (!(m_Settings.agentRadius > 0.f) || !(m_Settings.agentHeight > 0.f))
        c.Fail("m_AgentRadius", "the agent must have a size");
    if (m_NodePool < 64 || m_NodePool > 65535)
        c.Fail("m_NodePool", "must be from 64 to 65535");
    if (m_MaxAgents < 1 || m_MaxAgents > 4096)
        c.Fail("m_MaxAgents", "must be from 1 to 4096");
}

void NavMeshSurface::Awake()
{
    if (NavigationSystem* system = NavigationSystem::Of(GetScene().GetEngine()))
        system->Add(*this);
    else
        Log::Warning("'" + GetGameObject().Path() + "' has no navigation system to bake it");
}

void NavMeshSurface::OnDestroy()
{
    // Walks a copy, because an agent that takes itself off through RemoveAgent would otherwise
    // change the list under the loop.
    for (NavMeshAgent* agent : std::vector<NavMeshAgent*>(m_Agents))
        agent->LeaveSurface();
    if (NavigationSystem* system = NavigationSystem::Of(GetScene().GetEngine()))
        system->Remove(*this);
}

// Takes enabled, non-trigger colliders without a rigidbody on the surface's layers. The
// rebuild-only layer is forced out of a full bake, even if m_Layers names it, and forced into tile
// rebuilds. Objects on it therefore show up in rebuilt tiles and have no effect on the cache's
// key, which Bake makes from the full collection.
NavMeshGeometry NavMeshSurface::CollectGeometry(bool withRebuildOnly, const Bounds* within) const
{
    std::uint32_t mask = 0;
    for (const std::string& layer : m_Layers)
        mask |= Layers::Bit(Layers::NameToLayer(layer));
    const int rebuildOnly = Layers::NameToLayer(kRebuildOnlyLayer);
    if (withRebuildOnly)
        mask |= Layers::Bit(rebuildOnly);
    else
        mask &= ~Layers::Bit(rebuildOnly);
    Vector3 min(-1e30f), max(1e30f);
    if (within)
    {
        min = within->center - within->extents;
        max = within->center + within->extents;
    }
    NavMeshGeometry geometry;
    for (Collider* collider : GetScene().FindObjectsOfType<Collider>())
    {
        if (!collider->Enabled() || collider->IsTrigger() || collider->AttachedRigidbody() ||
            !(mask & Layers::Bit(collider->GetGameObject().Layer())))
            continue;
        if (auto* terrain = dynamic_cast<TerrainCollider*>(collider))
        {
            // Terrains skip the overlap test because Collect cuts them to the asked area later.
            // They are placed by position alone, without rotation or scale.
            if (terrain->GetTerrainData() && terrain->GetTerrainData()->IsValid())
                geometry.terrains.push_back({terrain->GetTerrainData(), terrain->GetTransform().Position()});
            continue;
        }
        if (within && !Overlaps(collider->GetBounds(), min, max))
            continue;
        const Matrix4& toWorld = collider->GetTransform().LocalToWorldMatrix();
        if (auto* box = dynamic_cast<BoxCollider*>(collider))
            geometry.AddBox(toWorld, box->m_Center, box->m_Size);
        else if (auto* mesh = dynamic_cast<MeshCollider*>(collider); mesh && mesh->Mesh())
            geometry.AddMesh(toWorld, mesh->Mesh()->vertices, mesh->Mesh()->indices);
        else if (!mesh)
        {
            // Other shapes are replaced by their world bounds, hence the identity matrix. AddBox
            // takes a full size, so the half extents are doubled. A MeshCollider without a mesh
            // adds nothing.
            const Bounds b = collider->GetBounds();
            geometry.AddBox(Matrix4(1.f), b.center, b.extents * 2.f);
        }
    }
    return geometry;
}

// The count includes the calling thread. hardware_concurrency may return 0 when it does not know,
// which the clamp raises to 1; 16 hardware threads give 4.
int NavMeshSurface::WorkerCount() const
{
    if (m_Threads > 0)
        return m_Threads;
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

bool NavMeshSurface::Bake()
{
    const auto started = std::chrono::steady_clock::now();
    // A bake again (the console, a benchmark) starts from nothing; the agents join the new crowd after it.
    for (NavMeshAgent* agent : m_Agents)
        agent->ForgetCrowd();
    // The crowd still points to the old mesh, so the order is agents, crowd, mesh.
    dtFreeCrowd(m_Crowd);
    m_Crowd = nullptr;
    m_Mesh.reset();
    const NavMeshGeometry geometry = CollectGeometry(false);
    m_Key = geometry.Hash(m_Settings.Hash(NavHash(&NavMeshCache::kFormat, sizeof NavMeshCache::kFormat, 0)));
    // The file is named after the scene and object, not the key, so a bake from changed inputs
    // replaces the old file instead of adding another.
    const std::string scope = GetScene().Name() + "/" + GetGameObject().Path();
    m_CachePath = Paths::CacheDir() + "/navmesh-" + Hex(NavHash(scope.data(), scope.size(), 0)) + ".bin";
    m_FromCache = false;
    if (m_UseCache)
    {
        NavMeshCache::Contents contents;
        // The code below tells a first run from an unusable file by Read's exact text "there is
        // none". Changing that text in one place would bring a warning whenever no cache exists
        // yet.
        const std::string problem = NavMeshCache::Read(m_CachePath, m_Key, contents);
        if (problem.empty())
        {
            // Filled apart from m_Mesh, so that a tile refused halfway leaves m_Mesh null and the
            // full bake still runs.
            auto mesh = std::make_unique<NavMesh>();
            bool ok = mesh->Init(NavMeshBuilder(m_Settings, contents.origin), contents.maxTiles, m_NodePool);
            for (const NavTileData& tile : contents.tiles)
                ok = ok && mesh->SetTile(tile);
            if (ok)
            {
                m_Mesh = std::move(mesh);
                m_FromCache = true;
            }
            else
                Log::Warning("The navigation cache '" + m_CachePath + "' could not be loaded; baking again");
        }
        else if (problem != "there is none")
            Log::Warning("The navigation cache '" + m_CachePath + "' is not used (" + problem + "); baking again");
    }
    if (!m_Mesh && !BakeAll(geometry))
    {
        Log::Warning("'" + GetGameObject().Path() + "' found nothing to bake a navigation mesh from");
        return false;
    }
    m_BakeSeconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
    Log::Info("Navigation mesh of '" + GetGameObject().Path() + "': " + std::to_string(m_Mesh->TileCount()) +
              " tiles, " + (m_FromCache ? "loaded in " : "baked in ") + NumberText::Fixed(m_BakeSeconds, 2) + " s");
    // Written before StartRebuild, so that the file holds the full bake without rebuilt tiles. A
    // failed write is a warning, and the mesh in memory is used all the same.
    if (!m_FromCache && m_UseCache)
    {
        NavMeshCache::Contents contents;
        contents.key = m_Key;
        contents.origin = m_Mesh->Builder().Origin();
        contents.tileWorldSize = m_Settings.TileWorldSize();
        contents.maxTiles = m_Mesh->MaxTiles();
        contents.tiles = m_Mesh->Tiles();
        std::string error;
        if (!NavMeshCache::Write(m_CachePath, contents, error))
            Log::Warning("The navigation cache was not written: " + error);
    }
    if (!CreateCrowd())
        return false;
    for (NavMeshAgent* agent : std::vector<NavMeshAgent*>(m_Agents))
        agent->Repath();
    StartRebuild();
    return true;
}

// Starts the tile grid at the lowest x and z of the ground, builds the tiles in parallel and keeps
// those with data. Ground without one walkable tile can still give a mesh: an empty one with room
// for 16 tiles.
bool NavMeshSurface::BakeAll(const NavMeshGeometry& geometry)
{
    Vector3 min, max;
    if (!geometry.BoundsAbove(m_Settings.seaLevel, min, max))
        return false;
    const NavMeshBuilder builder(m_Settings, Vector3(min.x, 0.f, min.z));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    builder.TileOf(min, x0, y0);
    builder.TileOf(max, x1, y1);
    std::vector<NavTileData> tiles(static_cast<std::size_t>((x1 - x0 + 1) * (y1 - y0 + 1)));
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The shared counter gives an index to one thread, which writes that slot without a lock,
        // so `tiles` must keep its size until the joins. With 3 columns and x0 = y0 = 0, i = 4 is
        // column 4 % 3 = 1 and row 4 / 3 = 1.
        for (std::size_t i = next++; i < tiles.size(); i = next++)
        {
            const int columns = x1 - x0 + 1;
            builder.BuildTile(geometry, x0 + int(i) % columns, y0 + int(i) / columns, tiles[i]);
        }
    };
    std::vector<std::thread> workers;
    // Starts at 1 because this thread works too: a count of 4 starts 3 threads.
    for (int i = 1; i < WorkerCount(); ++i)
        workers.emplace_back(work);
    work();
    for (std::thread& t : workers)
        t.join();
    std::erase_if(tiles, [](const NavTileData& t) { return t.bytes.empty(); });
    // Room for tiles that rebuilds may add where nothing was walkable.
    auto mesh = std::make_unique<NavMesh>();
    // 100 tiles get room for 100 + 25 + 16 = 141.
    if (!mesh->Init(builder, static_cast<int>(tiles.size() + tiles.size() / 4 + 16), m_NodePool))
        return false;
    for (const NavTileData& tile : tiles)
        mesh->SetTile(tile);
    m_Mesh = std::move(mesh);
    return true;
}

bool NavMeshSurface::CreateCrowd()
{
    dtFreeCrowd(m_Crowd);
    m_Crowd = dtAllocCrowd();
    if (!m_Crowd || !m_Crowd->init(m_MaxAgents, std::max(2.f, m_Settings.agentRadius * 4.f), m_Mesh->Detour()))
    {
        Log::Error("The crowd of '" + GetGameObject().Path() + "' could not be made");
        dtFreeCrowd(m_Crowd);
        m_Crowd = nullptr;
        return false;
    }
    // A cheap avoidance for the crowd's many agents.
    dtObstacleAvoidanceParams params = *m_Crowd->getObstacleAvoidanceParams(0);
    // Fewer divisions and rings mean fewer candidate velocities, and a depth of 1 means a single
    // pass over them. This changes avoidance type 0 alone.
    params.adaptiveDivs = 5;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 1;
    m_Crowd->setObstacleAvoidanceParams(0, &params);
    return true;
}

// Before a bake the bounds just wait in the queue; Bake starts on them as its last step.
void NavMeshSurface::RebuildTiles(const Bounds& bounds)
{
    m_PendingRebuilds.push_back(bounds);
    if (IsBaked())
        StartRebuild();
}

void NavMeshSurface::StartRebuild()
{
    if (!m_Mesh || m_Rebuild.valid() || m_PendingRebuilds.empty())
        return;
    const NavMeshBuilder builder = m_Mesh->Builder();
    const float border = m_Settings.TileWorldSize();
    // A set, so that a tile touched by several bounds is built once.
    std::set<std::pair<int, int>> wanted;
    Bounds all = m_PendingRebuilds.front();
    for (const Bounds& b : m_PendingRebuilds)
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        builder.TileOf(b.center - b.extents, x0, y0);
        builder.TileOf(b.center + b.extents, x1, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                wanted.insert({x, y});
        const Vector3 min = glm::min(all.center - all.extents, b.center - b.extents);
        const Vector3 max = glm::max(all.center + all.extents, b.center + b.extents);
        all.center = (min + max) * 0.5f;
        all.extents = (max - min) * 0.5f;
    }
    m_PendingRebuilds.clear();
    // Whole tiles are rebuilt even when a change touches a corner, so the box is widened by one
    // tile to take in the rest of them. With tiles of 19.2 from an origin at 0, bounds from 18 to
    // 20 touch two tiles, 0 to 38.4, and widen to -1.2 to 39.2.
    all.extents += Vector3(border, 0.f, border);
    all.extents.y = 1e30f;
    // The scene is read here, on the calling thread, and the task works from what it captured.
    // Terrain heights are shared, not copied, so they must not change until the task ends.
    auto geometry = std::make_shared<NavMeshGeometry>(CollectGeometry(true, &all));
    std::vector<std::pair<int, int>> tiles(wanted.begin(), wanted.end());
    m_Rebuild = std::async(std::launch::async, [builder, geometry, tiles] {
        std::vector<NavTileData> built;
        for (const auto& [x, y] : tiles)
        {
            NavTileData tile;
            builder.BuildTile(*geometry, x, y, tile);
            built.push_back(std::move(tile));
        }
        return built;
    });
}

// Waiting zero seconds makes this a poll that returns at once while the task runs. get() leaves
// m_Rebuild invalid, which is what lets the StartRebuild at the end launch the next task.
void NavMeshSurface::FinishRebuilds()
{
    if (!m_Rebuild.valid() || m_Rebuild.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    const std::vector<NavTileData> tiles = m_Rebuild.get();
    for (const NavTileData& tile : tiles)
        if (!m_Mesh->SetTile(tile))
            Log::Warning("A rebuilt navigation tile (" + std::to_string(tile.x) + ", " + std::to_string(tile.y) +
                         ") was refused");
    for (NavMeshAgent* agent : std::vector<NavMeshAgent*>(m_Agents))
        agent->Repath();
    StartRebuild();
}

// Keeps a bare pointer, so an agent must be taken off with RemoveAgent before it is destroyed.
// Adding the same agent twice has no effect.
void NavMeshSurface::AddAgent(NavMeshAgent& agent)
{
    if (std::find(m_Agents.begin(), m_Agents.end(), &agent) == m_Agents.end())
        m_Agents.push_back(&agent);
}

void NavMeshSurface::RemoveAgent(NavMeshAgent& agent) { std::erase(m_Agents, &agent); }

void NavMeshSurface::StepCrowd(float deltaTime)
{
    if (!m_Crowd || m_Agents.empty())
        return;
    m_Crowd->update(deltaTime, nullptr);
    // Walks m_Agents itself, not a copy, so AfterCrowdStep must not add or remove agents.
    for (NavMeshAgent* agent : m_Agents)
        agent->AfterCrowdStep(deltaTime);
}

} // namespace vh::engine
