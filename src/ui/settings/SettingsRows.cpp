/*
 * Moves the settings panel's values between four places that must agree: the row's field, its
 * label, the settings store and the engine. A step or toggle checks the field first, then updates
 * label and field, stores and flushes the value, and applies it. ApplyStored runs the other way,
 * from the store into the fields and the engine, and ends with a language switch, through which
 * the value labels get their translated texts. The handlers sit in one table that Publish walks to
 * register them by name. The label set and the effects are held without ownership, so both must
 * outlive the rows.
 */
#include "ui/settings/SettingsRows.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"
#include "persistence/SettingsStore.h"
#include "ui/localisation/LanguageSwitch.h"
#include "ui/settings/SensitivityLabel.h"
#include "ui/settings/SettingsEffects.h"

#include <cmath>

namespace vh
{
namespace
{
using engine::AnisotropicFiltering;
using engine::QualitySettings;
using engine::ShadowQuality;

const engine::Color kOnGreen{114.f / 255.f, 1.f, 0.f, 1.f};
const engine::Color kOffRed{1.f, 0.f, 0.f, 1.f};

// One quality step: `value` is the text that is stored and compared, `level` is the number passed
// to the engine and the effects, and the remaining texts are for display only.
struct QualityValue
{
    const char* value;
    int level;
    // Written by a step handler in Turkish; a switch or the start writes the upper case of it.
    const char* turkishStep;
    const char* turkishSwitch;
    const char* english;
};

constexpr QualityValue kQualities[] = {
    {"High", 0, "Yüksek", "YÜKSEK", "High"},
    {"Medium", 1, "Orta", "ORTA", "Medium"},
    {"Low", 2, "Düşük", "DÜŞÜK", "Low"},
};

// The match is exact and case-sensitive. An empty or unknown text gives null, which the callers
// that pass a stored value check for.
const QualityValue* FindQuality(std::string_view value)
{
    for (const QualityValue& q : kQualities)
        if (value == q.value)
            return &q;
    return nullptr;
}

const char* OnOffLabel(bool on, Language language)
{
    if (language == Language::Turkish)
        return on ? "AÇIK" : "KAPALI";
    return on ? "ON" : "OFF";
}

// Both texts of each entry are left empty because these labels show values, not fixed captions:
// the set serves to find a label by its field name, and the code below supplies the text.
std::vector<LabelText> ValueLabelTable()
{
    return {{"QualityText", "", ""}, {"ShadowsText", "", ""},     {"AnisotropicText", "", ""},   {"FPSText", "", ""},
            {"SESText", "", ""},     {"SensitivityText", "", ""}, {"AIMSensitivityText", "", ""}};
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }
} // namespace

SettingsRows::SettingsRows(const LabelSet& labels, SettingsEffects* effects)
    : m_Labels(labels), m_Effects(effects), m_ValueLabels(ValueLabelTable())
{
}

void SettingsRows::Configure(const engine::Config& config) { m_ValueLabels.Configure(config); }

// Built on the first call and then shared by each controller type that publishes. A handler that
// is not listed here gets no operation name.
const std::vector<SettingsRows::Handler>& SettingsRows::Handlers()
{
    static const std::vector<Handler> handlers = {
        {"GeriAyarlarQuality", &SettingsRows::GeriAyarlarQuality},
        {"IleriAyarlarQuality", &SettingsRows::IleriAyarlarQuality},
        {"GeriAyarlarShadows", &SettingsRows::GeriAyarlarShadows},
        {"IleriAyarlarShadows", &SettingsRows::IleriAyarlarShadows},
        {"GeriAyarlarAnisotropic", &SettingsRows::GeriAyarlarAnisotropic},
        {"IleriAyarlarAnisotropic", &SettingsRows::IleriAyarlarAnisotropic},
        {"IleriAyarlarFPS", &SettingsRows::IleriAyarlarFPS},
        {"IleriAyarlarSES", &SettingsRows::IleriAyarlarSES},
        {"GeriAyarlarSensitivity", &SettingsRows::GeriAyarlarSensitivity},
        {"IleriAyarlarSensitivity", &SettingsRows::IleriAyarlarSensitivity},
        {"GeriAyarlarAIMSensitivity", &SettingsRows::GeriAyarlarAIMSensitivity},
        {"IleriAyarlarAIMSensitivity", &SettingsRows::IleriAyarlarAIMSensitivity},
        {"GeriAyarlarDil", &SettingsRows::GeriAyarlarDil},
        {"IleriAyarlarDil", &SettingsRows::IleriAyarlarDil},
        {"TurkceYap", &SettingsRows::TurkceYap},
        {"IngilizceYap", &SettingsRows::IngilizceYap},
    };
    return handlers;
}

// A label that is not bound is skipped, so a setting still changes, is stored and takes effect
// without one.
void SettingsRows::SetLabel(const char* field, std::string_view text) const
{
    if (engine::Text* label = m_ValueLabels.Label(field))
        label->SetText(std::string(text));
}

// ----- quality -----

void SettingsRows::StepQuality(const char* from, const char* to, int level)
{
    // This guard holds both ends of the range: at "Low", GeriAyarlarQuality asks for "Medium" to
    // "Low", the field does not match, and nothing is written or applied.
    if (Quality != from)
        return;
    // The result is used unchecked, so `to` must be one of the values in kQualities.
    const QualityValue* q = FindQuality(to);
    SetLabel("QualityText", IsTurkish() ? q->turkishStep : q->english);
    Quality = to;
    SettingsStore& settings = SettingsStore::Get();
    settings.SetString("Quality", Quality);
    settings.Flush();
    QualitySettings::SetQualityLevel(level);
    if (m_Effects)
        m_Effects->ApplyQuality(level);
    // A level change resets both modes to the level's own.
    ApplyShadowsAndFiltering();
}

void SettingsRows::GeriAyarlarQuality()
{
    // Anything but "High" is tried as a step from "Medium"; StepQuality drops it if the field
    // holds something else.
    if (Quality == "High")
        StepQuality("High", "Medium", 1);
    else
        StepQuality("Medium", "Low", 2);
}

void SettingsRows::IleriAyarlarQuality()
{
    if (Quality == "Low")
        StepQuality("Low", "Medium", 1);
    else
        StepQuality("Medium", "High", 0);
}

void SettingsRows::ApplyShadowsAndFiltering() const
{
    // Only the exact text "OFF" disables a mode. Any other text, an empty one included, counts as
    // on, and shadows that are on are hard shadows only.
    QualitySettings::SetShadows(Shadows == "OFF" ? ShadowQuality::Disable : ShadowQuality::HardOnly);
    QualitySettings::SetAnisotropic(Anisotropic == "OFF" ? AnisotropicFiltering::Disable
                                                         : AnisotropicFiltering::Enable);
}

// ----- shadows, filtering, frame rate, sound -----

void SettingsRows::StepOnOff(std::string& field, const char* key, const char* labelField, const char* from,
                             const char* to)
{
    // Asking for the state the row already has ends here, without a store write or a flush.
    if (field != from)
        return;
    const bool on = std::string_view(to) == "ON";
    SetLabel(labelField, OnOffLabel(on, IsTurkish() ? vh::Language::Turkish : vh::Language::English));
    field = to;
    SettingsStore& settings = SettingsStore::Get();
    settings.SetString(key, field);
    settings.Flush();
    // Sets both modes from their fields, whichever of the two rows changed.
    ApplyShadowsAndFiltering();
}

void SettingsRows::GeriAyarlarShadows() { StepOnOff(Shadows, "Shadows", "ShadowsText", "ON", "OFF"); }
void SettingsRows::IleriAyarlarShadows() { StepOnOff(Shadows, "Shadows", "ShadowsText", "OFF", "ON"); }
void SettingsRows::GeriAyarlarAnisotropic() { StepOnOff(Anisotropic, "Anisotropic", "AnisotropicText", "ON", "OFF"); }
void SettingsRows::IleriAyarlarAnisotropic() { StepOnOff(Anisotropic, "Anisotropic", "AnisotropicText", "OFF", "ON"); }

void SettingsRows::Toggle(std::string& field, const char* key, const char* labelField)
{
    // A field with any other text has no opposite to flip to, so it stays as it is and nothing is
    // stored.
    if (field != "OFF" && field != "ON")
        return;
    const bool on = field == "OFF";
    if (engine::Text* label = m_ValueLabels.Label(labelField))
    {
        label->SetText(OnOffLabel(on, IsTurkish() ? vh::Language::Turkish : vh::Language::English));
        label->SetColor(on ? kOnGreen : kOffRed);
    }
    field = on ? "ON" : "OFF";
    SettingsStore& settings = SettingsStore::Get();
    settings.SetString(key, field);
    settings.Flush();
}

void SettingsRows::IleriAyarlarFPS()
{
    Toggle(FPS, "FPS", "FPSText");
    // Toggle has already flipped the field, so this reads the new state. The test for the two
    // texts is repeated because Toggle leaves other texts alone, and the display should then not
    // be touched.
    if (m_Effects && (FPS == "ON" || FPS == "OFF"))
        m_Effects->ShowFrameRate(FPS == "ON");
}

void SettingsRows::IleriAyarlarSES()
{
    Toggle(SES, "SES", "SESText");
    // Sound is muted through the listener's volume: 1 for "ON", 0 for "OFF", with nothing between.
    if (SES == "ON" || SES == "OFF")
        engine::AudioListener::SetVolume(SES == "ON" ? 1.f : 0.f);
}

// ----- sensitivities -----

// Single precision throughout: the value carries the rounding of every 0.1 step, as the look reads it.
void SettingsRows::StepSensitivity(float& field, const char* key, const char* labelField, float step)
{
    // The limit is tested before the step and depends on its direction: at 10 or more a step up
    // does nothing, and at 0.1 or less a step down does nothing.
    if (step < 0.f ? field <= 0.1f : field >= 10.f)
        return;
    field = field + step;
    // Only the label is rounded. Three steps up from 1 leave 1.3000001 in the field and the store
    // while the label reads "1.3".
    SetLabel(labelField, SensitivityLabel(field));
    SettingsStore& settings = SettingsStore::Get();
    settings.SetFloat(key, field);
    settings.Flush();
}

void SettingsRows::GeriAyarlarSensitivity() { StepSensitivity(Sensitivity, "Sensitivity", "SensitivityText", -0.1f); }
void SettingsRows::IleriAyarlarSensitivity() { StepSensitivity(Sensitivity, "Sensitivity", "SensitivityText", 0.1f); }
void SettingsRows::GeriAyarlarAIMSensitivity()
{
    StepSensitivity(AIMSensitivity, "AIMSensitivity", "AIMSensitivityText", -0.1f);
}
void SettingsRows::IleriAyarlarAIMSensitivity()
{
    StepSensitivity(AIMSensitivity, "AIMSensitivity", "AIMSensitivityText", 0.1f);
}

// A sensitivity that is not a finite float (a value from a damaged or edited file) would freeze or spin the
// look, which reads the key every frame: it is replaced, in the store too, by the first-run value.
float SettingsRows::ReadSensitivity(const char* key, float firstRunValue) const
{
    SettingsStore& settings = SettingsStore::Get();
    const platform::ValueType type = settings.TypeOf(key);
    const float value = type == platform::ValueType::Float ? settings.GetFloat(key, firstRunValue) : firstRunValue;
    // The type test alone is not enough, because a stored float can still be NaN or infinite. A
    // missing key fails here as well, so without a stored "AIMSensitivity" the value becomes 0.5
    // and is written.
    if (type == platform::ValueType::Float && std::isfinite(value))
        return value;
    engine::Log::Warning(std::string("\"") + key + "\" holds no finite number (" +
                         std::string(platform::ValueTypeName(type)) + "); using " + SensitivityLabel(firstRunValue) +
                         " and writing it back");
    settings.SetFloat(key, firstRunValue);
    settings.Flush();
    return firstRunValue;
}

// ----- language -----

void SettingsRows::GeriAyarlarDil()
{
    // With two languages each arrow has one switch to make; when Turkish is already on, this does
    // nothing. TurkceYap itself has no such guard and switches again when called directly.
    if (Language == "ENGLISH")
        TurkceYap();
}

void SettingsRows::IleriAyarlarDil()
{
    if (Language == "TURKISH")
        IngilizceYap();
}

void SettingsRows::TurkceYap() { Switch(vh::Language::Turkish); }
void SettingsRows::IngilizceYap() { Switch(vh::Language::English); }

void SettingsRows::Switch(vh::Language language)
{
    // The value labels are rewritten through a callback that receives the language as an argument,
    // so RewriteValueLabels does not depend on when the Language field changes. The listener and
    // then the effects are told after this call returns.
    LanguageSwitch::Switch(language, m_Labels, Language, [this](vh::Language l) { RewriteValueLabels(l); });
    if (m_LanguageSwitched)
        m_LanguageSwitched(language);
    if (m_Effects)
        m_Effects->LanguageSwitched();
}

void SettingsRows::RewriteValueLabels(vh::Language language)
{
    // Turkish uses the upper-case form here, so a row that reads "Orta" after a step reads "ORTA"
    // after a switch. A quality that is not in the table keeps the label it has.
    if (const QualityValue* q = FindQuality(Quality))
        SetLabel("QualityText", language == vh::Language::Turkish ? q->turkishSwitch : q->english);
    // The two sensitivities are absent from these loops because their numbers read the same in
    // both languages.
    for (auto [field, labelField] : {std::pair{&Shadows, "ShadowsText"}, std::pair{&Anisotropic, "AnisotropicText"}})
        if (*field == "ON" || *field == "OFF")
            SetLabel(labelField, OnOffLabel(*field == "ON", language));
    for (auto [field, labelField] : {std::pair{&FPS, "FPSText"}, std::pair{&SES, "SESText"}})
        if (*field == "ON" || *field == "OFF")
            if (engine::Text* label = m_ValueLabels.Label(labelField))
            {
                label->SetText(OnOffLabel(*field == "ON", language));
                label->SetColor(*field == "ON" ? kOnGreen : kOffRed);
            }
}

// ----- start -----

void SettingsRows::ApplyStored()
{
    SettingsStore& settings = SettingsStore::Get();
    Quality = settings.GetString("Quality");
    // Shows the stored text as it is for now. RewriteValueLabels later replaces it if the value is
    // a known one; an unknown value stays visible.
    SetLabel("QualityText", Quality);
    if (const QualityValue* q = FindQuality(Quality))
    {
        // The level has to be set before shadows and filtering: it resets both modes, and the
        // stored choices below would be lost if they came first.
        QualitySettings::SetQualityLevel(q->level);
        if (m_Effects)
            m_Effects->ApplyQuality(q->level);
    }
    Shadows = settings.GetString("Shadows");
    SetLabel("ShadowsText", Shadows);
    QualitySettings::SetShadows(Shadows == "OFF" ? ShadowQuality::Disable : ShadowQuality::HardOnly);
    Anisotropic = settings.GetString("Anisotropic");
    SetLabel("AnisotropicText", Anisotropic);
    QualitySettings::SetAnisotropic(Anisotropic == "OFF" ? AnisotropicFiltering::Disable
                                                         : AnisotropicFiltering::Enable);
    FPS = settings.GetString("FPS");
    SetLabel("FPSText", FPS);
    Sensitivity = ReadSensitivity("Sensitivity", FirstRunSensitivity);
    SetLabel("SensitivityText", SensitivityLabel(Sensitivity));
    AIMSensitivity = ReadSensitivity("AIMSensitivity", FirstRunAIMSensitivity);
    SetLabel("AIMSensitivityText", SensitivityLabel(AIMSensitivity));
    SES = settings.GetString("SES");
    // Any text other than the two known ones leaves the listener's volume unchanged.
    if (SES == "OFF")
        engine::AudioListener::SetVolume(0.f);
    else if (SES == "ON")
        engine::AudioListener::SetVolume(1.f);
    // Comes last because the switch rewrites the value labels from the fields read above. Any
    // stored text but "TURKISH", or none at all, selects English.
    if (settings.GetString("Language") == "TURKISH")
        TurkceYap();
    else
        IngilizceYap();
    if (m_Effects && (FPS == "ON" || FPS == "OFF"))
        m_Effects->ShowFrameRate(FPS == "ON");
}

// ----- console -----

std::vector<std::string> SettingsRows::Describe() const
{
    SettingsStore& settings = SettingsStore::Get();
    auto stored = [&](const char* key) -> std::string {
        // The stored type picks the getter, so a value of an unexpected type is reported as what
        // it is instead of being read as the type the row expects.
        switch (settings.TypeOf(key))
        {
        case platform::ValueType::String:
            return Quoted(settings.GetString(key));
        case platform::ValueType::Float:
            // The full value is printed, not the rounded label, so the rounding gathered over many
            // steps can be seen.
            return ShortestFloat(settings.GetFloat(key));
        case platform::ValueType::Int:
            return std::to_string(settings.GetInt(key));
        case platform::ValueType::Unreadable:
            return "unreadable";
        case platform::ValueType::None:
            break;
        }
        return "none";
    };
    auto label = [&](const char* field) -> std::string {
        // Value labels are searched first, then the controller's own; "LanguageText" is not in the
        // value table, so it can only come from the second set.
        const engine::Text* text = m_ValueLabels.Label(field);
        if (!text)
            text = m_Labels.Label(field);
        return text ? Quoted(text->GetText()) : "unbound";
    };
    // These come from the engine, not from the fields, so a line shows when the two disagree.
    const char* shadows = QualitySettings::Shadows() == ShadowQuality::Disable ? "disabled" : "on";
    const char* filtering = QualitySettings::Anisotropic() == AnisotropicFiltering::Disable ? "disabled" : "on";
    const std::string volume = ShortestFloat(engine::AudioListener::Volume());
    return {
        "Quality " + Quoted(Quality) + " stored " + stored("Quality") + " label " + label("QualityText") + " level " +
            std::to_string(QualitySettings::GetQualityLevel()),
        "Shadows " + Quoted(Shadows) + " stored " + stored("Shadows") + " label " + label("ShadowsText") + " shadows " +
            shadows,
        "Anisotropic " + Quoted(Anisotropic) + " stored " + stored("Anisotropic") + " label " +
            label("AnisotropicText") + " filtering " + filtering,
        "FPS " + Quoted(FPS) + " stored " + stored("FPS") + " label " + label("FPSText"),
        "SES " + Quoted(SES) + " stored " + stored("SES") + " label " + label("SESText") + " volume " + volume,
        "Sensitivity " + ShortestFloat(Sensitivity) + " stored " + stored("Sensitivity") + " label " +
            label("SensitivityText"),
        "AIMSensitivity " + ShortestFloat(AIMSensitivity) + " stored " + stored("AIMSensitivity") + " label " +
            label("AIMSensitivityText"),
        "Language " + Quoted(Language) + " stored " + stored("Language") + " label " + label("LanguageText"),
    };
}

} // namespace vh
