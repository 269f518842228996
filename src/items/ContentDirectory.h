#pragma once

#include <string>
#include <string_view>

namespace vh
{

// The content folder of this run: $VH_CONTENT_DIR when set and not empty, else the source tree's content/.
std::string ContentDirectory();
// ContentDirectory() joined with a path relative to it ("items.json").
std::string ContentPath(std::string_view relative);

} // namespace vh
