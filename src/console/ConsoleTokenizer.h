#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vh
{

// Splits a console line into words at spaces and tabs. A word holding spaces is written in double quotes
// (give "Metal Hatchet" 1); inside quotes \" is a quote and \\ a backslash, and "" is an empty word.
class ConsoleTokenizer
{
public:
    // False, with the reason in `error`, when a quote is left open.
    static bool Split(std::string_view line, std::vector<std::string>& words, std::string& error);
};

} // namespace vh
