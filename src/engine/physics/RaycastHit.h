#pragma once

#include "engine/math/Math.h"

namespace vh::engine
{

class Collider;
class Rigidbody;

// One hit of a ray or sphere cast. The pointers are valid until the end of the frame (destruction happens
// there); hold a Ref<Collider> to keep the collider across frames.
struct RaycastHit
{
    Vector3 point{0.f};   // on the surface that was hit
    Vector3 normal{0.f};  // of that surface, facing the cast, length 1
    float distance = 0.f; // from the origin along the direction
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the body the collider belongs to, if any
    int triangleIndex = -1;         // of a mesh collider; of a terrain's grid for rays (see TerrainData::Raycast)
};

} // namespace vh::engine
