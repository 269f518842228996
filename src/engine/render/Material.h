#pragma once

#include <string_view>

namespace vh::engine
{

// How a surface is shaded. Lit: sun, sky light, point lights and fog. Water: lit, with a gentle swell and
// a brighter rim at grazing angles. Unlit: its colour as it is (flames, markers), still fogged.
enum class MaterialKind
{
    Lit = 0,
    Water = 1,
    Unlit = 2,
};

bool ParseMaterialKind(std::string_view name, MaterialKind& out);

} // namespace vh::engine
