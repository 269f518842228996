// The navigation cache is a file the game reads back at every start. Whatever its bytes, Parse must not crash
// or read outside them, and every tile it accepts must go into a mesh and answer queries without Detour reading
// outside the tile. The checksum is skipped (and the key taken from the input) so that changed tiles reach the
// tiles' own checks.

#include "FuzzSupport.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshCache.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
constexpr const char* kHarness = "navmesh_cache";
constexpr std::size_t kKeyOffset = 12; // magic (8) and format (4)
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vh::fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vh::engine;
    std::uint64_t key = 0;
    if (size >= kKeyOffset + sizeof key)
        std::memcpy(&key, data + kKeyOffset, sizeof key);
    NavMeshCache::Contents contents;
    if (!NavMeshCache::Parse(data, size, key, contents, false).empty())
        return 0;
    if (contents.tiles.size() > 64)
        return 0; // enough to show the checks; a mesh of thousands adds nothing
    NavMeshSettings settings;
    settings.tileSize = static_cast<int>(contents.tileWorldSize / settings.cellSize);
    NavMesh mesh;
    if (!mesh.Init(NavMeshBuilder(settings, contents.origin), contents.maxTiles, 256))
        return 0;
    for (const NavTileData& tile : contents.tiles)
        mesh.SetTile(tile);
    if (mesh.TileCount() > static_cast<int>(contents.tiles.size()))
        vh::fuzz::Fail(kHarness, "the mesh holds more tiles than were read");
    std::vector<Vector3> triangles;
    mesh.Triangles(triangles);
    NavMeshHit hit;
    NavMeshPath path;
    const Vector3 a = triangles.empty() ? contents.origin : triangles.front();
    const Vector3 b = triangles.empty() ? contents.origin : triangles.back();
    mesh.SamplePosition(a, 5.f, hit);
    mesh.CalculatePath(a, b, path);
    mesh.Raycast(a, b, hit);
    return 0;
}
