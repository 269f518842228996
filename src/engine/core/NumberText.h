#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <string>
#include <string_view>

namespace vh::engine
{

// Numbers as text, the same on every machine whatever the player's language: nothing here goes through the C
// locale. Saved keys, log lines and console output are built with it.
class NumberText
{
public:
    template <class T>
    requires(std::integral<T> && !std::same_as<T, bool>) static std::string Whole(T value)
    {
        char buffer[24];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        return ec == std::errc() ? std::string(buffer, end) : std::string();
    }

    // `decimals` digits after the point ("1.500"); a value that rounds to zero has no minus sign. Non-finite
    // values are "nan", "inf" and "-inf"; one too long to write is "?".
    static std::string Fixed(double value, int decimals)
    {
        if (!std::isfinite(value))
            return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
        char buffer[64];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
        if (ec != std::errc())
            return "?";
        std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
        if (!text.empty() && text.front() == '-' && text.find_first_not_of("-0.") == std::string_view::npos)
            text.remove_prefix(1);
        return std::string(text);
    }

    // At most `digits` significant digits, fixed or with an exponent, whichever is shorter ("0.25", "1e+09").
    static std::string General(double value, int digits)
    {
        char buffer[64];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
        return ec == std::errc() ? std::string(buffer, end) : std::string("?");
    }

    // The fewest digits that read back as the same float (or double).
    template <class T>
    requires std::floating_point<T>
    static std::string Shortest(T value)
    {
        char buffer[64];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        return ec == std::errc() ? std::string(buffer, end) : std::string("?");
    }
};

} // namespace vh::engine
