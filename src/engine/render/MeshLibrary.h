#pragma once

#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{

// The shared meshes by the names content uses: "Box", "Cylinder", "Cone", "Sphere", "Capsule", "Plane",
// "Quad", "Water", "Tree0".."Tree2", "Pine0".."Pine1", "Rock0".."Rock2", "Bush0".."Bush1", "GrassTuft".
// A mesh "X" may have a cheaper "XFar" for distant drawing (FarVersion). Built meshes are made on first use;
// code may register its own under new names.
class MeshLibrary
{
public:
    // nullptr for an unknown name.
    static std::shared_ptr<const Mesh> Get(std::string_view name);
    static bool Exists(std::string_view name);
    // "XFar" of "X", or nullptr when there is none.
    static std::shared_ptr<const Mesh> FarVersion(std::string_view name);
    static void Register(const std::string& name, std::shared_ptr<const Mesh> mesh);
    static std::vector<std::string> BuiltInNames();
};

} // namespace vh::engine
