/*
 * Compares the terrain's collision surface with the height data it was built from, and checks that
 * edits reach it and that unusable data is kept out. Rays and thin sphere sweeps are dropped from
 * above, and the points they hit are held against the heights and normals the data computes for
 * itself. The data works in local units from the terrain's corner, while the collider works in
 * world space, so the object's position is added when the two are compared.
 */
#include "PhysicsTestWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace vh::engine;
using vh::test::PhysicsTestWorld;

namespace
{

// 5 x 5 samples over 8 x 8 units, up to 4 high, with a sharp peak so both triangles of a cell differ.
std::shared_ptr<TerrainData> Peaks()
{
    auto d = std::make_shared<TerrainData>();
    d->resolution = 5;
    d->size = {8.f, 4.f, 8.f};
    // Each line is one row along x, and the rows follow z. With 2 units between samples, the peak
    // at index 12 (row 2, column 2) lies at local (4, 4).
    d->heights = {0.0f, 0.1f, 0.2f, 0.1f, 0.0f, //
                  0.1f, 0.9f, 0.3f, 0.2f, 0.1f, //
                  0.2f, 0.3f, 1.0f, 0.4f, 0.2f, //
                  0.0f, 0.2f, 0.4f, 0.6f, 0.3f, //
                  0.5f, 0.1f, 0.2f, 0.3f, 0.0f};
    return d;
}

TEST(PhysicsTerrain, TheCollisionSurfaceIsWhereTheDataSaysAtEveryPoint)
{
    PhysicsTestWorld world;
    // An origin away from zero on all axes exposes any mix-up of local and world coordinates.
    const Vector3 origin(-10.f, 3.f, 20.f);
    auto* terrain = world.At("Terrain", origin)->AddComponent<TerrainCollider>();
    auto data = Peaks();
    terrain->SetTerrainData(data);

    // Holds corners, exact samples, points just inside the far edge, and mirrored pairs such as
    // (1.3, 0.4) and (0.4, 1.3), which lie on either side of the line x = z within one cell.
    const Vector2 points[] = {{0, 0},       {2, 2},       {4, 4},    {7.99f, 7.99f}, {1.3f, 0.4f}, {0.4f, 1.3f},
                              {3.3f, 2.9f}, {2.9f, 3.3f}, {5.2f, 7}, {7.9f, 0.1f},   {6.5f, 4.2f}, {0.2f, 7.7f}};
    for (const Vector2& p : points)
    {
        RaycastHit hit;
        const Vector3 above = origin + Vector3(p.x, 50.f, p.y);
        ASSERT_TRUE(Physics::Raycast(above, {0, -1, 0}, hit, 100.f)) << p.x << ", " << p.y;
        EXPECT_EQ(hit.collider, terrain);
        EXPECT_NEAR(hit.point.y, origin.y + data->SampleHeight(p.x, p.y), 2e-3f) << p.x << ", " << p.y;
        // The collider takes a world position and returns a world height. The y of the point
        // passed in plays no part: here it is 50 above the origin.
        EXPECT_NEAR(terrain->SampleHeight(above), hit.point.y, 2e-3f);
        const Vector3 n = data->SampleNormal(p.x, p.y);
        // A dot product of 0.999 allows the normals to differ by about 2.5 degrees.
        EXPECT_GT(glm::dot(n, hit.normal), 0.999f) << p.x << ", " << p.y;
        // Rays walk the grid themselves; contacts and sweeps go through Bullet's height field: the same
        // triangles (within the few millimetres of margin sweeps keep, more on steep slopes).
        RaycastHit swept;
        ASSERT_TRUE(Physics::SphereCast(above, 0.01f, {0, -1, 0}, swept, 100.f)) << p.x << ", " << p.y;
        EXPECT_NEAR(swept.point.y, hit.point.y, 0.04f) << p.x << ", " << p.y;
    }
    // Height takes sample indices and SampleHeight takes local units, so (2, 2) and (4, 4) name
    // the same peak: 1.0 * 4 = 4.
    EXPECT_NEAR(data->Height(2, 2), 4.f, 1e-6f);
    EXPECT_NEAR(data->SampleHeight(4.f, 4.f), 4.f, 1e-6f);
}

TEST(PhysicsTerrain, EditedHeightsAreUsedAfterARefresh)
{
    PhysicsTestWorld world;
    auto* terrain = world.At("Terrain", {0, 0, 0})->AddComponent<TerrainCollider>();
    auto data = Peaks();
    terrain->SetTerrainData(data);
    // Edits the shared data in place. The peak drops from 4 to 0.25 * 4 = 1, and the revision is
    // raised before the refresh.
    data->heights[12] = 0.25f;
    ++data->revision;
    terrain->Refresh();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({4, 10, 4}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1.f, 1e-3f);
}

TEST(PhysicsTerrain, BadDataIsRefusedWithAReason)
{
    struct Case
    {
        const char* what;
        int resolution;
        Vector3 size;
        std::size_t count;
        std::string problem;
    };
    // Each row breaks a single rule and keeps the others, such as 1 height for resolution 1, so
    // the expected reason is the only one that fits.
    const Case cases[] = {
        {"too few samples", 1, {1, 1, 1}, 1, "the resolution must be at least 2"},
        {"wrong count", 3, {1, 1, 1}, 8, "the number of heights must be resolution * resolution"},
        {"flat size", 3, {0, 1, 1}, 9, "the size must be positive"},
    };
    for (const Case& c : cases)
    {
        TerrainData d;
        d.resolution = c.resolution;
        d.size = c.size;
        d.heights.assign(c.count, 0.5f);
        std::string problem;
        EXPECT_FALSE(d.IsValid(&problem)) << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
    }

    PhysicsTestWorld world;
    auto bad = std::make_shared<TerrainData>();
    bad->resolution = 3;
    bad->size = {4, 1, 4};
    // Size and count are valid here. Only the middle sample is not a number, so the refusal must
    // come from looking at the heights themselves.
    bad->heights = {0, 0, 0, 0, std::nanf(""), 0, 0, 0, 0};
    auto* terrain = world.At("Ground", {0, 0, 0})->AddComponent<TerrainCollider>();
    terrain->SetTerrainData(bad);
    EXPECT_TRUE(world.Log().Contains(
        LogLevel::Error, "TerrainCollider '/Ground': every height must be a finite number; the terrain is not used"));
    EXPECT_EQ(terrain->GetTerrainData(), nullptr);
    // The ray would meet the terrain if it were in use, since (1, 1) lies inside its 4 x 4 area.
    EXPECT_FALSE(Physics::Raycast({1, 10, 1}, {0, -1, 0}));
}

} // namespace
