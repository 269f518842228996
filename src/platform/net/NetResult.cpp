/*
 * Turns failure kinds and raw answer bytes into text that can be printed on one line.
 */
#include "platform/net/NetResult.h"

namespace vh::platform
{

// The views point at literals, so they stay valid. "Unknown" is reached only by a value outside
// the enum; a new kind needs its own case.
std::string_view NetFailureName(NetFailure failure)
{
    switch (failure)
    {
    case NetFailure::None:
        return "None";
    case NetFailure::Unreachable:
        return "Unreachable";
    case NetFailure::TimedOut:
        return "TimedOut";
    case NetFailure::BadAnswer:
        return "BadAnswer";
    case NetFailure::Certificate:
        return "Certificate";
    case NetFailure::Refused:
        return "Refused";
    case NetFailure::NotConfigured:
        return "NotConfigured";
    }
    return "Unknown";
}

// The limit counts input bytes, so the result can be four times as long.
std::string EscapedExcerpt(std::string_view text, std::size_t limit)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    const std::size_t n = text.size() < limit ? text.size() : limit;
    out.reserve(n + 8);
    for (std::size_t i = 0; i < n; ++i)
    {
        // Unsigned, or bytes from 0x80 up could be negative and index outside kHex. 0x1B gives
        // digits 1 and 11, written \x1B.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\\')
            out += "\\\\";
        else if (c >= 0x20 && c < 0x7F)
            out += static_cast<char>(c);
        else
        {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

} // namespace vh::platform
