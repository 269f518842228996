/*
 * Tells a furnace from a campfire by fixed 32-bit values.
 */
#pragma once

#include <cstdint>

namespace vh
{

enum class SmeltingStationType : std::int32_t
{
    Furnace = 0,
    Campfire = 1,
};

} // namespace vh
