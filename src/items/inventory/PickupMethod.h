#pragma once

#include <cstdint>

namespace vh
{

// How a world pickup is taken. Content writes the number.
enum class PickupMethod : std::int32_t
{
    WalkOver = 0, // no behaviour of its own
    OnInteract = 1,
};

} // namespace vh
