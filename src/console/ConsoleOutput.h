#pragma once

#include <functional>
#include <string_view>

namespace vh
{

// Where a command's lines go: one call per line, without the line break.
using ConsoleOutput = std::function<void(std::string_view line)>;

} // namespace vh
