#pragma once

#include <charconv>
#include <string>

namespace vh::inventory
{

// A whole number as text, whatever the player's locale.
inline std::string Decimal(int value)
{
    char buffer[16];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace vh::inventory
