#include "platform/store/KeyPattern.h"

#include <cstddef>

namespace vh::platform
{
namespace
{

// Bytes of the UTF-8 character at `at`; a byte that starts no valid sequence counts as one character.
std::size_t CharLength(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 1;
    if (at + length > text.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 1;
    return length;
}

} // namespace

bool MatchesKeyPattern(std::string_view pattern, std::string_view key)
{
    constexpr std::size_t kNone = std::string_view::npos;
    std::size_t p = 0;
    std::size_t k = 0;
    std::size_t starPattern = kNone; // just after the last '*' seen
    std::size_t starKey = 0;         // where the key stood when that '*' began to stand for nothing
    while (k < key.size())
    {
        if (p < pattern.size() && pattern[p] == '*')
        {
            starPattern = ++p;
            starKey = k;
            continue;
        }
        if (p < pattern.size() && pattern[p] == '?')
        {
            ++p;
            k += CharLength(key, k);
            continue;
        }
        if (p < pattern.size())
        {
            const std::size_t n = CharLength(pattern, p);
            if (key.substr(k, n) == pattern.substr(p, n))
            {
                p += n;
                k += n;
                continue;
            }
        }
        if (starPattern == kNone)
            return false;
        // Let the last '*' take one more character and try again from there.
        starKey += CharLength(key, starKey);
        k = starKey;
        p = starPattern;
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace vh::platform
