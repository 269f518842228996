/*
 * Applies a language to the labels, the controller's field and the stored settings, in that order.
 */
#include "ui/localisation/LanguageSwitch.h"

#include "persistence/SettingsStore.h"
#include "ui/localisation/LabelSet.h"

namespace vh
{

void LanguageSwitch::Switch(Language language, const LabelSet& labels, std::string& languageField,
                            const std::function<void(Language)>& rewriteValueLabels)
{
    labels.Write(language);
    languageField = std::string(StoredLanguageName(language));
    SettingsStore& settings = SettingsStore::Get();
    settings.SetString("Language", languageField);
    settings.Flush();
    // The callback is optional, and calling an empty std::function would throw.
    if (rewriteValueLabels)
        rewriteValueLabels(language);
    // Covers settings the callback may have changed.
    settings.Flush();
}

} // namespace vh
