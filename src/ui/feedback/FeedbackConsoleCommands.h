#pragma once

#include <string>
#include <string_view>

namespace vh
{

class Console;

// type, rate, feedback, links, print rate, print mail, print links.
void RegisterFeedbackCommands(Console& console);

// The console's escapes in typed text: \n, \t, \\ and \xHH (any byte; what the field keeps is its own rule).
std::string UnescapeTypedText(std::string_view text);

} // namespace vh
