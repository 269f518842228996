#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

#include <memory>

namespace vh::engine
{

// Triangles in the object's frame, scaled with it. A convex mesh collider is the convex hull of the
// vertices; a concave one collides with its triangles (both sides) and can only be static: on a moving
// body, or as a trigger, the hull is used instead. Without a mesh it is in no query and touches nothing.
// Content: "MeshCollider" {m_Convex, m_Vertices: [[x, y, z], ...], m_Triangles: [i, j, k, ...],
// m_IsTrigger}; code usually hands over a shared mesh with SetMesh.
class MeshCollider : public Collider
{
public:
    bool m_Convex = false;

    void Configure(const Config& config) override;

    void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
    const std::shared_ptr<const CollisionMesh>& Mesh() const { return m_Mesh; }
    void SetConvex(bool convex);

protected:
    Bounds LocalBounds() const override;
    bool BuildShape(detail::ShapeBuild& out, const Vector3& scale, bool onBody) const override;

private:
    std::shared_ptr<const CollisionMesh> m_Mesh;
};

} // namespace vh::engine
