#pragma once

#include "engine/ui/TextMeasure.h"
#include "engine/ui/UiDrawList.h"

#include <vector>

struct ImDrawList;

namespace vh::engine
{

class RenderSystem;
struct UiPaintContext;

// Draws the UI layer's draw commands with the 2D draw list: plain and partly filled rectangles, drawn
// sprites (IconPainter) and rich text (runs in their own colours, bold, sizes; lines wrapped at the
// rectangle's width), each cut to its clip rectangle.
class UiPainter
{
public:
    // Draws the canvases of the running engine every frame, over the 3D picture, and makes the drawing font
    // the one TextMeasure measures with.
    static void Install(RenderSystem& render);
    // The text laid out exactly as Paint lays it out, in the drawing font.
    static TextExtent Measure(const StyledText& text, float fontSize, float lineSpacing, float wrapWidth);
    static void Paint(ImDrawList& list, const UiPaintContext& context, const std::vector<UiDrawCommand>& commands);
};

} // namespace vh::engine
