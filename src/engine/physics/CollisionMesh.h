#pragma once

#include "engine/math/Math.h"

#include <cstdint>
#include <vector>

namespace vh::engine
{

// Triangles for a MeshCollider, in the object's local frame. Shared (by shared_ptr) between the renderer's
// mesh and the collider; the collider reads it in place, so replace it rather than edit it while in use.
struct CollisionMesh
{
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices; // three per triangle
};

} // namespace vh::engine
