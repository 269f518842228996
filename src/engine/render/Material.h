#pragma once

#include <string_view>

namespace vh::engine
{

// How a surface is shaded. Lit: sun, sky light, point lights and fog. Water: lit, with a gentle swell and
// a brighter rim at grazing angles. Unlit: its colour as it is (flames, markers), still fogged. Blended:
// unlit and see-through by its colour's alpha (sparks, smoke, flashes, ghosts); drawn after everything opaque
// and the sky, without writing depth, and it casts no shadow.
enum class MaterialKind
{
    Lit = 0,
    Water = 1,
    Unlit = 2,
    Blended = 3,
};

bool ParseMaterialKind(std::string_view name, MaterialKind& out);

} // namespace vh::engine
