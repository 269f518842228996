#pragma once

#include "engine/math/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{

// A piece of text in one style on one line.
struct TextRun
{
    std::string text; // UTF-8, never holds a line break
    Color color;
    bool bold = false;
    bool italic = false;
    // Font size in canvas units; 0 keeps the text's own size.
    int size = 0;
    int line = 0;

    bool operator==(const TextRun&) const = default;
};

struct StyledText
{
    std::vector<TextRun> runs;
    int lineCount = 1;
};

// Rich text as the game writes it: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (optionally quoted),
// </color>, <b></b>, <i></i>, <size=N></size>, nested in any depth; "\n" breaks the line. A tag that is not
// one of these, a closing tag that does not close the innermost open one, and a colour that does not parse
// are shown as written. Tags left open run to the end. A tag colour's alpha is multiplied by the base alpha,
// so fading a text fades its coloured parts too.
class RichText
{
public:
    static StyledText Parse(std::string_view text, const Color& baseColor, bool richText = true, bool bold = false);
    // The text without its tags, as a player reads it (line breaks kept).
    static std::string Plain(std::string_view text);
};

} // namespace vh::engine
