#pragma once

#include "engine/math/Math.h"

#include <string>
#include <string_view>

namespace vh
{

// How the console writes and reads values. Output must compare equal from run to run and machine to machine,
// so numbers never go through the C locale and always carry the same number of decimals.
class ConsoleFormat
{
public:
    static constexpr int kDecimals = 3;

    // Fixed decimals; a value that rounds to zero prints without a minus sign.
    static std::string Number(double value, int decimals = kDecimals);
    // "x y z"
    static std::string Vector(const engine::Vector3& v, int decimals = kDecimals);
    // Degrees in [0, 360) after rounding, so 359.9999 prints as 0.000.
    static std::string Angles(const engine::Vector3& degrees, int decimals = kDecimals);
    static std::string Bool(bool value) { return value ? "true" : "false"; }

    // Whole text only: "1.5" yes, "1.5x", "", "nan" and "inf" no.
    static bool ParseFloat(std::string_view text, float& out);
    static bool ParseInt(std::string_view text, int& out);

    // One output line as valid UTF-8 on one line: control characters other than tab are written as escapes
    // ("\n", "\x01") and bytes that are not UTF-8 become U+FFFD.
    static std::string CleanLine(std::string_view line);
};

} // namespace vh
