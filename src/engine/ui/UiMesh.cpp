/*
 * Packs a float colour into one byte per channel.
 */
#include "engine/ui/UiMesh.h"

namespace vh::engine
{

UiColor32 UiColor32::From(const Color& c)
{
    // Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    const auto byte = [](float v) {
        return static_cast<std::uint8_t>((v <= 0.f ? 0.f : v >= 1.f ? 1.f : v) * 255.f + 0.5f);
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

} // namespace vh::engine
