#pragma once

#include "engine/core/Object.h"
#include "engine/core/OperationRegistry.h"
#include "ui/localisation/LabelSet.h"
#include "ui/localisation/Language.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{
class Component;
class Config;
class Text;
} // namespace vh::engine

namespace vh
{

class SettingsEffects;

// The settings panel's rows, owned by both menu controllers (`Menu`, `ExtraMenu`) and published under the
// handler names the row buttons are bound to. Every change is written to the settings store and flushed at
// once, and applied to the engine at once.
class SettingsRows
{
public:
    // The controller's own fields, with the defaults a controller is created with.
    std::string Quality = "High";
    std::string Shadows = "ON";
    std::string Anisotropic = "ON";
    std::string FPS = "OFF";
    std::string SES = "ON";
    float Sensitivity = 1.f;
    float AIMSensitivity = 1.f;
    std::string Language = "ENGLISH";

    static constexpr float FirstRunSensitivity = 1.f;
    static constexpr float FirstRunAIMSensitivity = 0.5f;

    // `labels` are the controller's labels, which a language switch writes; `effects` is null in the main menu.
    explicit SettingsRows(const LabelSet& labels, SettingsEffects* effects = nullptr);

    // The value labels "QualityText" ... "AIMSensitivityText", as content binds them.
    void Configure(const engine::Config& config);

    void GeriAyarlarQuality();
    void IleriAyarlarQuality();
    void GeriAyarlarShadows();
    void IleriAyarlarShadows();
    void GeriAyarlarAnisotropic();
    void IleriAyarlarAnisotropic();
    void IleriAyarlarFPS();
    void IleriAyarlarSES();
    void GeriAyarlarSensitivity();
    void IleriAyarlarSensitivity();
    void GeriAyarlarAIMSensitivity();
    void IleriAyarlarAIMSensitivity();
    void GeriAyarlarDil();
    void IleriAyarlarDil();
    void TurkceYap();
    void IngilizceYap();

    // Reads every setting back from the store and applies it, the language last.
    void ApplyStored();

    // Called after every language switch, with the new language (the owner's other pages follow it).
    void OnLanguageSwitched(std::function<void(vh::Language)> listener) { m_LanguageSwitched = std::move(listener); }

    const LabelSet& ValueLabels() const { return m_ValueLabels; }
    engine::Text* ValueLabel(std::string_view field) const { return m_ValueLabels.Label(field); }

    // One line per row for the console: row, field value, stored value, label, what the engine runs with.
    std::vector<std::string> Describe() const;

    // Publishes the 14 handlers and the two switches as operations of the controller type `type`, reaching the
    // rows through `rows`.
    template <class Controller>
    static void Publish(const std::string& type, SettingsRows& (Controller::*rows)())
    {
        for (const Handler& handler : Handlers())
            engine::OperationRegistry::Instance().AddCall(type, handler.name,
                                                          [rows, method = handler.method](engine::Component& c) {
                                                              ((static_cast<Controller&>(c).*rows)().*method)();
                                                          });
    }

private:
    struct Handler
    {
        const char* name;
        void (SettingsRows::*method)();
    };
    static const std::vector<Handler>& Handlers();

    bool IsTurkish() const { return Language == "TURKISH"; }
    void StepQuality(const char* from, const char* to, int level);
    void StepOnOff(std::string& field, const char* key, const char* labelField, const char* from, const char* to);
    void Toggle(std::string& field, const char* key, const char* labelField);
    void StepSensitivity(float& field, const char* key, const char* labelField, float step);
    float ReadSensitivity(const char* key, float firstRunValue) const;
    void ApplyShadowsAndFiltering() const;
    void RewriteValueLabels(vh::Language language);
    void SetLabel(const char* field, std::string_view text) const;
    void Switch(vh::Language language);

    const LabelSet& m_Labels;
    SettingsEffects* m_Effects;
    LabelSet m_ValueLabels;
    std::function<void(vh::Language)> m_LanguageSwitched;
};

} // namespace vh
