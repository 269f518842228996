#pragma once

#include "engine/math/Math.h"

#include <string>
#include <string_view>
#include <vector>

struct ImDrawList;

namespace vh::engine
{

class IconCanvas;

// Draws the game's icons and UI shapes from a name and two colours, with the 2D draw list: there are no
// image files. The UI's own shapes are "circle", "ring", "rounded", "slot_frame", "arrow_up", "arrow_down",
// "arrow_left", "arrow_right", "cross", "check", "hand" and "backpack"; the game registers the rest (its
// items' icons) by name. A clear accent means a darker shade of the main colour.
class IconPainter
{
public:
    using Painter = void (*)(const IconCanvas&);

    // Adds a shape, or replaces the painter of one registered before; the UI's own shapes keep theirs.
    static void Register(std::string name, Painter painter);

    // Into the square centred in (x, y, w, h) (screen pixels, y down); "rounded" and "slot_frame" fill the
    // whole rectangle. False for a name it doesn't know.
    static bool Draw(ImDrawList& list, std::string_view shape, float x, float y, float w, float h, const Color& color,
                     const Color& accent);
    static bool Knows(std::string_view shape);
    // The registered shapes, then the UI's own.
    static std::vector<std::string> Shapes();
};

} // namespace vh::engine
