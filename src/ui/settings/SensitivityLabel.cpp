/*
 * Formats floats with std::to_chars, which ignores the locale; a sensitivity label is rounded to
 * hundredths first.
 */
#include "ui/settings/SensitivityLabel.h"

#include <charconv>
#include <cmath>

namespace vh
{

std::string ShortestFloat(float value)
{
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return "?";
    return std::string(buffer, end);
}

std::string SensitivityLabel(float value)
{
    // For example, 0.125 becomes 12.5, then 12, then "0.12".
    float rounded = std::nearbyint(value * 100.f) / 100.f;
    if (rounded == 0.f)
        rounded = 0.f; // never "-0"
    return ShortestFloat(rounded);
}

} // namespace vh
