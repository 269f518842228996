/*
 * Turns a material's name into its MaterialKind by exact, case-sensitive match; an unknown name
 * returns false and leaves out untouched.
 */
#include "engine/render/Material.h"

namespace vh::engine
{

bool ParseMaterialKind(std::string_view name, MaterialKind& out)
{
    if (name == "Lit")
        out = MaterialKind::Lit;
    else if (name == "Water")
        out = MaterialKind::Water;
    else if (name == "Unlit")
        out = MaterialKind::Unlit;
    else if (name == "Blended")
        out = MaterialKind::Blended;
    else
        return false;
    return true;
}

} // namespace vh::engine
