#include "engine/ui/UiMesh.h"

#include <cmath>

namespace vh::engine
{

UiColor32 UiColor32::From(const Color& c)
{
    const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(Math::Clamp01(v) * 255.f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

} // namespace vh::engine
