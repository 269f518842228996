#pragma once

#include "engine/math/Math.h"
#include "engine/navigation/NavMeshSettings.h"

#include <cstdint>
#include <vector>

namespace vh::engine
{

struct NavMeshGeometry;

// One tile's baked data: Detour's tile format, ready for dtNavMesh::addTile.
struct NavTileData
{
    int x = 0;
    int y = 0;
    std::vector<unsigned char> bytes;
};

// The tiling of a baked area and how one tile is built. Tiles are built independently, so several threads
// may build at once from the same (unchanging) geometry.
class NavMeshBuilder
{
public:
    NavMeshBuilder(const NavMeshSettings& settings, const Vector3& origin) : m_Settings(settings), m_Origin(origin) {}

    const NavMeshSettings& Settings() const { return m_Settings; }
    const Vector3& Origin() const { return m_Origin; }
    // The tile holding a world position.
    void TileOf(const Vector3& position, int& x, int& y) const;
    void TileBounds(int x, int y, Vector3& min, Vector3& max) const;

    // False when the tile has nothing walkable (empty, wholly under the sea, or too steep); `out.bytes` is
    // then empty.
    bool BuildTile(const NavMeshGeometry& geometry, int x, int y, NavTileData& out) const;

private:
    NavMeshSettings m_Settings;
    Vector3 m_Origin;
};

} // namespace vh::engine
