/*
 * Runs a calendar clock and turns its hour into light and sky colours. FixedUpdate moves the
 * clock, while Update adds up three timers and, for each one that is due, applies its share of the
 * blended key to the sun light or the render settings. CurrentKey picks the two keys around the
 * hour, from m_Keys or the built-in set, and blends them. SetHour overfills the timers so that the
 * next Update applies a jump, and ApplyAll applies everything at once and restarts them.
 */
#include "platform/sky/Sky.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace vh::platform
{
namespace
{
// Derives the ground's ambient colour from the sky's, darker and with blue cut the most: the noon
// key's (0.5, 0.56, 0.66) gives (0.275, 0.28, 0.297).
SkyKey Key(float hour, engine::Color sun, float sunIntensity, engine::Color ambient, float ambientIntensity,
           engine::Color fog, engine::Color top, engine::Color horizon)
{
    SkyKey k;
    k.m_Hour = hour;
    k.m_SunColor = sun;
    k.m_SunIntensity = sunIntensity;
    k.m_AmbientSkyColor = ambient;
    k.m_AmbientGroundColor = {ambient.r * 0.55f, ambient.g * 0.5f, ambient.b * 0.45f, 1.f};
    k.m_AmbientIntensity = ambientIntensity;
    k.m_FogColor = fog;
    k.m_SkyTopColor = top;
    k.m_SkyHorizonColor = horizon;
    return k;
}

// A plain day and night for a sky without keys of its own.
const std::vector<SkyKey>& DefaultKeys()
{
    // Kept in ascending hour order by hand: CurrentKey relies on it, and these keys do not go
    // through the sort in Configure.
    static const std::vector<SkyKey> keys = {
        Key(0.f, {0.55f, 0.62f, 0.85f}, 0.15f, {0.12f, 0.15f, 0.25f}, 0.6f, {0.05f, 0.07f, 0.12f},
            {0.02f, 0.03f, 0.08f}, {0.06f, 0.08f, 0.15f}),
        Key(6.f, {1.f, 0.6f, 0.4f}, 0.35f, {0.45f, 0.4f, 0.45f}, 0.7f, {0.8f, 0.6f, 0.5f}, {0.3f, 0.4f, 0.65f},
            {0.95f, 0.65f, 0.45f}),
        Key(12.f, {1.f, 0.95f, 0.86f}, 0.95f, {0.5f, 0.56f, 0.66f}, 0.9f, {0.74f, 0.84f, 0.92f}, {0.25f, 0.47f, 0.77f},
            {0.74f, 0.84f, 0.92f}),
        Key(18.5f, {1.f, 0.55f, 0.35f}, 0.35f, {0.45f, 0.38f, 0.4f}, 0.7f, {0.8f, 0.55f, 0.45f}, {0.28f, 0.35f, 0.6f},
            {0.95f, 0.55f, 0.35f}),
    };
    return keys;
}

// Hours from `from` forwards to `to`, across midnight.
double Forward(double from, double to)
{
    // fmod keeps the sign of to - from, so a span across midnight comes out negative and needs a
    // day added: from 18.5 to 0 gives -18.5, then 5.5.
    const double d = std::fmod(to - from, 24.0);
    return d < 0.0 ? d + 24.0 : d;
}

void ReadKey(const engine::Config& e, SkyKey& key)
{
    e.ReadRequired("m_Hour", key.m_Hour);
    e.Read("m_SunColor", key.m_SunColor);
    e.Read("m_SunIntensity", key.m_SunIntensity);
    e.Read("m_AmbientSkyColor", key.m_AmbientSkyColor);
    e.Read("m_AmbientGroundColor", key.m_AmbientGroundColor);
    e.Read("m_AmbientIntensity", key.m_AmbientIntensity);
    e.Read("m_FogColor", key.m_FogColor);
    e.Read("m_SkyTopColor", key.m_SkyTopColor);
    e.Read("m_SkyHorizonColor", key.m_SkyHorizonColor);
    // Must follow all the reads above, since a field counts as unknown when none of them asked for
    // it.
    for (const std::string& field : e.UnreadFields())
        e.Fail(field, "no such field");
    // The test is negated so that a NaN fails too. 24 is refused because midnight is written as 0.
    if (!(key.m_Hour >= 0.f && key.m_Hour < 24.f))
        e.Fail("m_Hour", "must be from 0 to below 24");
}
} // namespace

void Sky::Configure(const engine::Config& c)
{
    // The field is read as a float, and m_Hour is assigned only when it was read; otherwise the
    // double would be rounded by a trip through float.
    float hour = static_cast<float>(m_Hour);
    if (c.Read("m_Hour", hour))
        m_Hour = hour;
    c.Read("m_Day", m_Day);
    c.Read("m_Month", m_Month);
    c.Read("m_Year", m_Year);
    c.Read("m_NightStartHour", m_NightStartHour);
    c.Read("m_NightEndHour", m_NightEndHour);
    c.Read("m_Progress", m_Progress);
    c.Read("m_DayLengthInMinutes", m_DayLengthInMinutes);
    c.Read("SleepTime", SleepTime);
    c.ReadRef("m_Sun", m_Sun);
    c.Read("m_SunHeading", m_SunHeading);
    c.Read("m_LightUpdateInterval", m_LightUpdateInterval);
    c.Read("m_AmbientUpdateInterval", m_AmbientUpdateInterval);
    c.Read("m_ReflectionUpdateInterval", m_ReflectionUpdateInterval);
    if (const nlohmann::json* keys = c.List("m_Keys", "a list of sky keys"))
    {
        // A configured list replaces the keys held so far instead of adding to them.
        m_Keys.clear();
        for (std::size_t i = 0; i < keys->size(); ++i)
        {
            const engine::Config e = c.Element((*keys)[i], "field 'm_Keys', key " + std::to_string(i));
            if (!(*keys)[i].is_object())
            {
                e.FailEntry("expected an object");
                continue;
            }
            ReadKey(e, m_Keys.emplace_back());
        }
        // CurrentKey's search needs ascending hours, while content may list keys in any order.
        // Code that fills m_Keys directly has to keep that order itself.
        std::sort(m_Keys.begin(), m_Keys.end(), [](const SkyKey& a, const SkyKey& b) { return a.m_Hour < b.m_Hour; });
    }
    if (!(m_Hour >= 0.0 && m_Hour < 24.0))
        c.Fail("m_Hour", "must be from 0 to below 24");
    if (m_Day < 1 || m_Day > kDaysPerMonth)
        c.Fail("m_Day", "must be from 1 to 30");
    if (m_Month < 1 || m_Month > kMonthsPerYear)
        c.Fail("m_Month", "must be from 1 to 12");
    for (float hour : {m_NightStartHour, m_NightEndHour})
        if (!(hour >= 0.f && hour < 24.f))
            c.Fail(hour == m_NightStartHour ? "m_NightStartHour" : "m_NightEndHour", "must be from 0 to below 24");
    if (!(m_DayLengthInMinutes >= 0.f))
        c.Fail("m_DayLengthInMinutes", "must be 0 (a still clock) or more");
}

void Sky::Start() { ApplyAll(); }

// The start hour belongs to the night, the end hour does not. With the defaults, 20 to 7, the
// start is the larger, so either side of midnight counts: 22 and 3 are night, 12 is not. With
// equal hours there is no night.
bool Sky::IsNight() const
{
    const double start = m_NightStartHour, end = m_NightEndHour;
    if (start <= end)
        return m_Hour >= start && m_Hour < end;
    return m_Hour >= start || m_Hour < end;
}

// With a 24-minute day the clock runs 1440 / 24 = 60 times real time, so a step of 0.02 s adds 60
// * 0.02 / 3600 = 0.00033 hours, or 1.2 s of sky time. The guard also keeps a day length of 0 out
// of the division.
double Sky::HoursPerStep(float step) const
{
    if (!m_Progress || !(m_DayLengthInMinutes > 0.f))
        return 0.0;
    double hours = (1440.0 / m_DayLengthInMinutes) * step / 3600.0;
    if (SleepTime)
        hours *= kSleepSpeed;
    else if (IsNight())
        hours *= kNightSpeed;
    return hours;
}

// The speed comes from the hour before the step, so a step that crosses into night still runs
// wholly at the day's speed.
void Sky::FixedUpdate() { AdvanceHours(HoursPerStep(engine::Time::FixedDelta())); }

void Sky::AdvanceHours(double hours)
{
    if (!(hours > 0.0))
        return;
    m_Hour += hours;
    // Loops because one call may span several days: 23 plus 50 hours is 73, which takes three
    // turns to reach 1 and moves the date on three days.
    while (m_Hour >= 24.0)
    {
        m_Hour -= 24.0;
        if (++m_Day > kDaysPerMonth)
        {
            m_Day = 1;
            if (++m_Month > kMonthsPerYear)
            {
                m_Month = 1;
                ++m_Year;
            }
        }
    }
}

void Sky::SetHour(double hour)
{
    if (!std::isfinite(hour))
        return;
    // 25 becomes 1, and -1 stays -1 under fmod, then becomes 23.
    hour = std::fmod(hour, 24.0);
    m_Hour = hour < 0.0 ? hour + 24.0 : hour;
    // A new hour shows at once, whatever the intervals.
    m_LightTimer = m_AmbientTimer = m_ReflectionTimer = 1e9f;
}

bool Sky::SetDate(int day, int month)
{
    if (day < 1 || day > kDaysPerMonth || month < 1 || month > kMonthsPerYear)
        return false;
    m_Day = day;
    m_Month = month;
    return true;
}

SkyKey Sky::CurrentKey() const
{
    const std::vector<SkyKey>& keys = m_Keys.empty() ? DefaultKeys() : m_Keys;
    // A lone key is its own neighbour on both sides, so there is nothing to blend.
    if (keys.size() == 1)
        return keys.front();
    // The last key at or before the hour, across midnight, and the one after it.
    std::size_t next = 0;
    while (next < keys.size() && keys[next].m_Hour <= m_Hour)
        ++next;
    // Both indices wrap. With the built-in keys at 21.25, next is 4, so before is key 3 (18.5) and
    // after is key 0 (midnight); 2.75 of the 5.5 hours between them have passed, so t is 0.5. An
    // hour before the first key gives next = 0 and the same wrap to the last key.
    const SkyKey& before = keys[(next + keys.size() - 1) % keys.size()];
    const SkyKey& after = keys[next % keys.size()];
    const double span = Forward(before.m_Hour, after.m_Hour);
    // The span is 0 when all keys share one hour; t = 0 then yields the last of them.
    const float t = span > 0.0 ? static_cast<float>(Forward(before.m_Hour, m_Hour) / span) : 0.f;
    return SkyKey::Blend(before, after, std::clamp(t, 0.f, 1.f));
}

// The component's own light wins over the render settings' sun. Null when neither is there, which
// ApplyLight takes as nothing to do.
engine::Light* Sky::Sun() const
{
    if (engine::Light* sun = m_Sun.Get())
        return sun;
    const engine::RenderSettings* settings = engine::RenderSettings::Current();
    return settings ? settings->m_Sun.Get() : nullptr;
}

void Sky::ApplyLight(const SkyKey& key)
{
    engine::Light* sun = Sun();
    if (!sun)
        return;
    // Up at 6, overhead at 12, down at 18; the moon follows the same path through the night.
    double elevation = std::fmod((m_Hour - 6.0) * 15.0, 360.0);
    // Hours before 6 come out negative: 3 gives -45, which becomes 315.
    if (elevation < 0.0)
        elevation += 360.0;
    // Folding at 180 degrees brings the light back above the horizon for the night: 21 gives 225,
    // then 45, the same pitch as at 9 in the morning.
    const float pitch = static_cast<float>(std::fmod(elevation, 180.0));
    sun->GetTransform().SetRotation(engine::Math::Euler(pitch, m_SunHeading, 0.f));
    sun->m_Color = key.m_SunColor;
    sun->m_Intensity = key.m_SunIntensity;
}

void Sky::ApplyAmbient(const SkyKey& key) const
{
    if (engine::RenderSettings* settings = engine::RenderSettings::Current())
    {
        settings->m_AmbientSkyColor = key.m_AmbientSkyColor;
        settings->m_AmbientGroundColor = key.m_AmbientGroundColor;
        settings->m_AmbientIntensity = key.m_AmbientIntensity;
        settings->m_FogColor = key.m_FogColor;
    }
}

void Sky::ApplyReflection(const SkyKey& key) const
{
    if (engine::RenderSettings* settings = engine::RenderSettings::Current())
    {
        settings->m_SkyTopColor = key.m_SkyTopColor;
        settings->m_SkyHorizonColor = key.m_SkyHorizonColor;
    }
}

void Sky::ApplyAll()
{
    const SkyKey key = CurrentKey();
    ApplyLight(key);
    ApplyAmbient(key);
    ApplyReflection(key);
    // The next Update counts its intervals from here.
    m_LightTimer = m_AmbientTimer = m_ReflectionTimer = 0.f;
}

void Sky::Update()
{
    const float dt = engine::Time::Delta();
    m_LightTimer += dt;
    m_AmbientTimer += dt;
    m_ReflectionTimer += dt;
    const bool light = m_LightTimer >= m_LightUpdateInterval;
    const bool ambient = m_AmbientTimer >= m_AmbientUpdateInterval;
    const bool reflection = m_ReflectionTimer >= m_ReflectionUpdateInterval;
    if (!light && !ambient && !reflection)
        return;
    // Built only when something is due, and once, so parts updated in the same frame agree on the
    // hour.
    const SkyKey key = CurrentKey();
    if (light)
    {
        ApplyLight(key);
        // Restarts from 0 and drops the overshoot: with an interval of 1 s and frames of 0.3 s,
        // the light updates every 1.2 s.
        m_LightTimer = 0.f;
    }
    if (ambient)
    {
        ApplyAmbient(key);
        m_AmbientTimer = 0.f;
    }
    if (reflection)
    {
        ApplyReflection(key);
        m_ReflectionTimer = 0.f;
    }
}

} // namespace vh::platform
