#pragma once

#include <string_view>

namespace vh
{

enum class Language
{
    English,
    Turkish,
};

// The value "Language" holds for it: "TURKISH" or "ENGLISH".
std::string_view StoredLanguageName(Language language);
// The current-language rule: Turkish exactly when the stored "Language" is "TURKISH".
Language CurrentLanguage();

} // namespace vh
