/*
 * Measures styled text through one replaceable, program-wide function and tells whether it fits a
 * box. Install sets that function; Measure calls it, or Estimate while it is empty, and Fits
 * compares the outcome with the box. The function is shared without a lock, so installing must not
 * overlap with measuring on another thread.
 */
#include "engine/ui/TextMeasure.h"

#include <algorithm>

namespace vh::engine
{
namespace
{
// A local static is built on first use, so Install also works during the start-up of other static
// objects.
TextMeasure::Measurer& Current()
{
    static TextMeasure::Measurer measurer;
    return measurer;
}

// Half a font size per character and a line per line break or wrap; only for runs without a renderer.
TextExtent Estimate(const StyledText& text, float fontSize, float lineSpacing, float wrapWidth)
{
    // At least one line is kept, so the clamp of run.line below has a valid range.
    std::vector<float> widths(static_cast<std::size_t>(std::max(text.lineCount, 1)), 0.f);
    std::vector<int> wraps(widths.size(), 0);
    for (const TextRun& run : text.runs)
    {
        const float size = run.size > 0 ? static_cast<float>(run.size) : fontSize;
        const auto line = static_cast<std::size_t>(std::clamp(run.line, 0, static_cast<int>(widths.size()) - 1));
        // UTF-8 continuation bytes are skipped, so a letter of several bytes counts once.
        for (unsigned char c : run.text)
            if ((c & 0xC0) != 0x80)
            {
                widths[line] += 0.55f * size;
                // The character that overflows starts the next line: at size 20 each takes 11, so
                // with a wrap width of 50 the fifth reaches 55 and wraps. A space may overhang.
                if (widths[line] > wrapWidth && c != ' ')
                {
                    ++wraps[line];
                    widths[line] = 0.55f * size;
                }
            }
    }
    TextExtent extent;
    int lines = 0;
    for (std::size_t i = 0; i < widths.size(); ++i)
    {
        extent.width = std::max(extent.width, wraps[i] > 0 ? wrapWidth : widths[i]);
        lines += 1 + wraps[i];
    }
    // Each line gets the text's own font size; a run's size only affects the width.
    extent.height = static_cast<float>(lines) * fontSize * lineSpacing;
    return extent;
}
} // namespace

void TextMeasure::Install(Measurer measurer) { Current() = std::move(measurer); }

bool TextMeasure::Installed() { return static_cast<bool>(Current()); }

TextExtent TextMeasure::Measure(const StyledText& text, float fontSize, float lineSpacing, float wrapWidth)
{
    if (Current())
        return Current()(text, fontSize, lineSpacing, wrapWidth);
    return Estimate(text, fontSize, lineSpacing, wrapWidth);
}

bool TextMeasure::Fits(const StyledText& text, float fontSize, float lineSpacing, const Vector2& box)
{
    const TextExtent extent = Measure(text, fontSize, lineSpacing, box.x);
    // Half a unit of slack, as the painter allows when it wraps.
    return extent.width <= box.x + 0.5f && extent.height <= box.y + 0.5f;
}

} // namespace vh::engine
