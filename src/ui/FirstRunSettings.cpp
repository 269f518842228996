/*
 * Seeds the two look sensitivities independently: a store holding just one of them keeps it and
 * gains the other.
 */
#include "ui/FirstRunSettings.h"

#include "persistence/SettingsStore.h"

namespace vh
{

void FirstRunSettings::Awake()
{
    SettingsStore& settings = SettingsStore::Get();
    bool wrote = false;
    if (!settings.HasKey("Sensitivity"))
    {
        settings.SetFloat("Sensitivity", DefaultSensitivity);
        wrote = true;
    }
    if (!settings.HasKey("AIMSensitivity"))
    {
        settings.SetFloat("AIMSensitivity", DefaultAimSensitivity);
        wrote = true;
    }
    // When both keys exist, nothing is flushed.
    if (wrote)
        settings.Flush();
}

} // namespace vh
