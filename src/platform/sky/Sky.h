#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "platform/sky/SkyKey.h"

#include <vector>

namespace vh::engine
{
class Light;
}

namespace vh::platform
{

// The day-night sky: a calendar of 30-day months and a clock that runs once per physics step, and the sun,
// the ambient light, the fog's colour and the sky's colours it sets by the hour from its keys (the fog's
// density is left to whoever owns it, the water). The clock moves (1440 ÷ m_DayLengthInMinutes) × step ÷ 3600
// hours a step while m_Progress is on: twice that at night, and 100 times that instead while SleepTime is
// set.
class Sky : public engine::Component
{
public:
    static constexpr int kDaysPerMonth = 30;
    static constexpr int kMonthsPerYear = 12;
    static constexpr float kNightSpeed = 2.f;
    static constexpr float kSleepSpeed = 100.f;

    // The hour is kept in double: a float's step at hour 20 is about 2 µs of sky time, below what one physics
    // step of a slow clock adds.
    double m_Hour = 12.0; // 0 <= hour < 24
    int m_Day = 1;        // 1..kDaysPerMonth
    int m_Month = 6;      // 1..kMonthsPerYear
    int m_Year = 1;
    // Night runs from m_NightStartHour to m_NightEndHour, across midnight.
    float m_NightStartHour = 20.f;
    float m_NightEndHour = 7.f;
    bool m_Progress = true;
    float m_DayLengthInMinutes = 24.f;
    bool SleepTime = false;
    // The sun (and, below the horizon, the moon); unset: the render settings' sun.
    engine::Ref<engine::Light> m_Sun;
    // The compass heading (degrees) towards which the sun sets.
    float m_SunHeading = 245.f;
    std::vector<SkyKey> m_Keys;
    // Seconds between two updates of the sun, of the ambient light and fog, and of the sky's colours (what
    // the water reflects); 0 updates every frame.
    float m_LightUpdateInterval = 0.f;
    float m_AmbientUpdateInterval = 0.f;
    float m_ReflectionUpdateInterval = 0.f;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    bool IsNight() const;
    // The clock's advance for one physics step of `step` seconds, in hours.
    double HoursPerStep(float step) const;
    // Moves the clock on by `hours` (0 or more), turning the days, months and years.
    void AdvanceHours(double hours);
    // Sets the hour (wrapped into 0..24) without turning the date.
    void SetHour(double hour);
    // False, changing nothing, for a day outside 1..kDaysPerMonth or a month outside 1..kMonthsPerYear.
    bool SetDate(int day, int month);
    // The key for the current hour.
    SkyKey CurrentKey() const;
    // Sets the sun, the ambient light and the sky now, whatever the intervals.
    void ApplyAll();

private:
    void ApplyLight(const SkyKey& key);
    void ApplyAmbient(const SkyKey& key) const;
    void ApplyReflection(const SkyKey& key) const;
    engine::Light* Sun() const;

    float m_LightTimer = 0.f;
    float m_AmbientTimer = 0.f;
    float m_ReflectionTimer = 0.f;
};

} // namespace vh::platform
