/*
 * Converts between the enum and its stored name; whatever IsTurkish does not accept counts as
 * English.
 */
#include "ui/localisation/Language.h"

#include "persistence/SettingsStore.h"

namespace vh
{

std::string_view StoredLanguageName(Language language) { return language == Language::Turkish ? "TURKISH" : "ENGLISH"; }

Language CurrentLanguage() { return SettingsStore::IsTurkish() ? Language::Turkish : Language::English; }

} // namespace vh
