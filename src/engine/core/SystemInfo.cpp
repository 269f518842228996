#include "engine/core/SystemInfo.h"

#include <SDL.h>
#include <optional>

namespace vh::engine
{
namespace
{
std::optional<std::string>& Override()
{
    static std::optional<std::string> code;
    return code;
}

// The letters before the first '_', '-', '.' or '@', in ASCII lower case; the C library's tolower would
// follow the process locale.
std::string Fold(std::string_view code)
{
    std::string out;
    for (char c : code)
    {
        if (c == '_' || c == '-' || c == '.' || c == '@')
            break;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

std::string AskDevice()
{
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales)
        return {};
    std::string code = locales[0].language ? Fold(locales[0].language) : std::string();
    SDL_free(locales);
    return code;
}
} // namespace

std::string SystemInfo::LanguageCode()
{
    if (Override())
        return *Override();
    return AskDevice();
}

SystemLanguage SystemInfo::Language() { return LanguageOf(LanguageCode()); }

void SystemInfo::SetLanguageOverride(std::string_view code)
{
    if (code.empty())
        Override().reset();
    else
        Override() = Fold(code);
}

SystemLanguage SystemInfo::LanguageOf(std::string_view code)
{
    const std::string folded = Fold(code);
    if (folded.empty())
        return SystemLanguage::Unknown;
    if (folded == "tr")
        return SystemLanguage::Turkish;
    if (folded == "en")
        return SystemLanguage::English;
    return SystemLanguage::Other;
}

std::string_view SystemInfo::LanguageName(SystemLanguage language)
{
    switch (language)
    {
    case SystemLanguage::English:
        return "English";
    case SystemLanguage::Turkish:
        return "Turkish";
    case SystemLanguage::Other:
        return "other";
    case SystemLanguage::Unknown:
        break;
    }
    return "unknown";
}

std::string SystemInfo::Platform() { return SDL_GetPlatform(); }

} // namespace vh::engine
