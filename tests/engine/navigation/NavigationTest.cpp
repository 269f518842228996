/*
 * Bakes navigation meshes over simple boxes and checks path queries, rebuilding of tiles, the
 * cache on disk and the agents that walk on the mesh. Tests usually place their boxes first, then
 * call Surface, which builds the surface and steps the world so that the bake can be checked.
 * Agents join the mesh during a step and move as time is advanced. Positions are compared with
 * tolerances, because the baked mesh only approximates the boxes and stays an agent's radius away
 * from edges.
 */
#include "NavigationTestWorld.h"
#include "engine/core/Layers.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshCache.h"

#include <DetourNavMesh.h>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace vh::test
{
namespace
{
using engine::Vector3;

// Searches for a fragment, so a test does not depend on the rest of the line. The const_cast lets
// the helper take a const world although it goes through Log(); the log is only read.
bool LoggedPart(const TestWorld& world, const std::string& part)
{
    for (const engine::LogLine& line : const_cast<TestWorld&>(world).Log().Lines())
        if (line.text.find(part) != std::string::npos)
            return true;
    return false;
}

// Leaves height out, because the mesh's surface can lie slightly above or below the floor it was
// baked from.
float HorizontalDistance(const Vector3& a, const Vector3& b) { return glm::length(Vector3(a.x - b.x, 0.f, a.z - b.z)); }

TEST(NavMesh, BakesTheFloorAndAnswersQueries)
{
    NavigationTestWorld world;
    engine::NavMeshSurface* surface = world.Surface();
    ASSERT_TRUE(surface && surface->IsBaked());
    engine::NavMesh& mesh = *surface->Mesh();
    EXPECT_GT(mesh.TileCount(), 1) << "40 m is more than one tile of 19.2 m";

    engine::NavMeshHit hit;
    // The point is 1 m above the floor and the reach is 2 m, so the floor is found. At a height of
    // 10 m the same reach ends well above it.
    ASSERT_TRUE(mesh.SamplePosition(Vector3(3.f, 1.f, 4.f), 2.f, hit));
    EXPECT_NEAR(hit.position.y, 0.f, 0.25f);
    EXPECT_FALSE(mesh.SamplePosition(Vector3(3.f, 10.f, 4.f), 2.f, hit)) << "too far above";
    // The floor ends at x = 20. A reach of 0.1 m from 19.9 gets no further in than 19.8, while the
    // mesh already stops at about 19.6.
    EXPECT_FALSE(mesh.SamplePosition(Vector3(19.9f, 0.f, 0.f), 0.1f, hit)) << "the agent's radius is kept off edges";

    engine::NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath(Vector3(-15.f, 0.f, -15.f), Vector3(15.f, 0.f, 15.f), path));
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_LT(HorizontalDistance(path.corners.back(), Vector3(15.f, 0.f, 15.f)), 0.1f);

    // The goal at x = 60 lies 40 m beyond the floor's edge, too far to be matched to the mesh.
    EXPECT_FALSE(mesh.CalculatePath(Vector3(-15.f, 0.f, -15.f), Vector3(60.f, 0.f, 0.f), path));
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::Invalid) << "a goal off the mesh";

    EXPECT_TRUE(mesh.Raycast(Vector3(0.f, 0.f, 0.f), Vector3(30.f, 0.f, 0.f), hit)) << "the floor's edge";
    EXPECT_NEAR(hit.position.x, 19.6f, 0.35f);
    EXPECT_FALSE(mesh.Raycast(Vector3(0.f, 0.f, 0.f), Vector3(10.f, 0.f, 5.f), hit));
}

TEST(NavMesh, AGoalOnAnUnconnectedPlatformGivesAPartialPath)
{
    NavigationTestWorld world;
    world.Box("Platform", Vector3(12.f, 2.5f, 12.f), Vector3(6.f, 1.f, 6.f)); // its top 3 m up: no step onto it
    engine::NavMeshSurface* surface = world.Surface();
    ASSERT_TRUE(surface && surface->IsBaked());
    engine::NavMeshPath path;
    // A partial path still counts as success for the return value, so a caller has to read the
    // status to learn that the goal was not reached.
    ASSERT_TRUE(surface->Mesh()->CalculatePath(Vector3(-15.f, 0.f, -15.f), Vector3(12.f, 3.f, 12.f), path));
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::Partial);
    EXPECT_LT(path.corners.back().y, 1.f) << "it ends on the floor, beside the platform";
}

TEST(NavMesh, NothingIsWalkableUnderTheSea)
{
    NavigationTestWorld world;
    // The hill reaches from the floor to y = 2 and covers x and z from -5 to 5. With the sea at 1
    // its top stays dry, while the surrounding floor at 0 is under water and must drop out of the
    // mesh.
    world.Box("Hill", Vector3(0.f, 1.f, 0.f), Vector3(10.f, 2.f, 10.f));
    engine::NavMeshSurface* surface = world.Surface(R"(, "m_SeaLevel": 1)");
    ASSERT_TRUE(surface && surface->IsBaked());
    engine::NavMeshHit hit;
    EXPECT_TRUE(surface->Mesh()->SamplePosition(Vector3(0.f, 2.f, 0.f), 1.f, hit));
    EXPECT_FALSE(surface->Mesh()->SamplePosition(Vector3(-15.f, 0.f, -15.f), 1.5f, hit));
    EXPECT_EQ(surface->Mesh()->TileCount(), 1) << "the hill's bounds hold one tile";
}

TEST(NavMesh, AWallRebuiltIntoItsTilesTurnsThePathAside)
{
    NavigationTestWorld world;
    engine::NavMeshSurface* surface = world.Surface();
    ASSERT_TRUE(surface && surface->IsBaked());
    const Vector3 from(-10.f, 0.f, 0.f), to(10.f, 0.f, 0.f);
    engine::NavMeshPath path;
    ASSERT_TRUE(surface->Mesh()->CalculatePath(from, to, path));
    EXPECT_EQ(path.corners.size(), 2u) << "straight across";

    // Centred at z = -4 and 32 m long, the wall runs from z = -20, the floor's edge, to z = 12.
    // That closes one side and leaves the gap from 12 to 20 as the only way across. A new collider
    // does not change the mesh by itself, so the tiles under its bounds are rebuilt explicitly.
    engine::BoxCollider* wall = world.Box("Wall", Vector3(0.f, 1.5f, -4.f), Vector3(1.f, 3.f, 32.f), "Building");
    surface->RebuildTiles(wall->GetBounds());
    // The rebuild does not finish within the call. The loop sleeps and steps for up to 500 rounds
    // of 10 ms, about five seconds, so a rebuild that never ends fails the assertion below instead
    // of hanging the test.
    for (int i = 0; i < 500 && surface->RebuildPending(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        world.Step();
    }
    ASSERT_FALSE(surface->RebuildPending());
    ASSERT_TRUE(surface->Mesh()->CalculatePath(from, to, path));
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::Complete);
    ASSERT_GT(path.corners.size(), 2u);
    bool roundTheEnd = false;
    // The straight path stays at z = 0, so a corner beyond 11 can only come from walking round the
    // end at 12.
    for (const Vector3& c : path.corners)
        roundTheEnd = roundTheEnd || c.z > 11.f;
    EXPECT_TRUE(roundTheEnd) << "round the wall's open end at z = 12";
}

TEST(NavMesh, TheBuildingLayerIsLeftOutOfTheBakeAndItsKey)
{
    NavigationTestWorld world;
    world.Box("Piece", Vector3(0.f, 1.5f, 0.f), Vector3(4.f, 3.f, 4.f), "Building");
    engine::NavMeshSurface* surface = world.Surface();
    ASSERT_TRUE(surface && surface->IsBaked());
    engine::NavMeshHit hit;
    EXPECT_TRUE(surface->Mesh()->SamplePosition(Vector3(0.f, 0.f, 0.f), 0.5f, hit)) << "the floor under the piece";
    // Read before the second world is built. That world has the same floor but no piece, so equal
    // keys show that the "Building" layer plays no part in the key, and placing pieces does not
    // make a cached mesh stale.
    const std::uint64_t key = surface->CacheKey();
    NavigationTestWorld bare;
    EXPECT_EQ(bare.Surface()->CacheKey(), key);
}

// A mesh baked once is loaded from the cache by the next run; a file that cannot be trusted is baked again.
TEST(NavMeshCache, LoadsWhatWasBakedAndBakesAgainOverABadFile)
{
    // Each case damages the cache file in its own way between two bakes of the same scene, and
    // states whether the second surface may still load it. The spoilers capture nothing, so they
    // convert to plain function pointers.
    struct Case
    {
        const char* name;
        void (*spoil)(const std::string& path);
        bool loaded;
    };
    const Case cases[] = {
        {"untouched", [](const std::string&) {}, true},
        {"missing", [](const std::string& path) { std::filesystem::remove(path); }, false},
        {"truncated",
         [](const std::string& path) { std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2); },
         false},
        {"foreign", [](const std::string& path) { std::ofstream(path, std::ios::trunc) << "not a mesh"; }, false},
        {"one byte changed",
         [](const std::string& path) {
             // Opening for both reading and writing keeps the contents, so only the byte at offset
             // 200 is replaced. Opening for writing alone would empty the file and merely repeat
             // the truncated case.
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(200);
             f.put('\x7f');
         },
         false},
    };
    for (const Case& c : cases)
    {
        NavigationTestWorld world;
        engine::NavMeshSurface* first = world.Surface();
        ASSERT_TRUE(first && first->IsBaked()) << c.name;
        EXPECT_FALSE(first->LoadedFromCache()) << c.name;
        const std::string path = first->CachePath();
        ASSERT_TRUE(std::filesystem::exists(path)) << c.name;
        const int tiles = first->Mesh()->TileCount();
        // The first surface must be gone before the second is built, so that the second has to get
        // its mesh from the file or from a new bake. The path and the tile count were copied out
        // beforehand because both belong to the destroyed surface.
        world.GetEngine().DestroyImmediate(&first->GetGameObject());
        c.spoil(path);
        engine::NavMeshSurface* second = world.Surface();
        ASSERT_TRUE(second && second->IsBaked()) << c.name;
        EXPECT_EQ(second->LoadedFromCache(), c.loaded) << c.name;
        // Loaded or baked again, the same floor must give the same number of tiles.
        EXPECT_EQ(second->Mesh()->TileCount(), tiles) << c.name;
        // A damaged file must be reported in the log. The missing file is left out of this check.
        if (!c.loaded && std::string(c.name) != "missing")
        {
            EXPECT_TRUE(LoggedPart(world, "baking again")) << c.name;
        }
    }
}

TEST(NavMeshCache, ATileWithAnIndexOutsideItIsRefused)
{
    NavigationTestWorld world;
    engine::NavMeshSurface* surface = world.Surface();
    ASSERT_TRUE(surface && surface->IsBaked());
    // A local copy of the tiles, so the bytes can be spoiled below without touching the mesh in
    // use.
    std::vector<engine::NavTileData> tiles = surface->Mesh()->Tiles();
    ASSERT_FALSE(tiles.empty());
    engine::NavTileData& tile = tiles.front();
    // The same bytes pass only with their own coordinates and full length. Claiming the
    // neighbouring column, or cutting off the last 4 bytes, must be refused.
    EXPECT_TRUE(engine::NavMeshCache::ValidTile(tile.bytes.data(), tile.bytes.size(), tile.x, tile.y));
    EXPECT_FALSE(engine::NavMeshCache::ValidTile(tile.bytes.data(), tile.bytes.size(), tile.x + 1, tile.y));
    EXPECT_FALSE(engine::NavMeshCache::ValidTile(tile.bytes.data(), tile.bytes.size() - 4, tile.x, tile.y));
    // The first polygon's first vertex index, far outside the tile.
    const std::size_t polys =
        ((sizeof(dtMeshHeader) + 3) & ~std::size_t(3)) +
        ((sizeof(float) * 3 * std::size_t(reinterpret_cast<const dtMeshHeader*>(tile.bytes.data())->vertCount) + 3) &
         ~std::size_t(3));
    // Detour stores the header, then the vertices, then the polygons, each part padded to 4 bytes;
    // 10 vertices, for example, take 120 bytes. A polygon starts with a 4-byte link, so its first
    // vertex index is at offset 4. On a little-endian machine these two bytes make it 0x7fff, or
    // 32767.
    tile.bytes[polys + 4] = 0xff;
    tile.bytes[polys + 5] = 0x7f;
    EXPECT_FALSE(engine::NavMeshCache::ValidTile(tile.bytes.data(), tile.bytes.size(), tile.x, tile.y));
}

TEST(NavMeshAgent, WalksToItsDestinationAndStopsShortByItsStoppingDistance)
{
    NavigationTestWorld world;
    ASSERT_TRUE(world.Surface()->IsBaked());
    engine::NavMeshAgent* agent =
        world.Agent("Wolf", Vector3(-12.f, 0.f, -12.f), R"(, "m_Speed": 5, "m_StoppingDistance": 1.5)");
    // The agent is placed on the mesh during a step, so a destination can be set only after this
    // one.
    world.Step();
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(Vector3(12.f, 0.f, 10.f)));
    world.Step();
    // In a straight line the goal is about 32.6 m away, 24 m in x and 22 m in z, so 20 leaves
    // plenty of room for the first step.
    EXPECT_GT(agent->RemainingDistance(), 20.f);
    world.Advance(1.f);
    EXPECT_GT(glm::length(agent->Velocity()), 3.f);
    EXPECT_GT(agent->GetTransform().Forward().x, 0.3f) << "it turns itself towards where it goes";
    // Stopping 1.5 m short leaves about 31 m to walk, a little over 6 seconds at speed 5. Eleven
    // seconds in all are enough to arrive and come to rest, and the remaining distance must then
    // lie between 1 and 2 m.
    world.Advance(10.f);
    const float left = HorizontalDistance(agent->GetTransform().Position(), Vector3(12.f, 0.f, 10.f));
    EXPECT_LT(left, 2.f);
    EXPECT_GT(left, 1.f);
    EXPECT_LT(glm::length(agent->Velocity()), 0.5f);
}

TEST(NavMeshAgent, OffTheMeshItSaysSoOnceAndStandsStill)
{
    NavigationTestWorld world;
    ASSERT_TRUE(world.Surface()->IsBaked());
    engine::NavMeshAgent* agent = world.Agent("Boar_AI", Vector3(60.f, 0.f, 0.f));
    world.Step();
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination(Vector3(0.f, 0.f, 0.f)));
    world.Advance(1.f);
    EXPECT_EQ(agent->GetTransform().Position(), Vector3(60.f, 0.f, 0.f));
    // Switching the agent off and on makes it look for the mesh again from the same bad place. The
    // count of one below shows that the message is not repeated.
    agent->SetEnabled(false);
    agent->SetEnabled(true);
    EXPECT_EQ(world.Log().Count("'Boar_AI' is not on the navigation mesh"), 1);
    // Warp puts the agent on the mesh directly, so it recovers without being built again.
    EXPECT_TRUE(agent->Warp(Vector3(0.f, 0.f, 0.f)));
    EXPECT_TRUE(agent->IsOnNavMesh());
}

TEST(NavMeshAgent, SwitchedOffItLeavesTheCrowdAndOnAgainItGoesOn)
{
    NavigationTestWorld world;
    engine::NavMeshSurface* surface = world.Surface();
    engine::NavMeshAgent* agent = world.Agent("Stag", Vector3(-12.f, 0.f, 0.f));
    world.Step();
    ASSERT_TRUE(agent->SetDestination(Vector3(12.f, 0.f, 0.f)));
    world.Advance(1.f);
    agent->GetGameObject().SetActive(false);
    // Deactivating the object takes the agent off the surface's list at once, with no step in
    // between; activating it puts it back just as directly.
    EXPECT_TRUE(surface->Agents().empty());
    const Vector3 stood = agent->GetTransform().Position();
    world.Advance(1.f);
    EXPECT_EQ(agent->GetTransform().Position(), stood);
    agent->GetGameObject().SetActive(true);
    EXPECT_EQ(surface->Agents().size(), 1u);
    // No new destination is set after the agent returns, so it can arrive only if the old one
    // survived the pause.
    world.Advance(8.f);
    EXPECT_LT(HorizontalDistance(agent->GetTransform().Position(), Vector3(12.f, 0.f, 0.f)), 0.5f)
        << "it kept its destination";
}

TEST(NavMeshAgent, AnAgentSwitchedOnBeforeTheBakeJoinsAfterIt)
{
    NavigationTestWorld world;
    engine::NavMeshAgent* agent = world.Agent("Early", Vector3(0.f, 0.f, 0.f));
    // Builds the surface directly instead of through Surface(), which would step the world. The
    // test needs to look at the agent before that step, while it still has no mesh to stand on.
    world.Build(R"({"name": "Navigation", "components": [{"type": "NavMeshSurface"}]})");
    EXPECT_FALSE(agent->IsOnNavMesh());
    world.Step();
    EXPECT_TRUE(agent->IsOnNavMesh());
    // Waiting for a bake is not an error, so an early agent must join without the message that a
    // misplaced one logs.
    EXPECT_FALSE(LoggedPart(world, "is not on the navigation mesh"));
}

} // namespace
} // namespace vh::test
