#pragma once

#include "engine/core/NumberText.h"

#include <string>

namespace vh::inventory
{

// A whole number as text, whatever the player's locale.
inline std::string Decimal(int value) { return engine::NumberText::Whole(value); }

} // namespace vh::inventory
