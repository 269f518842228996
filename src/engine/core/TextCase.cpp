#include "engine/core/TextCase.h"

#include <optional>
#include <vector>

namespace vh::engine
{
namespace
{
constexpr char32_t kDottedCapitalI = 0x0130;
constexpr char32_t kDotlessSmallI = 0x0131;

std::optional<std::vector<char32_t>> Decode(std::string_view text)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        if (b0 < 0x80)
            c = b0;
        else if ((b0 & 0xE0) == 0xC0)
            c = b0 & 0x1F, extra = 1;
        else if ((b0 & 0xF0) == 0xE0)
            c = b0 & 0x0F, extra = 2;
        else if ((b0 & 0xF8) == 0xF0)
            c = b0 & 0x07, extra = 3;
        else
            return std::nullopt;
        if (i + static_cast<std::size_t>(extra) >= text.size() && extra > 0)
            return std::nullopt;
        for (int k = 1; k <= extra; ++k)
        {
            const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are not UTF-8.
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (c < kSmallest[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            return std::nullopt;
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

void Encode(char32_t c, std::string& out)
{
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Latin Extended-A pairs capital and small letters as neighbours: capitals on even code points in
// U+0100–U+0137 and U+014A–U+0177, on odd ones in U+0139–U+0148 and U+0179–U+017E.
bool InPairedRange(char32_t c, bool& capitalIsEven)
{
    if ((c >= 0x0100 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177))
        return capitalIsEven = true, true;
    if ((c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E))
        return capitalIsEven = false, true;
    return false;
}

char32_t ToUpper(char32_t c, CaseLanguage language)
{
    if (c == 'i')
        return language == CaseLanguage::Turkish ? kDottedCapitalI : U'I';
    if (c == kDotlessSmallI)
        return U'I';
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    if (c == 0xFF)
        return 0x0178;
    bool capitalIsEven = false;
    if (c != kDottedCapitalI && InPairedRange(c, capitalIsEven))
    {
        const bool isCapital = ((c % 2) == 0) == capitalIsEven;
        return isCapital ? c : c - 1;
    }
    return c;
}

char32_t ToLower(char32_t c, CaseLanguage language)
{
    if (c == 'I')
        return language == CaseLanguage::Turkish ? kDotlessSmallI : U'i';
    if (c == kDottedCapitalI)
        return U'i';
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    if (c == 0x0178)
        return 0xFF;
    bool capitalIsEven = false;
    if (c != kDotlessSmallI && InPairedRange(c, capitalIsEven))
    {
        const bool isCapital = ((c % 2) == 0) == capitalIsEven;
        return isCapital ? c + 1 : c;
    }
    return c;
}

template <class F>
std::string Map(std::string_view text, F&& map)
{
    const std::optional<std::vector<char32_t>> decoded = Decode(text);
    if (!decoded)
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 4);
    for (char32_t c : *decoded)
        Encode(map(c), out);
    return out;
}
} // namespace

std::string TextCase::Upper(std::string_view utf8, CaseLanguage language)
{
    return Map(utf8, [language](char32_t c) { return ToUpper(c, language); });
}

std::string TextCase::Lower(std::string_view utf8, CaseLanguage language)
{
    return Map(utf8, [language](char32_t c) { return ToLower(c, language); });
}

} // namespace vh::engine
