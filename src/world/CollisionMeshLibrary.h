#pragma once

#include "engine/physics/CollisionMesh.h"

#include <memory>
#include <string_view>

namespace vh
{

// The collision twin of each drawn mesh of the engine's MeshLibrary, made on first use and shared, so that a
// rock or trunk collides with the very shape it is drawn with.
class CollisionMeshLibrary
{
public:
    // nullptr for a name MeshLibrary does not know.
    static std::shared_ptr<const engine::CollisionMesh> Get(std::string_view meshName);
};

} // namespace vh
