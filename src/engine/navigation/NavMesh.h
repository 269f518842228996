#pragma once

#include "engine/math/Math.h"
#include "engine/navigation/NavMeshBuilder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace vh::engine
{

enum class NavMeshPathStatus
{
    Complete, // reaches the goal
    Partial,  // ends at the reachable point nearest to the goal
    Invalid,  // the start or the goal is not on the mesh
};

struct NavMeshPath
{
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    std::vector<Vector3> corners;
};

struct NavMeshHit
{
    Vector3 position{0.f};
    Vector3 normal{0.f};
    float distance = 0.f;
    bool hit = false;
};

// A baked tiled mesh and its queries (main thread). Queries search with a bounded node pool, so a goal that
// cannot be reached costs at most that many nodes and gives a partial path.
class NavMesh
{
public:
    static constexpr int kDefaultNodePool = 2048;
    // What a query looks around a position for the mesh (half extents): the agent's reach.
    static constexpr float kSearchHorizontal = 2.f;
    static constexpr float kSearchVertical = 4.f;

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // An empty mesh over the builder's tiling with room for `maxTiles` tiles.
    bool Init(const NavMeshBuilder& builder, int maxTiles, int nodePool = kDefaultNodePool);
    // Puts the tile in (replacing one at the same place); an empty one only removes. False when Detour
    // refuses the data.
    bool SetTile(const NavTileData& tile);
    bool HasTile(int x, int y) const;

    const NavMeshBuilder& Builder() const { return *m_Builder; }
    dtNavMesh* Detour() const { return m_Mesh; }
    int TileCount() const;
    int MaxTiles() const { return m_MaxTiles; }
    int PolygonCount() const;
    std::size_t DataBytes() const;
    int NodePool() const { return m_NodePool; }
    // Every tile's data, for the cache.
    std::vector<NavTileData> Tiles() const;

    // The nearest point of the mesh within `maxDistance` of `position`.
    bool SamplePosition(const Vector3& position, float maxDistance, NavMeshHit& hit) const;
    // The nearest point of the mesh inside the box of `halfExtents` around `position`.
    bool Nearest(const Vector3& position, const Vector3& halfExtents, NavMeshHit& hit) const;
    bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) const;
    // Walks the mesh's surface from `from` towards `to`; true when an edge of the mesh is met first.
    bool Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit) const;

    // The walkable polygons' triangles (world space), for drawing.
    void Triangles(std::vector<Vector3>& vertices) const;

private:
    std::unique_ptr<NavMeshBuilder> m_Builder;
    dtNavMesh* m_Mesh = nullptr;
    dtNavMeshQuery* m_Query = nullptr;
    int m_MaxTiles = 0;
    int m_NodePool = kDefaultNodePool;
};

} // namespace vh::engine
