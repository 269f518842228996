/*
 * Picks the ground rule for a height and slope, and converts surfaces to and from their names.
 */
#include "platform/minimap/MinimapPalette.h"

#include <array>

namespace vh::platform
{

namespace
{
// In the order of MinimapSurface, whose values index this array.
constexpr std::array<std::string_view, 6> kNames = {"sea", "beach", "grass", "forest", "rock", "snow"};
}

// Earlier rules win where ranges overlap. The pointer leads into `rules` and is good only until
// that list changes.
const MinimapSurfaceRule* MinimapPalette::Match(float height, float slope) const
{
    for (const MinimapSurfaceRule& r : rules)
        if (r.Matches(height, slope))
            return &r;
    return nullptr;
}

std::string_view MinimapPalette::Name(MinimapSurface surface) { return kNames[static_cast<std::size_t>(surface)]; }

bool MinimapPalette::Parse(std::string_view name, MinimapSurface& out)
{
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
        {
            out = static_cast<MinimapSurface>(i);
            return true;
        }
    return false;
}

} // namespace vh::platform
