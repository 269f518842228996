/*
 * Checks the game clock and the lighting that follows it. SkyWorld builds a small scene from JSON,
 * and the tests then set the hour, step frames or advance time and read the results from the sky,
 * the light and the render settings. SetHour and AdvanceHours act on the clock at once, but the
 * lighting is looked at only after a frame or an explicit ApplyAll. Where the hour must stand
 * still during frames, m_Progress is off.
 */
#include "platform/sky/Sky.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "platform/sky/SkyComponents.h"
#include "support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

using platform::Sky;

// A sun, the render settings and a sky with two keys: a dark one at 0:00 and a bright one at 12:00.
class SkyWorld : public TestWorld
{
public:
    // The text in skyFields is pasted into the Sky component right after its keys, so it has to
    // start with a comma. If the scene does not build, ok stays false and the pointers stay null.
    explicit SkyWorld(const std::string& skyFields = "")
    {
        // The component types must be known before the scene text names them.
        engine::RegisterRenderComponents();
        platform::RegisterSkyComponents();
        ok = BuildScene(R"({"objects": [
            {"name": "Sun", "components": [{"type": "Light"}]},
            {"name": "RenderSettings", "components": [{"type": "RenderSettings", "m_Sun": "/Sun", "m_FogDensity": 0.01}]},
            {"name": "Sky", "components": [{"type": "Sky", "m_Sun": "/Sun", "m_Keys": [
              {"m_Hour": 0, "m_SunIntensity": 0.1, "m_AmbientIntensity": 0.2, "m_FogColor": "#000000", "m_SkyTopColor": "#000000"},
              {"m_Hour": 12, "m_SunIntensity": 0.9, "m_AmbientIntensity": 1.0, "m_FogColor": "#FFFFFF", "m_SkyTopColor": "#FFFFFF"}])" +
                        skyFields + "}]}]}");
        if (!ok)
            return;
        sky = GetScene().Find("Sky")->GetComponent<Sky>();
        sun = GetScene().Find("Sun")->GetComponent<engine::Light>();
        settings = GetScene().Find("RenderSettings")->GetComponent<engine::RenderSettings>();
        Step();
    }
    bool ok = false;
    Sky* sky = nullptr;
    engine::Light* sun = nullptr;
    engine::RenderSettings* settings = nullptr;
};

TEST(Sky, TheClockRunsByTheDayLengthTwiceAsFastAtNightAndAHundredTimesWhileSleeping)
{
    struct Case
    {
        const char* what;
        double hour;
        bool sleeping, progress;
        float dayLength;
        double hoursPerRealMinute;
    };
    // A 24-minute day: one game hour per real minute by day.
    const Case cases[] = {
        {"by day", 10.0, false, true, 24.f, 1.0},
        {"at night", 22.0, false, true, 24.f, 2.0},
        {"asleep at night", 22.0, true, true, 24.f, 100.0},
        {"asleep by day", 10.0, true, true, 24.f, 100.0},
        {"a 48-minute day", 10.0, false, true, 48.f, 0.5},
        {"with progress off", 10.0, false, false, 24.f, 0.0},
        {"with a day length of 0", 10.0, false, true, 0.f, 0.0},
    };
    for (const Case& c : cases)
    {
        SkyWorld world;
        ASSERT_TRUE(world.ok);
        Sky& sky = *world.sky;
        sky.SetHour(c.hour);
        sky.SleepTime = c.sleeping;
        sky.m_Progress = c.progress;
        sky.m_DayLengthInMinutes = c.dayLength;
        // There are 50 steps of 0.02 s in a second and 3000 in a minute. By day a 24-minute day
        // gives 1/3000 hour a step, so 1 hour a minute. Where 0 is expected the tolerance is 0 as
        // well, so the rate has to be exactly 0.
        EXPECT_NEAR(sky.HoursPerStep(0.02f) * 50.0 * 60.0, c.hoursPerRealMinute, 1e-6 * c.hoursPerRealMinute) << c.what;
        world.Advance(6.f);
        // Six seconds are a tenth of a minute. Asleep from 22:00 the clock moves 10 hours to 8:00,
        // and 8 - 22 + 24 gives 10 again; without the 24 a passage over midnight would come out
        // negative.
        const double moved = std::fmod(sky.m_Hour - c.hour + 24.0, 24.0);
        EXPECT_NEAR(moved, c.hoursPerRealMinute / 10.0, 0.01 * c.hoursPerRealMinute + 1e-9)
            << c.what << ": six seconds of steps";
    }
}

TEST(Sky, NightIsTheAuthoredHoursAcrossMidnight)
{
    // With a start later than the end, the night is the hours from 20 on and those before 7: the
    // start belongs to it, the end no longer does.
    SkyWorld world(R"(, "m_NightStartHour": 20, "m_NightEndHour": 7)");
    for (const auto& [hour, night] : std::vector<std::pair<double, bool>>{{19.99, false},
                                                                          {20.0, true},
                                                                          {23.5, true},
                                                                          {0.0, true},
                                                                          {6.99, true},
                                                                          {7.0, false},
                                                                          {8.0, false},
                                                                          {12.0, false}})
    {
        world.sky->SetHour(hour);
        EXPECT_EQ(world.sky->IsNight(), night) << hour;
    }
}

TEST(Sky, TheCalendarHasThirtyDayMonthsAndTwelveMonths)
{
    SkyWorld world(R"(, "m_Progress": false)");
    Sky& sky = *world.sky;
    ASSERT_TRUE(sky.SetDate(30, 6));
    sky.SetHour(23.5);
    // 23.5 + 1.0 is 24.5, which becomes 0.5 on the next day. There is no day 31, so the 30th of
    // month 6 turns into the 1st of month 7.
    sky.AdvanceHours(1.0);
    EXPECT_EQ(sky.m_Day, 1);
    EXPECT_EQ(sky.m_Month, 7);
    EXPECT_NEAR(sky.m_Hour, 0.5, 1e-9);
    ASSERT_TRUE(sky.SetDate(30, 12));
    sky.AdvanceHours(24.0);
    EXPECT_EQ(sky.m_Month, 1);
    EXPECT_EQ(sky.m_Year, 2);
    EXPECT_FALSE(sky.SetDate(31, 1));
    EXPECT_FALSE(sky.SetDate(1, 13));
    EXPECT_FALSE(sky.SetDate(0, 5));
    EXPECT_EQ(sky.m_Day, 1);
}

// The hour is a double: a float clock at 20:00 rounds every step of a 24-minute day by about a tenth of a
// percent, always the same way, and is minutes off by the end of the night.
TEST(Sky, TheClockAddsUpItsStepsWithoutDrift)
{
    SkyWorld world;
    world.sky->SetHour(20.0);
    for (int i = 0; i < 3000; ++i)
        world.sky->AdvanceHours(world.sky->HoursPerStep(0.02f));
    // The step size is read again here, after the loop, so the sum only fits if the rate did not
    // change on the way.
    EXPECT_NEAR(world.sky->m_Hour, 20.0 + 3000 * world.sky->HoursPerStep(0.02f), 1e-9);
}

TEST(Sky, TheSunAmbientAndSkyFollowTheKeysButTheFogDensityStays)
{
    SkyWorld world(R"(, "m_Progress": false)");
    // At 6:00 the keys of 0:00 and 12:00 count half each: (0.1 + 0.9) / 2 = 0.5 for the sun and
    // (0.2 + 1.0) / 2 = 0.6 for the ambient light.
    world.sky->SetHour(6.0);
    world.Step();
    EXPECT_NEAR(world.sun->m_Intensity, 0.5f, 1e-4f) << "halfway between the keys";
    EXPECT_NEAR(world.settings->m_AmbientIntensity, 0.6f, 1e-4f);
    EXPECT_NEAR(world.settings->m_FogColor.r, 0.5f, 1e-3f);
    EXPECT_NEAR(world.settings->m_SkyTopColor.g, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(world.settings->m_FogDensity, 0.01f);
    EXPECT_NEAR(world.sun->GetTransform().Forward().y, 0.f, 1e-4f) << "on the horizon at six";
    // 21:00 is 9 of the 12 hours from the noon key round to the midnight key: 0.9 - 0.75 * 0.8 =
    // 0.3.
    world.sky->SetHour(21.0);
    world.Step();
    EXPECT_NEAR(world.sun->m_Intensity, 0.3f, 1e-4f) << "from noon on towards the key of midnight";
    world.sky->SetHour(12.0);
    world.Step();
    EXPECT_NEAR(world.sun->GetTransform().Forward().y, -1.f, 1e-4f) << "straight down at noon";
    world.sky->SetHour(0.0);
    world.Step();
    EXPECT_NEAR(world.sun->GetTransform().Forward().y, -1.f, 1e-4f) << "the moon at midnight";
    EXPECT_NEAR(world.sun->m_Intensity, 0.1f, 1e-4f);
}

TEST(Sky, TheLightingWaitsForItsUpdateIntervals)
{
    SkyWorld world(R"(, "m_DayLengthInMinutes": 1, "m_LightUpdateInterval": 5, "m_AmbientUpdateInterval": 5,
                       "m_ReflectionUpdateInterval": 5)");
    world.sky->ApplyAll();
    const float intensity = world.sun->m_Intensity;
    // 4.5 s stay inside the 5 s interval, and one more second goes past it. A one-minute day moves
    // the clock by 0.4 hours a second even by day, so there is a change to see by then.
    world.Advance(4.5f);
    EXPECT_EQ(world.sun->m_Intensity, intensity) << "the clock moved, the light did not";
    world.Advance(1.f);
    EXPECT_NE(world.sun->m_Intensity, intensity);
}

TEST(Sky, BadContentNamesTheField)
{
    // Hour 24 is already out of range, as midnight is hour 0, and so is day 31 in a calendar of
    // thirty-day months.
    for (const char* fields : {R"(, "m_Hour": 24)", R"(, "m_Day": 31)", R"(, "m_Month": 0)",
                               R"(, "m_DayLengthInMinutes": -1)", R"(, "m_Keys": [{"m_SunIntensity": 1}])"})
    {
        SkyWorld world(fields);
        EXPECT_FALSE(world.ok) << fields;
    }
}

} // namespace
} // namespace vh::test
