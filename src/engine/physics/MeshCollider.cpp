/*
 * Turns a triangle mesh into a Bullet shape, either a convex hull or an exact triangle tree.
 * Meshes arrive from config or SetMesh and pass the same check before they are stored, since
 * Bullet later reads their arrays in place. The hull bakes the scale into its points, while the
 * tree stays unscaled and is shared through a cache, with a thin scaled wrapper for each collider.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsState.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace vh::engine
{
namespace
{
// Empty string when the mesh can be used.
std::string MeshProblem(const CollisionMesh& mesh)
{
    // An empty index list passes, as 0 is a multiple of 3; BuildShape then reports that there is
    // nothing to build.
    if (mesh.indices.size() % 3 != 0)
        return "the number of triangle indices must be a multiple of 3";
    for (std::uint32_t i : mesh.indices)
        if (i >= mesh.vertices.size())
            return "a triangle index is past the last vertex";
    for (const Vector3& v : mesh.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return "every vertex must be finite";
    return {};
}

// The unscaled triangle tree of one mesh, read in place from the mesh it keeps alive; shared by every
// collider of that mesh for as long as one of them uses it.
struct SharedTriangles
{
    // Each member points into the one above it. Members are destroyed in reverse order, so the
    // tree goes first and the vertex data last.
    std::shared_ptr<const CollisionMesh> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;

    static std::shared_ptr<const SharedTriangles> Of(const std::shared_ptr<const CollisionMesh>& mesh)
    {
        // Weak entries let a tree die with its last user. A new mesh may reuse a freed address,
        // but the old entry has expired by then, so lock fails and a new tree is built.
        static std::map<const CollisionMesh*, std::weak_ptr<const SharedTriangles>> made;
        if (auto it = made.find(mesh.get()); it != made.end())
            if (std::shared_ptr<const SharedTriangles> alive = it->second.lock())
                return alive;
        auto built = std::make_shared<SharedTriangles>();
        built->mesh = mesh;
        // Nothing is copied: Bullet gets pointers into both vectors, with strides of three indices
        // and one Vector3. Taking front() needs at least one vertex, which the index check
        // guarantees for a mesh with triangles.
        built->triangles = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(mesh->indices.size() / 3),
            reinterpret_cast<int*>(const_cast<std::uint32_t*>(mesh->indices.data())),
            static_cast<int>(3 * sizeof(std::uint32_t)), static_cast<int>(mesh->vertices.size()),
            const_cast<btScalar*>(&mesh->vertices.front().x), static_cast<int>(sizeof(Vector3)));
        built->shape = std::make_unique<btBvhTriangleMeshShape>(built->triangles.get(), true, true);
        // Dead entries are dropped whenever a tree is built, so the map does not keep growing as
        // meshes come and go.
        for (auto it = made.begin(); it != made.end();)
            it = it->second.expired() ? made.erase(it) : std::next(it);
        made[mesh.get()] = built;
        return built;
    }
};
} // namespace

void MeshCollider::Configure(const Config& config)
{
    Collider::Configure(config);
    config.Read("m_Convex", m_Convex);
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    const bool hasVertices = config.Read("m_Vertices", vertices);
    const bool hasTriangles = config.Read("m_Triangles", triangles);
    // With neither list given, the current mesh stays. With only triangles given, the vertex list
    // is empty and the check rejects every index.
    if (!hasVertices && !hasTriangles)
        return;
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = std::move(vertices);
    for (int i : triangles)
    {
        // Checked before the cast, which would turn -1 into 4294967295.
        if (i < 0)
        {
            config.Fail("m_Triangles", "triangle indices can't be negative");
            return;
        }
        mesh->indices.push_back(static_cast<std::uint32_t>(i));
    }
    if (const std::string problem = MeshProblem(*mesh); !problem.empty())
    {
        config.Fail("m_Triangles", problem);
        return;
    }
    // Reached only when all checks pass; a rejected config leaves the previous mesh in place.
    m_Mesh = std::move(mesh);
}

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh)
{
    // Null is accepted and clears the mesh. A rejected mesh is treated the same way, so unlike in
    // Configure the previous one is not kept.
    if (mesh)
        if (const std::string problem = MeshProblem(*mesh); !problem.empty())
        {
            Log::Error("MeshCollider '" + GetGameObject().Path() + "': " + problem + "; the mesh is not used");
            mesh.reset();
        }
    m_Mesh = std::move(mesh);
    Refresh();
}

void MeshCollider::SetConvex(bool convex)
{
    m_Convex = convex;
    Refresh();
}

Bounds MeshCollider::LocalBounds() const
{
    if (!m_Mesh || m_Mesh->vertices.empty())
        return Bounds{};
    Vector3 lo = m_Mesh->vertices.front(), hi = lo;
    for (const Vector3& v : m_Mesh->vertices)
    {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return Bounds::FromMinMax(lo, hi);
}

bool MeshCollider::BuildShape(detail::ShapeBuild& out, const Vector3& scale, bool onBody) const
{
    if (!m_Mesh || m_Mesh->indices.size() < 3)
        return false;
    out.offset.setIdentity();
    const Bounds b = LocalBounds();
    // The absolute value keeps the extents positive under a mirroring (negative) scale.
    const Vector3 extent = glm::abs(b.Size() * scale);
    // Volume of the bounding box, not of the mesh itself. The 0.01 floor keeps flat meshes above
    // zero: a 10 by 0 by 10 plane gives 10 * 0.01 * 10 = 1.
    out.volume = std::max(extent.x, 0.01f) * std::max(extent.y, 0.01f) * std::max(extent.z, 0.01f);
    // A triggering or body-carried collider gets the hull even when m_Convex is false, so hollows
    // in the mesh are filled in.
    if (m_Convex || onBody || m_IsTrigger)
    {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false skips the bounding box update for each point; the single recalcLocalAabb
        // below makes up for it and must follow the loop.
        for (const Vector3& v : m_Mesh->vertices)
            hull->addPoint(detail::ToBt(v * scale), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        // A hull grows by its margin; keep that small so it stays close to the mesh.
        hull->setMargin(0.01f);
        out.shape = std::move(hull);
        return true;
    }
    // One tree of triangles per mesh, whatever the colliders' scales: a scattered rock field shares a few.
    std::shared_ptr<const SharedTriangles> shared = SharedTriangles::Of(m_Mesh);
    out.shape = std::make_unique<btScaledBvhTriangleMeshShape>(shared->shape.get(), detail::ToBt(scale));
    // The scaled wrapper holds only a raw pointer to the tree, so the shared ownership has to
    // travel along with the shape.
    out.data = std::move(shared);
    return true;
}

} // namespace vh::engine
