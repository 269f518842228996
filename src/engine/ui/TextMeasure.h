#pragma once

#include "engine/math/Math.h"
#include "engine/ui/RichText.h"

#include <functional>

namespace vh::engine
{

// The size a text takes when laid out as the painter lays it out: lines broken at spaces to fit `wrapWidth`,
// the widest line and the sum of the line heights.
struct TextExtent
{
    float width = 0.f;
    float height = 0.f;
};

// How wide and tall a text is drawn. The renderer installs its drawing font's measure (headless runs too), so
// best-fit labels and layout checks agree with what is drawn; without one a rough estimate stands in.
class TextMeasure
{
public:
    using Measurer =
        std::function<TextExtent(const StyledText& text, float fontSize, float lineSpacing, float wrapWidth)>;

    // An empty measurer goes back to the estimate.
    static void Install(Measurer measurer);
    static bool Installed();

    // Sizes in any unit, as long as it is the same for all three (a run's own size is in it too).
    static TextExtent Measure(const StyledText& text, float fontSize, float lineSpacing, float wrapWidth);
    // Whether the text, wrapped at the box's width, stays inside the box.
    static bool Fits(const StyledText& text, float fontSize, float lineSpacing, const Vector2& box);
};

} // namespace vh::engine
