/*
 * Converts between values and console text. Output goes through NumberText with a fixed number of
 * decimals, and input through std::from_chars, which ignores the locale. The parsers take the
 * whole text or nothing and leave `out` unchanged on failure. CleanLine walks a line one UTF-8
 * sequence at a time, using SequenceLength to tell valid bytes from broken ones.
 */
#include "console/ConsoleFormat.h"

#include "engine/core/NumberText.h"

#include <charconv>
#include <cmath>

namespace vh
{
namespace
{

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not a valid one.
std::size_t SequenceLength(std::string_view s, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (b < 0x80)
        return 1;
    // The top bits of the first byte give the length, and its remaining bits start the code point.
    if ((b & 0xE0) == 0xC0)
        n = 2, cp = b & 0x1F;
    else if ((b & 0xF0) == 0xE0)
        n = 3, cp = b & 0x0F;
    else if ((b & 0xF8) == 0xF0)
        n = 4, cp = b & 0x07;
    else
        return 0;
    // A sequence cut off by the end of the text must be refused before its missing bytes are read.
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k)
    {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: C3 A9 starts with 3, and 3 * 64 + 0x29 gives 0xE9.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr std::uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMinimum is indexed by length: C0 80 decodes to 0 in two bytes, below 0x80, so it is
    // refused.
    if (cp < kMinimum[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return 0;
    return n;
}

} // namespace

std::string ConsoleFormat::Number(double value, int decimals) { return engine::NumberText::Fixed(value, decimals); }

std::string ConsoleFormat::Vector(const engine::Vector3& v, int decimals)
{
    return Number(v.x, decimals) + " " + Number(v.y, decimals) + " " + Number(v.z, decimals);
}

std::string ConsoleFormat::Angles(const engine::Vector3& degrees, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    auto wrap = [&](float a) {
        // Rounds before wrapping: with three decimals 359.9999 becomes 360, which fmod turns into
        // 0.
        double r = std::round(static_cast<double>(a) * scale) / scale;
        r = std::fmod(r, 360.0);
        // fmod keeps the sign of its input, so -450 gives -90 here and then 270.
        if (r < 0)
            r += 360.0;
        // Compares at the printed precision, in case floating-point error leaves r just under 360.
        if (std::round(r * scale) >= std::round(360.0 * scale))
            r = 0.0;
        return Number(r, decimals);
    };
    return wrap(degrees.x) + " " + wrap(degrees.y) + " " + wrap(degrees.z);
}

bool ConsoleFormat::ParseFloat(std::string_view text, float& out)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    float value = 0.f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Each test catches something else: "1e50" overflows a float and sets ec, "1.5x" stops before
    // the end, and "inf" parses but is not finite.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool ConsoleFormat::ParseInt(std::string_view text, int& out)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12.5" stops at the dot and is refused rather than cut to 12; a value too large for int sets
    // ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return false;
    out = value;
    return true;
}

std::string ConsoleFormat::CleanLine(std::string_view line)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size();)
    {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F)
        {
            switch (c)
            {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += "\\x";
                // One hex digit per half byte: 0x1B is written as "\x1b".
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            }
            ++i;
            continue;
        }
        const std::size_t n = SequenceLength(line, i);
        // Only one byte is replaced before the scan resumes, so valid text after a broken byte is
        // kept. A line ending in the cut-off pair E2 82 gets two U+FFFD.
        if (n == 0)
        {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        out.append(line.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace vh
