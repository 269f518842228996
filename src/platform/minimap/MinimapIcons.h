#pragma once

#include "engine/math/Math.h"
#include "engine/ui/UiMesh.h"

#include <string>
#include <string_view>

namespace vh::platform
{

// The shapes a marker can wear. They are drawn as a few triangles each, so a map of hundreds of markers stays
// cheap; "arrow" is the player's.
enum class MinimapIcon
{
    Dot,
    Square,
    Diamond,
    Triangle,
    Cross,
    Drop,
    Flame,
    Tent,
    Star,
    Crate,
    Arrow,
};

class MinimapIcons
{
public:
    static bool Parse(std::string_view name, MinimapIcon& out);
    static std::string_view Name(MinimapIcon icon);
    // "dot, square, ...", for messages.
    static std::string Names();

    // The icon centred at `centre` (screen pixels), `radius` pixels from the centre to its farthest point,
    // turned clockwise by `turn` radians, filled with `fill` inside an `outline` border.
    static void Add(engine::UiMesh& mesh, MinimapIcon icon, const engine::Vector2& centre, float radius, float turn,
                    engine::UiColor32 fill, engine::UiColor32 outline);
};

} // namespace vh::platform
