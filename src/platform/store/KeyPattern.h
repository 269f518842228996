#pragma once

#include <string_view>

namespace vh::platform
{

// Shell-style match of a whole key: '*' stands for any run of characters (none included), '?' for exactly one
// character (a UTF-8 character, so "?" matches "ı"); every other character stands for itself, case-sensitively.
bool MatchesKeyPattern(std::string_view pattern, std::string_view key);

} // namespace vh::platform
