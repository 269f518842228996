/*
 * Builds a collision mesh from a drawn mesh's positions and indices, once per name, and keeps it
 * in a static map for the rest of the run.
 */
#include "world/CollisionMeshLibrary.h"

#include "engine/render/MeshLibrary.h"

#include <map>
#include <string>

namespace vh
{

std::shared_ptr<const engine::CollisionMesh> CollisionMeshLibrary::Get(std::string_view meshName)
{
    static std::map<std::string, std::shared_ptr<const engine::CollisionMesh>, std::less<>> made;
    if (auto it = made.find(meshName); it != made.end())
        return it->second;
    const std::shared_ptr<const engine::Mesh> mesh = engine::MeshLibrary::Get(meshName);
    // A failed lookup is not stored, so the same name is tried again next time.
    if (!mesh)
        return nullptr;
    auto collision = std::make_shared<engine::CollisionMesh>();
    collision->vertices.reserve(mesh->vertices.size());
    for (const engine::Vertex& v : mesh->vertices)
        collision->vertices.push_back(v.position);
    // The indices can be taken over unchanged because the vertices were copied in the same order.
    collision->indices = mesh->indices;
    made.emplace(std::string(meshName), collision);
    return collision;
}

} // namespace vh
