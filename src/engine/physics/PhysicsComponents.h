#pragma once

namespace vh::engine
{
// BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, TerrainCollider, Rigidbody and
// CharacterController, by their own names.
void RegisterPhysicsComponents();
} // namespace vh::engine
