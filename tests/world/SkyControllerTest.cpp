/*
 * Tests how the controller turns the sky's date into a day counter and texts in two languages,
 * stores and restores the time, and paces the lighting updates. SkyControllerWorld builds a small
 * scene with one sky and the four texts that the controller's fields name. A test that needs a
 * stored time creates the world unbuilt, writes to SaveStore and only then calls Build, since the
 * stored time is taken over as the scene starts. The stores are opened by the world's constructor
 * and closed by its destructor, so they may be used only while a world is alive.
 */
#include "world/SkyController.h"

#include "engine/render/RenderComponents.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "persistence/GameStores.h"
#include "persistence/SaveStore.h"
#include "persistence/SettingsStore.h"
#include "platform/sky/Sky.h"
#include "platform/sky/SkyComponents.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "support/TestWorld.h"
#include "world/WorldComponents.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

// A sky at 09:00 on day 1 of month 6 with its controller and the texts it writes, on memory stores.
class SkyControllerWorld : public TestWorld
{
public:
    // controllerFields is pasted straight after the controller's last JSON field, so it must begin
    // with a comma, as in , "AnaMenu": true. Pass build = false to fill the stores before the
    // scene starts.
    explicit SkyControllerWorld(const std::string& controllerFields = "", bool build = true)
    {
        engine::RegisterUiComponents();
        engine::RegisterRenderComponents();
        platform::RegisterSkyComponents();
        RegisterWorldComponents();
        stores = std::make_unique<GameStores::MemoryStores>(GameStores::UseMemory());
        fields = controllerFields;
        if (build)
            Build();
    }
    ~SkyControllerWorld() override { GameStores::Close(); }

    // Returns false and leaves controller and sky null when the scene does not load, so callers
    // assert the result or ok. The one frame at the end lets the controller start and write its
    // texts.
    bool Build()
    {
        ok = BuildScene(R"({"objects": [
            {"name": "Texts", "children": [
              {"name": "Day", "components": [{"type": "Text"}]}, {"name": "Day2", "components": [{"type": "Text"}]},
              {"name": "Info", "components": [{"type": "Text"}]}, {"name": "Title", "components": [{"type": "Text"}]}]},
            {"name": "Sky", "components": [
              {"type": "Sky", "m_Hour": 9, "m_Day": 1, "m_Month": 6, "m_Progress": false},
              {"type": "SkyController", "DayText": "Day", "DayText2": "Day2", "DayTextInfo": "Info",
               "DeathTitle": "Title")" +
                        fields + "}]}]}");
        if (!ok)
            return false;
        controller = GetScene().Find("Sky")->GetComponent<SkyController>();
        sky = controller->GetSky();
        Step();
        return true;
    }
    std::string Shown(const char* text) { return GetScene().Find(text)->GetComponent<engine::Text>()->GetText(); }
    // The cast holds because the constructor put memory stores in place; the concrete type is
    // needed for Reopened.
    platform::MemoryKeyValueStore& Save() { return static_cast<platform::MemoryKeyValueStore&>(stores->save); }

    std::unique_ptr<GameStores::MemoryStores> stores;
    std::string fields;
    bool ok = false;
    SkyController* controller = nullptr;
    platform::Sky* sky = nullptr;
};

TEST(SkyController, TheDayCounterRunsFromMonthSixToElevenAndThenHolds)
{
    SkyControllerWorld world;
    ASSERT_TRUE(world.ok);
    EXPECT_EQ(world.Shown("Day"), "Day 1");
    struct Case
    {
        int day, month, number;
    };
    // Months count as 30 days from month 6, so the number is (month - 6) * 30 + day: 3/7 gives 30
    // + 3 = 33 and 30/11 gives 150 + 30 = 180. Dates outside months 6 to 11 stay at 180, even 5/3,
    // which comes earlier in the calendar year.
    for (const Case c : {Case{3, 7, 33}, Case{30, 6, 30}, Case{1, 7, 31}, Case{30, 11, 180}, Case{12, 12, 180},
                         Case{5, 3, 180}, Case{2, 6, 2}})
    {
        ASSERT_TRUE(world.sky->SetDate(c.day, c.month));
        world.Step();
        EXPECT_EQ(world.controller->DayNumber, c.number) << c.day << "/" << c.month;
        EXPECT_EQ(world.Shown("Day"), "Day " + std::to_string(c.number));
    }
    // The date is still 2/6 from the last case, so only the language changes, and the next frame
    // must rewrite the text.
    SettingsStore::Get().SetString("Language", "TURKISH");
    world.Step();
    EXPECT_EQ(world.Shown("Day"), "Gün 2");
}

TEST(SkyController, TheDeathScreenSpeaksTheCurrentLanguage)
{
    SkyControllerWorld world;
    ASSERT_TRUE(world.sky->SetDate(4, 7));
    world.Step();
    world.controller->SetDeathTexts();
    // 4/7 is 30 + 4 = 34.
    EXPECT_EQ(world.Shown("Day2"), "Day 34");
    EXPECT_EQ(world.Shown("Title"), "YOU\n<color=#FF0000>DIED</color>");
    EXPECT_EQ(world.Shown("Info"), "TIP: YOU CAN GET YOUR ITEMS BACK");
    SettingsStore::Get().SetString("Language", "TURKISH");
    // No frame runs after the language change: SetDeathTexts has to look up the language itself on
    // each call.
    world.controller->SetDeathTexts();
    EXPECT_EQ(world.Shown("Day2"), "Gün 34");
    EXPECT_EQ(world.Shown("Title"), "SEN\n<color=#FF0000>ÖLDÜN</color>");
    EXPECT_EQ(world.Shown("Info"), "IPUCU: EŞYALARINI GERİ ALABİLİRSİN");
}

TEST(SkyController, ASaveAndAStartBringBackTheHourDayAndMonth)
{
    SkyControllerWorld world("", false);
    SaveStore& save = SaveStore::Get();
    save.SetFloat("Hour", 21.5f);
    save.SetInt("Day", 12);
    save.SetInt("Month", 8);
    ASSERT_TRUE(world.Build());
    EXPECT_NEAR(world.sky->m_Hour, 21.5, 1e-6);
    EXPECT_EQ(world.sky->m_Day, 12);
    EXPECT_EQ(world.sky->m_Month, 8);
    // 12/8 is two full months and 12 days: 60 + 12 = 72.
    EXPECT_EQ(world.controller->DayNumber, 72);
    world.sky->SetHour(3.25);
    world.controller->SaveGame();
    // The hour is stored as a float; 3.25 has an exact binary form, so nothing is lost on the way.
    EXPECT_FLOAT_EQ(save.GetFloat("Hour"), 3.25f);
    EXPECT_EQ(save.GetInt("Day"), 12);
}

TEST(SkyController, TheMainMenusSkyKeepsItsOwnTime)
{
    // The stored time is valid here, so the AnaMenu field alone must be what keeps the scene's
    // 09:00.
    SkyControllerWorld world(R"(, "AnaMenu": true)", false);
    SaveStore::Get().SetFloat("Hour", 21.5f);
    SaveStore::Get().SetInt("Day", 12);
    SaveStore::Get().SetInt("Month", 8);
    ASSERT_TRUE(world.Build());
    EXPECT_NEAR(world.sky->m_Hour, 9.0, 1e-6);
}

TEST(SkyController, AStoredTimeOutsideTheCalendarIsLoggedAndTheScenesSkyStays)
{
    struct Case
    {
        const char* what;
        float hour;
        int day, month;
    };
    // Each case breaks one value and keeps the other two valid, so every limit is tested by
    // itself. Day 31 is refused even in month 7, because months here have 30 days. All three
    // values must then stay the scene's own: one bad value discards the whole stored time.
    for (const Case c : {Case{"an hour of 25", 25.f, 3, 7}, Case{"an hour below 0", -1.f, 3, 7},
                         Case{"day 31", 10.f, 31, 7}, Case{"day 0", 10.f, 0, 7}, Case{"month 13", 10.f, 3, 13}})
    {
        SkyControllerWorld world("", false);
        SaveStore::Get().SetFloat("Hour", c.hour);
        SaveStore::Get().SetInt("Day", c.day);
        SaveStore::Get().SetInt("Month", c.month);
        ASSERT_TRUE(world.Build()) << c.what;
        EXPECT_NEAR(world.sky->m_Hour, 9.0, 1e-6) << c.what;
        EXPECT_EQ(world.sky->m_Day, 1) << c.what;
        EXPECT_EQ(world.sky->m_Month, 6) << c.what;
        bool logged = false;
        // Looks for a fixed part of the message, so the values printed around it do not matter.
        for (const engine::LogLine& line : world.Log().Lines())
            logged = logged || line.text.find("are not a time of the calendar") != std::string::npos;
        EXPECT_TRUE(logged) << c.what;
    }
    SkyControllerWorld world("", false);
    // A text under a key that is read as a number must not change the hour either.
    SaveStore::Get().SetString("Hour", "noon");
    ASSERT_TRUE(world.Build());
    EXPECT_NEAR(world.sky->m_Hour, 9.0, 1e-6) << "a key of text";
}

// The reset writes at once, but like the rest of a start-over it is committed with the next save: a kill
// before it undoes all of it.
TEST(SkyController, SifirlaWritesTheFirstMorningAtOnceAndCommitsWithTheNextSave)
{
    SkyControllerWorld world;
    // Moves the sky away from the first morning, so the checks below can hold only if the reset
    // really sets every value.
    world.sky->SetDate(20, 9);
    world.sky->SetHour(15.0);
    world.controller->Sıfırla();
    EXPECT_NEAR(world.sky->m_Hour, 7.0, 1e-9);
    EXPECT_EQ(world.sky->m_Day, 1);
    EXPECT_EQ(world.sky->m_Month, 6);
    // No frame has run since the reset, so the counter must be updated by the call itself.
    EXPECT_EQ(world.controller->DayNumber, 1);
    EXPECT_FLOAT_EQ(SaveStore::Get().GetFloat("Hour"), 7.f);
    EXPECT_EQ(SaveStore::Get().GetInt("Day"), 1);
    EXPECT_EQ(SaveStore::Get().GetInt("Month"), 6);
    // SaveStore already returns the new values, while Reopened shows what a restart would find.
    // The key appears there only after Flush.
    EXPECT_FALSE(world.Save().Reopened().HasKey("Hour")) << "not committed by itself";
    SaveStore::Get().Flush();
    EXPECT_EQ(world.Save().Reopened().GetInt("Month"), 6);
}

TEST(SkyController, TheLightingUpdatesEveryFrameForFiveSecondsAfterTheStartThenEveryFive)
{
    SkyControllerWorld world;
    // An interval of 0 means an update every frame. The frame run by Build has already let the
    // controller set it.
    EXPECT_EQ(world.sky->m_LightUpdateInterval, 0.f);
    EXPECT_EQ(world.sky->m_AmbientUpdateInterval, 0.f);
    EXPECT_EQ(world.sky->m_ReflectionUpdateInterval, 0.f);
    // Just past the five seconds, so the switch to the slower interval must have happened.
    world.Advance(5.1f);
    EXPECT_EQ(world.sky->m_LightUpdateInterval, 5.f);
    EXPECT_EQ(world.sky->m_AmbientUpdateInterval, 5.f);
    EXPECT_EQ(world.sky->m_ReflectionUpdateInterval, 5.f);
}

} // namespace
} // namespace vh::test
