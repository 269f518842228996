// The comfort settings' one reader of stored values, their rows (steps, ends, labels in both languages), and
// the console's way of setting them.
#include "ui/settings/ComfortSettings.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Config.h"
#include "engine/touch/TouchComponents.h"
#include "engine/touch/TouchStick.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "persistence/GameStores.h"
#include "persistence/SettingsStore.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "support/TestWorld.h"
#include "ui/settings/ComfortRows.h"
#include "ui/settings/IComfortTarget.h"
#include "ui/settings/UiSettingsComponents.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace vh::test
{
namespace
{

// Dereferences the result of Find unchecked, so the key has to be that of an existing row; the
// cases below rely on it.
const ComfortSetting& Setting(const char* key) { return *ComfortSettings::Find(key); }

// Each test runs against key-value stores held in memory, so what it stores reaches neither the
// disk nor the next test. Tests write raw values through Settings() or go through ComfortSettings,
// then read back by way of the label, the store or the scene.
class ComfortSettingsTest : public ::testing::Test
{
protected:
    // UseMemory puts the memory stores in force and hands them back; they are kept so that a test
    // can reach the settings store itself and look at its flushed state.
    ComfortSettingsTest() : stores(std::make_unique<GameStores::MemoryStores>(GameStores::UseMemory())) {}
    ~ComfortSettingsTest() override
    {
        // The windowed flag is static and outlives the fixture. Left on, it would turn the default
        // of PauseOnFocusLoss to ON for a later test that expects the headless one.
        ComfortSettings::SetWindowed(false);
        // Runs in the destructor's body, while the memory stores are still alive: members are
        // destroyed after it.
        GameStores::Close();
    }
    SettingsStore& Settings() { return SettingsStore::Get(); }

    TestWorld world;
    std::unique_ptr<GameStores::MemoryStores> stores;
};

// Whatever a damaged or edited store holds, the reader gives a value of the row.
TEST_F(ComfortSettingsTest, AStoredValueThatIsNoValueOfTheRowReadsAsTheNearestOrTheDefault)
{
    // One row of the table: store writes the raw value, past the checks Set would make, and
    // expected is the English label that Show gives for it.
    struct Case
    {
        const char* key;
        std::function<void(SettingsStore&)> store;
        std::string expected;
    };
    // Numbers outside the ends go to the nearer end (9 to 150 %, -3 to 75 %) and numbers between
    // two steps to the nearer step (1.26 to 125 %). The 3e38 is close to the largest float, so
    // turning it into an integer step before limiting it would overflow. A value of the wrong type
    // gives the default, except that a whole number serves a number row. Words must match exactly:
    // a stored "toggle" reads as HOLD, though the console takes it.
    const Case cases[] = {
        {"HudScale", [](SettingsStore&) {}, "100 %"},
        {"HudScale", [](SettingsStore& s) { s.SetFloat("HudScale", 1.25f); }, "125 %"},
        {"HudScale", [](SettingsStore& s) { s.SetFloat("HudScale", 9.f); }, "150 %"},
        {"HudScale", [](SettingsStore& s) { s.SetFloat("HudScale", -3.f); }, "75 %"},
        {"HudScale", [](SettingsStore& s) { s.SetFloat("HudScale", 1.26f); }, "125 %"},
        {"HudScale", [](SettingsStore& s) { s.SetString("HudScale", "huge"); }, "100 %"},
        {"FieldOfView", [](SettingsStore& s) { s.SetInt("FieldOfView", 90); }, "90°"},
        {"FieldOfView", [](SettingsStore& s) { s.SetFloat("FieldOfView", 3e38f); }, "100°"},
        {"TextSize", [](SettingsStore& s) { s.SetFloat("TextSize", 1.3f); }, "125 %"},
        {"GamepadSensitivity", [](SettingsStore& s) { s.SetFloat("GamepadSensitivity", 0.f); }, "0.1"},
        {"PadDeadZone", [](SettingsStore& s) { s.SetFloat("PadDeadZone", 0.35f); }, "35 %"},
        {"SprintMode", [](SettingsStore& s) { s.SetString("SprintMode", "TOGGLE"); }, "TOGGLE"},
        {"SprintMode", [](SettingsStore& s) { s.SetString("SprintMode", "toggle"); }, "HOLD"},
        {"SprintMode", [](SettingsStore& s) { s.SetFloat("SprintMode", 1.f); }, "HOLD"},
        {"InvertLookY", [](SettingsStore& s) { s.SetString("InvertLookY", ""); }, "OFF"},
    };
    for (const Case& c : cases)
    {
        // Many cases share a key, so a value left by the case before would hide what this one
        // reads, most of all in the first, which stores nothing.
        Settings().DeleteAll();
        c.store(Settings());
        EXPECT_EQ(ComfortSettings::Show(Setting(c.key)), c.expected) << c.key;
    }
}

TEST_F(ComfortSettingsTest, PauseOnFocusLossIsOnWhereAWindowCanLoseTheFocusAndOffHeadless)
{
    // Nothing is stored yet, so this is the default, and it follows the windowed flag set two
    // lines on.
    EXPECT_EQ(ComfortSettings::Choice(Setting("PauseOnFocusLoss")), "OFF");
    ComfortSettings::SetWindowed(true);
    EXPECT_EQ(ComfortSettings::Choice(Setting("PauseOnFocusLoss")), "ON");
    // The window is still there and the default still ON, so the OFF read next can come from
    // nowhere but the store.
    Settings().SetString("PauseOnFocusLoss", "OFF");
    EXPECT_EQ(ComfortSettings::Choice(Setting("PauseOnFocusLoss")), "OFF") << "the player's choice holds";
}

TEST_F(ComfortSettingsTest, TheConsoleSetsValuesOfTheRowAndRefusesTheRest)
{
    // When accepted is false, shown stays empty and is not compared.
    struct Case
    {
        const char* key;
        const char* text;
        bool accepted;
        std::string shown;
    };
    // Unlike the reader, the console does not round: 1.52 lies between steps and is refused. 1.55
    // is on the 5 % grid but past the end at 1.5. "nan" parses as a float in the standard library
    // yet compares false with both ends, so a check that merely asks "below or above?" would let
    // it in. The percent sign is taken on a row shown in percent and refused on one shown in
    // degrees. Words may be typed in lower case.
    const Case cases[] = {
        {"HudScale", "1.5", true, "150 %"},  {"HudScale", "150%", true, "150 %"},
        {"HudScale", "1.52", false, ""},     {"HudScale", "1.55", false, ""},
        {"HudScale", "nan", false, ""},      {"HudScale", "big", false, ""},
        {"FieldOfView", "95", true, "95°"},  {"FieldOfView", "95%", false, ""},
        {"FieldOfView", "101", false, ""},   {"SprintMode", "toggle", true, "TOGGLE"},
        {"SprintMode", "run", false, ""},    {"GamepadSensitivity", "0.3", true, "0.3"},
        {"StickDeadZone", "0", true, "0 %"}, {"TextSize", "2", true, "200 %"},
    };
    for (const Case& c : cases)
    {
        Settings().DeleteAll();
        std::string why;
        // Set reports a refusal twice, by its result and by a reason written into why, which the
        // console can show.
        EXPECT_EQ(ComfortSettings::Set(Setting(c.key), c.text, why), c.accepted) << c.key << " " << c.text;
        if (c.accepted)
        {
            EXPECT_EQ(ComfortSettings::Show(Setting(c.key)), c.shown);
            // Reopened gives the store as a new start would find it, so the key being there means
            // that Set flushed by itself, with no separate call.
            EXPECT_TRUE(static_cast<platform::MemoryKeyValueStore&>(stores->settings).Reopened().HasKey(c.key))
                << "flushed";
        }
        else
        {
            EXPECT_FALSE(why.empty());
            // The store was emptied at the top of the loop, so a key found here would mean that
            // Set wrote before it had finished checking.
            EXPECT_FALSE(Settings().HasKey(c.key)) << c.key << " " << c.text;
        }
    }
}

TEST_F(ComfortSettingsTest, RepairWritesBackWhatCannotBeReadOnceAndLeavesGoodValuesAlone)
{
    // Two kinds of damage and one good value: text in a number row, a number off the grid, and
    // 1.5, which is a step of TextSize.
    Settings().SetString("HudScale", "huge");
    Settings().SetFloat("FieldOfView", 72.f);
    Settings().SetFloat("TextSize", 1.5f);
    ComfortSettings::RepairStored();
    // The line names the type found in the store and the value used instead, here the default,
    // since "huge" has no nearest step.
    const std::string hudLine =
        "\"HudScale\" holds a value its row cannot read (string); using 100 % and writing it back";
    // 72 has a nearest step, so the repair takes 70 and not the default.
    const std::string fovLine =
        "\"FieldOfView\" holds a value its row cannot read (float); using 70° and writing it back";
    EXPECT_TRUE(world.ExpectLogged(hudLine));
    EXPECT_TRUE(world.ExpectLogged(fovLine)) << "72 is off the grid of 5° steps";
    EXPECT_EQ(Settings().GetFloat("HudScale"), 1.f);
    EXPECT_EQ(Settings().GetFloat("FieldOfView"), 70.f);
    EXPECT_EQ(Settings().GetFloat("TextSize"), 1.5f);
    // The first call left 1 and 70 in the store, both values of their rows, so a second call has
    // nothing to repair and the counts below stay at 1.
    ComfortSettings::RepairStored();
    EXPECT_EQ(world.Log().Count(hudLine), 1);
    EXPECT_EQ(world.Log().Count(fovLine), 1);
}

// ----- rows -----

class RowsHost : public engine::Component
{
public:
    // Passes the component's own configuration on, so the scene can name the label of each row by
    // a key such as HudScaleText.
    void Configure(const engine::Config& c) override { rows.Configure(c); }
    ComfortRows rows;
};

// Counts the calls it gets. It is a component and an IComfortTarget by separate bases, so ApplyTo
// has to find it by the interface, knowing nothing of this class.
class Target : public engine::Component, public IComfortTarget
{
public:
    void ApplyComfort() override { ++applied; }
    int applied = 0;
};

TEST_F(ComfortSettingsTest, RowsStepOnTheGridStopAtTheEndsAndWriteTheirLabelsInTheLanguage)
{
    engine::RegisterUiComponents();
    // The scene names this type, so it has to be registered before BuildScene reads it.
    engine::ComponentRegistry::Instance().Register<RowsHost>("ComfortRowsHost");
    ASSERT_TRUE(world.BuildScene(R"({"objects": [
      {"name": "Host", "components": [{"type": "ComfortRowsHost", "HudScaleText": "/Canvas/Hud",
                                        "SprintModeText": "/Canvas/Sprint"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Sprint", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})"));
    ComfortRows& rows = world.GetScene().Find("Host")->GetComponent<RowsHost>()->rows;
    int changes = 0;
    rows.OnChanged([&] { ++changes; });
    const ComfortSetting& hud = Setting("HudScale");
    // From the default of 100 %, ten steps of 5 reach 150 %, the upper end.
    for (int i = 0; i < 10; ++i)
        rows.Step(hud, +1);
    EXPECT_EQ(rows.ValueLabel("HudScaleText")->GetText(), "150 %");
    // Compared exactly on purpose: adding 0.05 ten times in floats could drift off 1.5, and a
    // drifted value would no longer be the end of the row.
    EXPECT_EQ(Settings().GetFloat("HudScale"), 1.5f) << "ten steps of 5 % from 100 stop at 150, exactly";
    EXPECT_EQ(changes, 10);
    // At the end Step returns false and does not call OnChanged, so a listener is not made to
    // apply a value that is already in force.
    EXPECT_FALSE(rows.Step(hud, +1));
    EXPECT_EQ(changes, 10) << "nothing changed at the end";
    // Fifteen steps of 5 down from 150 make 75, the lower end, again compared exactly.
    for (int i = 0; i < 15; ++i)
        rows.Step(hud, -1);
    EXPECT_EQ(Settings().GetFloat("HudScale"), 0.75f);

    const ComfortSetting& sprint = Setting("SprintMode");
    // Nothing is stored for this row, so it stands at HOLD, its first word; rows of words stop at
    // their ends as number rows do and do not wrap round.
    EXPECT_FALSE(rows.Step(sprint, -1)) << "already the first word";
    EXPECT_TRUE(rows.Step(sprint, +1));
    EXPECT_EQ(rows.ValueLabel("SprintModeText")->GetText(), "TOGGLE");
    // The language is stored as well as passed on the next line, because Step takes no language
    // and its label further down must still come out in Turkish.
    Settings().SetString("Language", "TURKISH");
    rows.WriteValueLabels(Language::Turkish);
    EXPECT_EQ(rows.ValueLabel("SprintModeText")->GetText(), "AÇ-KAPA");
    EXPECT_EQ(rows.ValueLabel("HudScaleText")->GetText(), "75 %");
    rows.Step(sprint, -1);
    EXPECT_EQ(rows.ValueLabel("SprintModeText")->GetText(), "BASILI TUT") << "a step writes in the language";
}

TEST_F(ComfortSettingsTest, ApplyToReachesEveryTargetOfTheSceneActiveOrNot)
{
    engine::ComponentRegistry::Instance().Register<Target>("ComfortTarget");
    ASSERT_TRUE(world.BuildScene(R"({"objects": [
      {"name": "A", "components": [{"type": "ComfortTarget"}]},
      {"name": "B", "active": false, "components": [{"type": "ComfortTarget"}]}]})"));
    ComfortSettings::ApplyTo(world.GetScene());
    // Exactly one call each: 0 would mean that the inactive object was passed over, 2 that a
    // target was reached twice.
    for (const char* name : {"A", "B"})
        EXPECT_EQ(world.GetScene().FindByPath(std::string("/") + name)->GetComponent<Target>()->applied, 1) << name;
}

TEST_F(ComfortSettingsTest, TheMovementStickTakesTheStoredDeadZone)
{
    engine::RegisterUiComponents();
    engine::RegisterTouchComponents();
    RegisterUiSettingsComponents();
    ASSERT_TRUE(world.BuildScene(R"({"objects": [
      {"name": "TouchControls", "components": [{"type": "Canvas"}], "children": [
        {"name": "MoveStick", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "TouchStick"}]}]},
      {"name": "Comfort", "components": [{"type": "TouchControlsSettings", "m_TouchControls": "/TouchControls"}]}]})"));
    // The first step lets the settings component start and hand the dead zone to the stick below
    // its root, before anything was stored or applied by the test.
    world.Step();
    auto* stick = world.GetScene().FindByPath("/TouchControls/MoveStick")->GetComponent<engine::TouchStick>();
    EXPECT_FLOAT_EQ(stick->m_DeadZone, 0.1f) << "a new install's";
    std::string why;
    // Set writes 0.3 to the store, and ApplyTo then carries it to the stick that already exists in
    // the scene.
    ASSERT_TRUE(ComfortSettings::Set(Setting("StickDeadZone"), "30%", why));
    ComfortSettings::ApplyTo(world.GetScene());
    EXPECT_FLOAT_EQ(stick->m_DeadZone, 0.3f);
}

} // namespace
} // namespace vh::test
