/*
 * Drives a menu's settings rows through their handlers and checks where a change must arrive: the
 * row's field, the settings store, the label, and the engine or the recorded effects. Build()
 * makes a scene whose RowsHost component owns labels and rows, and sets the pointer that Rows()
 * and Label() go through, so it must come first. A test then puts values into fields or the store,
 * calls a step handler or ApplyStored(), and compares. Quality settings and stores are reached
 * through static calls, so the fixture resets and closes them after a test.
 */
#include "ui/settings/SettingsRows.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Config.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/TextCase.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "persistence/GameStores.h"
#include "persistence/SettingsStore.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "support/TestWorld.h"
#include "ui/localisation/LabelSet.h"
#include "ui/localisation/LabelTexts.h"
#include "ui/settings/SensitivityLabel.h"
#include "ui/settings/SettingsEffects.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace vh::test
{
namespace
{

using engine::AnisotropicFiltering;
using engine::QualitySettings;
using engine::ShadowQuality;

// Writes the calls down in order as plain text, so a test can compare the whole sequence at once,
// and an empty list shows that nothing was applied.
class RecordedEffects : public SettingsEffects
{
public:
    void ApplyQuality(int level) override { calls.push_back("quality " + std::to_string(level)); }
    void ShowFrameRate(bool shown) override { calls.push_back(shown ? "fps shown" : "fps hidden"); }
    std::vector<std::string> calls;
};

// A controller in miniature: the main menu's labels and the settings rows, as a menu owns them.
class RowsHost : public engine::Component
{
public:
    // Members are initialised in the order they are declared. The rows take the labels and the
    // address of the effects, so both must stay declared above rows.
    RowsHost() : labels(LabelTexts::MainMenu()), rows(labels, &effects) {}
    // Both parts get the whole component config, which holds the label paths that Build() writes,
    // such as "QualityText": "/Canvas/QualityText".
    void Configure(const engine::Config& c) override
    {
        labels.Configure(c);
        rows.Configure(c);
    }
    // Publish() takes this getter to reach the rows from a host, so a handler looked up by name
    // acts on the host it is called with.
    SettingsRows& Rows() { return rows; }

    RecordedEffects effects;
    LabelSet labels;
    SettingsRows rows;
};

// Joins JSON text without escaping, so a quote or backslash in name or text would break the scene.
std::string LabelObject(const std::string& name, const std::string& text)
{
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Text", "m_Text": ")" +
           text + R"("}]})";
}

// Tests call Build() themselves, so that one of them can swap the stores first, as the test with a
// database file does.
class SettingsRowsTest : public ::testing::Test
{
protected:
    // Types are registered before a scene is built, because the JSON names them by strings such as
    // "RowsHost". The quality settings are reset here too, so a level left by another test in the
    // process has no effect.
    SettingsRowsTest()
    {
        engine::RegisterUiComponents();
        engine::ComponentRegistry::Instance().Register<RowsHost>("RowsHost");
        SettingsRows::Publish<RowsHost>("RowsHost", &RowsHost::Rows);
        QualitySettings::Reset();
        auto backend = std::make_unique<engine::NullAudioBackend>();
        world.GetEngine().AddSystem(std::make_unique<engine::AudioSystem>(std::move(backend), ""));
        stores = std::make_unique<GameStores::MemoryStores>(GameStores::UseMemory());
    }
    // This body runs before the members are destroyed, so the stores close while the world and its
    // host still exist.
    ~SettingsRowsTest() override
    {
        QualitySettings::Reset();
        GameStores::Close();
    }

    // A failed ASSERT_TRUE leaves this function and not the test that called it; host is then
    // still null.
    void Build()
    {
        // Starting texts such as "authored SESText" differ from what the rows are expected to
        // write, so a label left alone can be told from one that was set.
        std::string texts;
        for (const char* field : {"QualityText", "ShadowsText", "AnisotropicText", "FPSText", "SESText",
                                  "SensitivityText", "AIMSensitivityText", "LanguageText", "AQualityText"})
            texts += (texts.empty() ? "" : ", ") + LabelObject(field, "authored " + std::string(field));
        // A binding starts with its own comma because it follows the "type" entry, while the label
        // objects above need commas just between them. A field added to one list belongs in the
        // other as well.
        std::string bindings;
        for (const char* field : {"QualityText", "ShadowsText", "AnisotropicText", "FPSText", "SESText",
                                  "SensitivityText", "AIMSensitivityText", "LanguageText", "AQualityText"})
            bindings += std::string(", \"") + field + "\": \"/Canvas/" + field + "\"";
        ASSERT_TRUE(world.BuildScene(R"({"objects": [
          {"name": "Controller", "components": [{"type": "RowsHost")" +
                                     bindings + R"(}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
                                     texts + R"(]}]})"));
        host = world.GetScene().Find("Controller")->GetComponent<RowsHost>();
    }

    SettingsRows& Rows() { return host->rows; }
    // Asks the rows first and then the label set, so a test need not know which of them holds a
    // field. "(unbound)" keeps a missing label apart from one that is bound but empty.
    std::string Label(const char* field)
    {
        engine::Text* text = Rows().ValueLabel(field);
        if (!text)
            text = host->labels.Label(field);
        return text ? text->GetText() : "(unbound)";
    }
    // Has no fallback to the label set, so the field must be one that the rows bind themselves.
    engine::Color LabelColor(const char* field) { return Rows().ValueLabel(field)->GetColor(); }
    SettingsStore& Settings() { return SettingsStore::Get(); }
    // The cast holds because UseMemory() made these stores. Tests read Reopened() to see what has
    // been flushed, and Settings() to see what has been set.
    auto& Backing() { return static_cast<platform::MemoryKeyValueStore&>(stores->settings); }

    void Store(const char* key, const char* value) { Settings().SetString(key, value); }

    TestWorld world;
    std::unique_ptr<GameStores::MemoryStores> stores;
    // Set by Build() and owned by the scene.
    RowsHost* host = nullptr;
};

// ----- quality, shadows, filtering -----

struct QualityStep
{
    // The level runs against the names: High is 0, Medium 1 and Low 2, so a step forward lowers
    // the number.
    const char* from;
    bool forward;
    const char* to;
    int level; // -1: no level set
};

// A step is refused at either end of the range and from a name that is not listed. Label, level
// and effects must then stay as they were.
TEST_F(SettingsRowsTest, QualityStepsOneLevelAtATimeAndStopsAtTheEnds)
{
    Build();
    const QualityStep steps[] = {
        {"High", false, "Medium", 1}, {"Medium", false, "Low", 2},   {"Low", false, "Low", -1},
        {"Low", true, "Medium", 1},   {"Medium", true, "High", 0},   {"High", true, "High", -1},
        {"", true, "", -1},           {"Ultra", false, "Ultra", -1},
    };
    for (const QualityStep& step : steps)
    {
        // Field and store start with the same name, so the store check below holds for a refused
        // step too.
        Rows().Quality = step.from;
        Store("Quality", step.from);
        // Marks the label: a refused step back from "Low" must leave this text and not write "Low"
        // again.
        Rows().ValueLabel("QualityText")->SetText("before");
        // Level 2 is a mark as well. A step to Low also ends at 2, so there the recorded "quality
        // 2" is what shows that the level was set.
        QualitySettings::SetQualityLevel(2);
        host->effects.calls.clear();
        step.forward ? Rows().IleriAyarlarQuality() : Rows().GeriAyarlarQuality();
        SCOPED_TRACE(std::string(step.from) + (step.forward ? " forward" : " back"));
        EXPECT_EQ(Rows().Quality, step.to);
        EXPECT_EQ(Settings().GetString("Quality"), step.to);
        if (step.level < 0)
        {
            EXPECT_EQ(Label("QualityText"), "before");
            EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
            EXPECT_TRUE(host->effects.calls.empty());
        }
        else
        {
            EXPECT_EQ(Label("QualityText"), step.to);
            EXPECT_EQ(QualitySettings::GetQualityLevel(), step.level);
            EXPECT_EQ(host->effects.calls, std::vector<std::string>{"quality " + std::to_string(step.level)});
            EXPECT_EQ(Backing().Reopened().GetString("Quality"), step.to) << "flushed at once";
        }
    }
}

TEST_F(SettingsRowsTest, AQualityChangeKeepsTheChosenShadowsAndFiltering)
{
    Build();
    // "Medium" has hard shadows and filtering of its own, "Low" has neither.
    Rows().Shadows = "OFF";
    // The fields are assigned without their handlers, so it is the quality step that must carry
    // them to the engine. The steps go to Medium, to Low and back to Medium.
    Rows().Anisotropic = "ON";
    Rows().Quality = "High";
    Rows().GeriAyarlarQuality();
    EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::Disable);
    Rows().GeriAyarlarQuality();
    EXPECT_EQ(QualitySettings::Anisotropic(), AnisotropicFiltering::Enable);
    Rows().IleriAyarlarQuality();
    EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::Disable);
    EXPECT_EQ(QualitySettings::Anisotropic(), AnisotropicFiltering::Enable);
}

// A step writes the label in mixed case and a language switch writes it in capitals: from Medium a
// step back gives "Düşük", which TurkceYap() turns into "DÜŞÜK".
TEST_F(SettingsRowsTest, TurkishQualityLabelsAreTheStepFormAfterAStepAndUpperCaseAfterASwitch)
{
    Build();
    Rows().TurkceYap();
    // The three steps land on Medium, Low and High, so the forms of all three names are compared.
    for (const auto& [from, back] : {std::pair{"High", true}, std::pair{"Medium", true}, std::pair{"Medium", false}})
    {
        Rows().Quality = from;
        back ? Rows().GeriAyarlarQuality() : Rows().IleriAyarlarQuality();
        const std::string stepLabel = Label("QualityText");
        Rows().TurkceYap();
        EXPECT_EQ(Label("QualityText"), engine::TextCase::Upper(stepLabel, engine::CaseLanguage::Turkish));
        // Without this, the check above would also pass if the step had already written capitals.
        EXPECT_NE(Label("QualityText"), stepLabel);
        Rows().IngilizceYap();
        EXPECT_EQ(Label("QualityText"), Rows().Quality);
        // Back to Turkish, or the next round would take an English label as its step form.
        Rows().TurkceYap();
    }
    Rows().Quality = "Medium";
    Rows().GeriAyarlarQuality();
    EXPECT_EQ(Label("QualityText"), "Düşük");
    Rows().TurkceYap();
    EXPECT_EQ(Label("QualityText"), "DÜŞÜK");
}

struct OnOffStep
{
    // A pointer to member, so that one loop can run the handlers of four rows. Equal from and to
    // mean that the step must be refused.
    void (SettingsRows::*handler)();
    const char* key;
    const char* label;
    const char* from;
    const char* to;
};

// Shadows and filtering have a handler for each direction, while FPS and SES are driven by one
// that toggles. The match is exact: "on" in small letters is not "ON" and stays as it is.
TEST_F(SettingsRowsTest, OnOffRowsStepOnlyFromTheirListedValues)
{
    Build();
    const OnOffStep steps[] = {
        {&SettingsRows::GeriAyarlarShadows, "Shadows", "ShadowsText", "ON", "OFF"},
        {&SettingsRows::GeriAyarlarShadows, "Shadows", "ShadowsText", "OFF", "OFF"},
        {&SettingsRows::IleriAyarlarShadows, "Shadows", "ShadowsText", "OFF", "ON"},
        {&SettingsRows::IleriAyarlarShadows, "Shadows", "ShadowsText", "ON", "ON"},
        {&SettingsRows::GeriAyarlarAnisotropic, "Anisotropic", "AnisotropicText", "ON", "OFF"},
        {&SettingsRows::IleriAyarlarAnisotropic, "Anisotropic", "AnisotropicText", "OFF", "ON"},
        {&SettingsRows::IleriAyarlarAnisotropic, "Anisotropic", "AnisotropicText", "", ""},
        {&SettingsRows::IleriAyarlarFPS, "FPS", "FPSText", "OFF", "ON"},
        {&SettingsRows::IleriAyarlarFPS, "FPS", "FPSText", "ON", "OFF"},
        {&SettingsRows::IleriAyarlarFPS, "FPS", "FPSText", "on", "on"},
        {&SettingsRows::IleriAyarlarSES, "SES", "SESText", "ON", "OFF"},
        {&SettingsRows::IleriAyarlarSES, "SES", "SESText", "OFF", "ON"},
        {&SettingsRows::IleriAyarlarSES, "SES", "SESText", "", ""},
    };
    SettingsRows& rows = Rows();
    for (const OnOffStep& step : steps)
    {
        // The key picks the field as well as the stored entry. An unknown key falls through to
        // SES, so a new row needs a branch of its own.
        std::string* field = std::string_view(step.key) == "Shadows"       ? &rows.Shadows
                             : std::string_view(step.key) == "Anisotropic" ? &rows.Anisotropic
                             : std::string_view(step.key) == "FPS"         ? &rows.FPS
                                                                           : &rows.SES;
        *field = step.from;
        Store(step.key, step.from);
        rows.ValueLabel(step.label)->SetText("before");
        (rows.*step.handler)();
        SCOPED_TRACE(std::string(step.key) + " from '" + step.from + "'");
        EXPECT_EQ(*field, step.to);
        EXPECT_EQ(Settings().GetString(step.key), step.to);
        // Shadows stepped back from "ON" shows "OFF"; stepped back from "OFF" it still shows the
        // mark.
        EXPECT_EQ(Label(step.label), std::string_view(step.from) == step.to ? "before" : step.to);
    }
}

TEST_F(SettingsRowsTest, TheEngineFollowsShadowsFilteringSoundAndTheFrameRateDisplay)
{
    Build();
    // Set first, because a step back is refused from "OFF" and would leave the engine's shadows
    // untouched.
    Rows().Shadows = "ON";
    Rows().GeriAyarlarShadows();
    EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::Disable);
    Rows().IleriAyarlarShadows();
    EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::HardOnly);
    Rows().Anisotropic = "ON";
    Rows().GeriAyarlarAnisotropic();
    EXPECT_EQ(QualitySettings::Anisotropic(), AnisotropicFiltering::Disable);

    Rows().SES = "ON";
    Rows().IleriAyarlarSES();
    // Sound is switched through the listener's volume, 0 or 1, and the label's colour follows: red
    // for off, green for on.
    EXPECT_EQ(engine::AudioListener::Volume(), 0.f);
    EXPECT_EQ(LabelColor("SESText"), (engine::Color{1.f, 0.f, 0.f, 1.f}));
    Rows().IleriAyarlarSES();
    EXPECT_EQ(engine::AudioListener::Volume(), 1.f);
    // Colours are compared exactly, so this is written as a quotient and not as a rounded 0.447.
    EXPECT_EQ(LabelColor("SESText"), (engine::Color{114.f / 255.f, 1.f, 0.f, 1.f}));

    Rows().FPS = "OFF";
    // Cleared so that the two toggles alone make up the expected list.
    host->effects.calls.clear();
    Rows().IleriAyarlarFPS();
    Rows().IleriAyarlarFPS();
    EXPECT_EQ(host->effects.calls, (std::vector<std::string>{"fps shown", "fps hidden"}));
}

// ----- sensitivities -----

struct SensitivityRun
{
    float start;
    bool up;
    int acceptedSteps;
    float last;        // the value the last accepted step leaves, bit for bit
    const char* shown; // and its label
};

// Steps of 0.1 gather float rounding, and that decides where a run stops. From 0.5 the fourth step
// leaves 0.10000002, which still allows a fifth, down to 1.4901161e-08. From 1 the ninth leaves
// 0.09999993 and there is no tenth. Upwards, 90 steps from 1 end at 10.000002. Rounding between
// the steps could change these counts.
TEST_F(SettingsRowsTest, SensitivityStepsAreSinglePrecisionAndWriteTheUnroundedValue)
{
    Build();
    const SensitivityRun runs[] = {
        {0.5f, false, 5, 1.4901161e-08f, "0"},
        {1.0f, false, 9, 0.09999993f, "0.1"},
        {1.0f, true, 90, 10.000002f, "10"},
    };
    for (const SensitivityRun& run : runs)
        for (bool aim : {false, true})
        {
            SCOPED_TRACE(std::to_string(run.start) + (run.up ? " up" : " down") + (aim ? " aim" : ""));
            // Both rows run the same table, so they must agree in step size and limits.
            float& field = aim ? Rows().AIMSensitivity : Rows().Sensitivity;
            const char* key = aim ? "AIMSensitivity" : "Sensitivity";
            const char* label = aim ? "AIMSensitivityText" : "SensitivityText";
            field = run.start;
            int accepted = 0;
            // The longest run has 90 steps. The cap ends the loop if a handler goes on accepting,
            // and the count below then fails.
            for (int i = 0; i < 200; ++i)
            {
                const float before = field;
                if (aim)
                    run.up ? Rows().IleriAyarlarAIMSensitivity() : Rows().GeriAyarlarAIMSensitivity();
                else
                    run.up ? Rows().IleriAyarlarSensitivity() : Rows().GeriAyarlarSensitivity();
                // A refusal shows as a field that has not changed. The values are small enough
                // here for a step of 0.1 to alter a float.
                if (field == before)
                    break;
                ++accepted;
                if (accepted == 4 && run.start == 0.5f)
                {
                    EXPECT_EQ(field, 0.10000002f) << "the fourth step stays just above 0.1";
                }
            }
            EXPECT_EQ(accepted, run.acceptedSteps);
            // Compared without a tolerance, because the gathered rounding is itself under test.
            EXPECT_EQ(field, run.last);
            // Rounding is for the label alone: 10.000002 reads "10", while the store keeps
            // 10.000002.
            EXPECT_EQ(Label(label), run.shown);
            EXPECT_EQ(Settings().GetFloat(key), run.last) << "the store keeps the unrounded value";
            EXPECT_EQ(Backing().Reopened().GetFloat(key), run.last);
        }
}

TEST_F(SettingsRowsTest, ALabelIsTheShortestFormOfTheRoundedValue)
{
    // Two decimals at most and no zeros at the end, so 10 is not "10.00". 0.125 is an exact tie
    // and goes to the even 0.12, while 0.135f lies just above its tie and goes up to 0.14. A tiny
    // negative number gives "0" without a minus sign.
    const std::pair<float, const char*> examples[] = {
        {1.1f, "1.1"},    {0.5f, "0.5"}, {10.f, "10"},      {1.f + 0.1f, "1.1"}, {0.125f, "0.12"},
        {0.135f, "0.14"}, {-1e-9f, "0"}, {55.55f, "55.55"}, {0.f, "0"},
    };
    for (const auto& [value, shown] : examples)
        EXPECT_EQ(SensitivityLabel(value), shown) << value;
}

// ----- start -----

TEST_F(SettingsRowsTest, StartReadsAndAppliesEverySettingInTurkish)
{
    Build();
    // The values go into the store alone, so fields, labels and engine can get them just from
    // ApplyStored().
    Store("Quality", "Medium");
    Store("Shadows", "OFF");
    Store("Anisotropic", "ON");
    Store("FPS", "ON");
    Store("SES", "OFF");
    Settings().SetFloat("Sensitivity", 2.3f);
    Settings().SetFloat("AIMSensitivity", 0.5f);
    Store("Language", "TURKISH");
    Rows().ApplyStored();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    // Medium brings hard shadows of its own, so Disable shows that the stored choice wins over the
    // level's.
    EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::Disable);
    EXPECT_EQ(QualitySettings::Anisotropic(), AnisotropicFiltering::Enable);
    EXPECT_EQ(engine::AudioListener::Volume(), 0.f);
    EXPECT_EQ(Label("QualityText"), "ORTA");
    EXPECT_EQ(Label("ShadowsText"), "KAPALI");
    EXPECT_EQ(Label("AnisotropicText"), "AÇIK");
    EXPECT_EQ(Label("FPSText"), "AÇIK");
    EXPECT_EQ(LabelColor("FPSText"), (engine::Color{114.f / 255.f, 1.f, 0.f, 1.f}));
    EXPECT_EQ(Label("SESText"), "KAPALI");
    EXPECT_EQ(Label("SensitivityText"), "2.3");
    EXPECT_EQ(Label("AIMSensitivityText"), "0.5");
    EXPECT_EQ(Label("LanguageText"), "TÜRKÇE");
    // Compared as it stands, with the capital İ between small letters.
    EXPECT_EQ(Label("AQualityText"), "Grafİk");
    EXPECT_EQ(Rows().Language, "TURKISH");
    // The order counts here: the quality is applied before the frame rate display.
    EXPECT_EQ(host->effects.calls, (std::vector<std::string>{"quality 1", "fps shown"}));
}

// Numbers outside the range of the steps are not clamped on reading: 55.5 and -3 appear as stored.
TEST_F(SettingsRowsTest, UnlistedStoredValuesAreShownRawAndLeaveTheEngineAlone)
{
    Build();
    Store("Quality", "Ultra");
    Store("FPS", "");
    Store("SES", "loud");
    Settings().SetFloat("Sensitivity", 55.5f);
    Settings().SetFloat("AIMSensitivity", -3.f);
    Store("Language", "KLINGON");
    // Marks again: an unlisted quality must not move the level, nor an unlisted SES the volume.
    QualitySettings::SetQualityLevel(2);
    engine::AudioListener::SetVolume(0.f);
    Rows().ApplyStored();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(engine::AudioListener::Volume(), 0.f);
    EXPECT_EQ(Label("QualityText"), "Ultra");
    EXPECT_EQ(Label("FPSText"), "");
    // SES differs from FPS here: its label keeps the text from the scene, where FPS shows the
    // stored empty string.
    EXPECT_EQ(Label("SESText"), "authored SESText");
    EXPECT_EQ(Label("SensitivityText"), "55.5");
    EXPECT_EQ(Label("AIMSensitivityText"), "-3");
    // Anything but "TURKISH" is English, and is written back as such.
    EXPECT_EQ(Settings().GetString("Language"), "ENGLISH");
    EXPECT_EQ(Label("LanguageText"), "ENGLISH");
    EXPECT_TRUE(host->effects.calls.empty());
    // Steps from unlisted values are refused too, so the fields keep their words.
    Rows().GeriAyarlarQuality();
    Rows().IleriAyarlarSES();
    EXPECT_EQ(Rows().Quality, "Ultra");
    EXPECT_EQ(Rows().SES, "loud");
}

// A stored sensitivity the game cannot read as a finite float is replaced by the first-run value, in the
// store too, so the look never reads it.
TEST_F(SettingsRowsTest, ASensitivityThatIsNotAFiniteNumberReadsAsTheFirstRunValue)
{
    // The process id keeps test processes that run side by side out of one another's folder.
    const std::string folder = ::testing::TempDir() + "/vh-settings-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/settings.db";
    {
        // Writing through the store first makes the entries that the UPDATE statements need. The
        // scope closes it before the file is opened directly.
        platform::SqliteKeyValueStore store(file);
        store.SetFloat("Sensitivity", 2.f);
        store.SetFloat("AIMSensitivity", 2.f);
        store.Flush();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // SQLite takes 9e999, too large for a double, as infinity, and the other entry becomes a word:
    // one number that is not finite and one value that is no number.
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE entries SET value = 9e999 WHERE name = 'Sensitivity';"
                           "UPDATE entries SET value = 'fast' WHERE name = 'AIMSensitivity';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Replaces the fixture's memory stores, so Backing() no longer shows the store in use. This
    // must come before ApplyStored() reads the settings.
    GameStores::Use(std::make_unique<platform::SqliteKeyValueStore>(file),
                    std::make_unique<platform::MemoryKeyValueStore>("save"));
    Build();
    Rows().ApplyStored();
    // The first-run values differ, 1 here and 0.5 for aiming. Neither is the 2 written at first,
    // so an old value could not pass.
    EXPECT_EQ(Rows().Sensitivity, 1.f);
    EXPECT_EQ(Rows().AIMSensitivity, 0.5f);
    EXPECT_EQ(Label("SensitivityText"), "1");
    // The fallback of -1 would show that the entry is missing, so reading 1 means it was really
    // written.
    EXPECT_EQ(Settings().GetFloat("Sensitivity", -1.f), 1.f) << "written back";
    EXPECT_EQ(Settings().GetFloat("AIMSensitivity", -1.f), 0.5f);
    EXPECT_LOGGED(world.Log(), "\"Sensitivity\" holds no finite number (unreadable); using 1 and writing it back");
    // Closed first, so that the next store reads what reached the file. The fixture's destructor
    // calls Close() once more.
    GameStores::Close();
    {
        platform::SqliteKeyValueStore reopened(file);
        EXPECT_EQ(reopened.GetFloat("Sensitivity", -1.f), 1.f) << "and flushed";
    }
    std::filesystem::remove_all(folder);
}

// ----- language -----

TEST_F(SettingsRowsTest, TheLanguageRowSwitchesOnlyTowardsTheOtherLanguage)
{
    Build();
    Rows().IngilizceYap();
    // The number of flushes tells a handler that did nothing from one that wrote the same language
    // again.
    const int flushes = Backing().FlushCount();
    Rows().IleriAyarlarDil();
    EXPECT_EQ(Backing().FlushCount(), flushes) << "already English";
    // GeriAyarlarDil goes to Turkish and IleriAyarlarDil to English; repeating either does
    // nothing.
    Rows().GeriAyarlarDil();
    EXPECT_EQ(Rows().Language, "TURKISH");
    EXPECT_EQ(Backing().Reopened().GetString("Language"), "TURKISH");
    EXPECT_EQ(Label("LanguageText"), "TÜRKÇE");
    const int turkishFlushes = Backing().FlushCount();
    Rows().GeriAyarlarDil();
    EXPECT_EQ(Backing().FlushCount(), turkishFlushes) << "already Turkish";
    Rows().IleriAyarlarDil();
    EXPECT_EQ(Label("LanguageText"), "ENGLISH");
    EXPECT_EQ(Label("AQualityText"), "GRAPHICS");
}

TEST_F(SettingsRowsTest, TheHandlersArePublishedUnderTheirNames)
{
    Build();
    engine::OperationRegistry& ops = engine::OperationRegistry::Instance();
    const std::vector<std::string> names = ops.Names("RowsHost");
    // Publishing one handler more or less means changing this number.
    EXPECT_EQ(names.size(), 16u);
    Rows().Quality = "High";
    const auto* op = ops.Find("RowsHost", "GeriAyarlarQuality");
    ASSERT_NE(op, nullptr);
    // The operation gets the host, reaches its rows through the published getter and steps High to
    // Medium.
    op->call(*host, 0);
    EXPECT_EQ(Rows().Quality, "Medium");
}

// ----- the process locale -----

// Under a Turkish C locale glibc's toupper('i') is 'i' and strtod("1.5") stops at the point: labels, keys
// and the language test must not go through either. The locale is built into a folder of the test's own.
TEST_F(SettingsRowsTest, ATurkishProcessLocaleChangesNoLabelAndNoKey)
{
    const std::string folder = ::testing::TempDir() + "/vh-locale-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    const std::string command = "localedef -i tr_TR -f UTF-8 '" + folder + "/tr_TR.UTF-8' >/dev/null 2>&1";
    // localedef can return a failure for mere warnings and still write the locale, so the test is
    // skipped just when the output is missing too.
    if (std::system(command.c_str()) != 0 && !std::filesystem::exists(folder + "/tr_TR.UTF-8"))
        GTEST_SKIP() << "localedef could not build tr_TR.UTF-8 (install the locales package)";
    const char* previousPath = std::getenv("LOCPATH");
    // Copied, because setenv may invalidate the string from getenv. After that previousPath serves
    // as a flag: null means the variable was not set and must be unset again.
    const std::string savedPath = previousPath ? previousPath : "";
    ::setenv("LOCPATH", folder.c_str(), 1);
    // A null argument only asks for the current locale. The next call may overwrite the result,
    // hence the copy.
    const std::string savedLocale = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "tr_TR.UTF-8"))
    {
        // The environment belongs to the whole process, so it is put back before skipping as well.
        previousPath ? ::setenv("LOCPATH", savedPath.c_str(), 1) : ::unsetenv("LOCPATH");
        GTEST_SKIP() << "the locale built in " << folder << " does not load";
    }
    // The trap is armed.
    EXPECT_EQ(std::strtod("1.5", nullptr), 1.0);

    // Turkish writes a decimal comma, which is why strtod gave 1 above. From here on, a label made
    // by the locale's rules would read "1,1".
    Build();
    Store("Language", "TURKISH");
    Store("Quality", "High");
    Settings().SetFloat("Sensitivity", 1.1f);
    Settings().SetFloat("AIMSensitivity", 0.5f);
    Rows().ApplyStored();
    EXPECT_EQ(Label("SensitivityText"), "1.1");
    EXPECT_EQ(Rows().Language, "TURKISH");
    EXPECT_EQ(Label("QualityText"), "YÜKSEK");
    Rows().IleriAyarlarAIMSensitivity();
    EXPECT_EQ(Label("AIMSensitivityText"), "0.6");
    EXPECT_EQ(Settings().GetString("Language"), "TURKISH");
    EXPECT_TRUE(SettingsStore::IsTurkish());

    // The checks since the switch are EXPECTs, so a failed one still gets here and later tests in
    // the process have the old locale back.
    std::setlocale(LC_ALL, savedLocale.c_str());
    previousPath ? ::setenv("LOCPATH", savedPath.c_str(), 1) : ::unsetenv("LOCPATH");
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace vh::test
