#pragma once

#include "engine/render/Mesh.h"

#include <cstdint>

namespace vh::engine
{

// Procedural meshes standing in for models. Primitives are centred on the origin with white vertex colours
// (the object's colour tints them): the box and the sphere are 1 across, the cylinder and the capsule 2 tall
// and 1 across, the cone 1 tall, the plane 10 × 10 facing up. Nature meshes stand on the origin, carry their
// own colours and are faceted; the same variant number always gives the same mesh.
class MeshFactory
{
public:
    static Mesh Box(const Vector3& size = Vector3(1.f));
    static Mesh Cylinder(int segments = 16);
    static Mesh Cone(int segments = 16);
    static Mesh Sphere(int rings = 10, int segments = 16);
    static Mesh Capsule(int rings = 8, int segments = 16);
    // `cells` × `cells` quads over `size` × `size`.
    static Mesh Plane(float size = 10.f, int cells = 10);
    static Mesh Quad();
    // A 20-sided ball, subdivided `subdivisions` times, radius 1.
    static Mesh Icosphere(int subdivisions);

    // `far`: a cheaper look-alike for drawing at a distance.
    static Mesh BroadleafTree(std::uint32_t variant, bool far = false);
    static Mesh PineTree(std::uint32_t variant, bool far = false);
    static Mesh Rock(std::uint32_t variant, bool far = false);
    static Mesh Bush(std::uint32_t variant, bool far = false);
    static Mesh GrassTuft();
};

} // namespace vh::engine
