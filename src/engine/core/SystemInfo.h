#pragma once

#include <string>
#include <string_view>

namespace vh::engine
{

enum class SystemLanguage
{
    Unknown,
    English,
    Turkish,
    Other,
};

// What the device tells about itself. The language is the first of the user's preferred locales, unless the
// command line gave one (--device-language).
class SystemInfo
{
public:
    static SystemLanguage Language();
    // The language part of the locale, folded to lower case in ASCII ("tr" for "TR", "tr_TR", "tr-TR.UTF-8");
    // "" when the device says nothing.
    static std::string LanguageCode();

    // Takes the place of the device's answer for this process; "" goes back to asking the device.
    static void SetLanguageOverride(std::string_view code);

    // The language named by a locale or language code, by the same folding.
    static SystemLanguage LanguageOf(std::string_view code);
    static std::string_view LanguageName(SystemLanguage language);

    // The runtime platform as SDL names it ("Linux", "Android", "iOS").
    static std::string Platform();
};

} // namespace vh::engine
