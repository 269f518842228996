#pragma once

#include "engine/input/KeyCode.h"

#include <string>
#include <string_view>

namespace vh
{

// Key codes by name for the console: "LeftShift", "A", "Alpha1", "F5", ... (ASCII case ignored), or by
// number ("304").
class KeyCodeNames
{
public:
    // False for a name or number that is no key.
    static bool Parse(std::string_view text, engine::KeyCode& key);
    static std::string Name(engine::KeyCode key);
};

} // namespace vh
