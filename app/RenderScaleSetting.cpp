/*
 * Keeps the player's stored render scale in force over the one a quality level brings. Install
 * hooks Apply to level changes and runs it once; Apply reads the settings store, checks type and
 * range, and hands the value to the engine. Store goes the other way, engine first and then the
 * settings store.
 */
#include "RenderScaleSetting.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/render/QualitySettings.h"
#include "persistence/SettingsStore.h"
#include "platform/store/ValueType.h"

#include <cmath>

namespace vh::app
{

void RenderScaleSetting::Install()
{
    // Holds the listener's handle between calls, so a second Install applies the setting again
    // without adding a second listener.
    static int listener = 0;
    if (!listener)
        listener = engine::QualitySettings::AddLevelListener([] { Apply(); });
    Apply();
}

void RenderScaleSetting::Apply()
{
    SettingsStore& settings = SettingsStore::Get();
    if (!settings.HasKey(kKey))
        return;
    const platform::ValueType type = settings.TypeOf(kKey);
    const bool isNumber = type == platform::ValueType::Float || type == platform::ValueType::Int;
    const float scale = type == platform::ValueType::Float ? settings.GetFloat(kKey, 1.f)
                        : type == platform::ValueType::Int ? static_cast<float>(settings.GetInt(kKey, 1))
                                                           : 0.f;
    // The range test is negated so that NaN, which fails both comparisons, is turned down too. A
    // stored 1.2 is refused, not clamped.
    if (!isNumber || !(scale >= engine::QualitySettings::kMinRenderScale && scale <= 1.f))
    {
        engine::Log::Warning(std::string("Settings key \"") + kKey + "\" holds " +
                             (isNumber ? engine::NumberText::Shortest(scale) : std::string("no number")) +
                             ", not a render scale from 0.5 to 1; the quality level's own scale stays");
        return;
    }
    engine::QualitySettings::SetRenderScale(scale);
}

void RenderScaleSetting::Store(float scale)
{
    engine::QualitySettings::SetRenderScale(scale);
    SettingsStore& settings = SettingsStore::Get();
    // Reads the scale back from the engine, so the clamped value is stored and not the raw
    // argument.
    settings.SetFloat(kKey, engine::QualitySettings::RenderScale());
    settings.Flush();
}

} // namespace vh::app
