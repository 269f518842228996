/*
 * Lets the console set the sky's hour and date and print its state. Each command that changes
 * something checks its arguments before it looks for the sky, so a bad value is reported even in a
 * scene without one, and nothing is changed unless every check passes.
 */
#include "world/SkyConsoleCommands.h"

#include "console/Console.h"
#include "console/ConsoleCall.h"
#include "console/ConsoleFormat.h"
#include "engine/core/Engine.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "platform/sky/Sky.h"
#include "world/SkyController.h"

namespace vh
{
namespace
{
// Null when there is no controller and also when the controller has no sky, so callers can use
// GetSky() without testing it again.
SkyController* FindSky(ConsoleCall& call)
{
    SkyController* sky = call.GetEngine().ActiveScene().FindObjectOfType<SkyController>();
    return sky && sky->GetSky() ? sky : nullptr;
}

ConsoleResult NoSky() { return ConsoleResult::Error("the scene has no sky"); }

ConsoleResult Hour(ConsoleCall& call)
{
    float hour = 0.f;
    if (!call.Read(0, hour))
        return call.ArgumentError();
    // Negated so that NaN is refused too; 23.99 passes and 24 does not.
    if (!(hour >= 0.f && hour < 24.f))
        return call.BadArgument(0, "must be from 0 to below 24");
    SkyController* sky = FindSky(call);
    if (!sky)
        return NoSky();
    sky->GetSky()->SetHour(hour);
    return ConsoleResult::Ok();
}

ConsoleResult Date(ConsoleCall& call)
{
    int day = 0, month = 0;
    if (!call.Read(0, day) || !call.Read(1, month))
        return call.ArgumentError();
    // One limit serves for every month, as they all have kDaysPerMonth days.
    if (day < 1 || day > platform::Sky::kDaysPerMonth)
        return call.BadArgument(0, "must be from 1 to 30");
    if (month < 1 || month > platform::Sky::kMonthsPerYear)
        return call.BadArgument(1, "must be from 1 to 12");
    SkyController* sky = FindSky(call);
    if (!sky)
        return NoSky();
    sky->GetSky()->SetDate(day, month);
    // SetDate is called on the sky alone, so the controller's count is brought up to date here
    // rather than at its next Update. With 30-day months, "date 3 8" gives 3 + (8 - 6) * 30 = 63;
    // in month 5 the old number stays.
    sky->RefreshDayNumber();
    return ConsoleResult::Ok();
}

ConsoleResult PrintSky(ConsoleCall& call)
{
    SkyController* controller = FindSky(call);
    if (!controller)
        return NoSky();
    const platform::Sky& sky = *controller->GetSky();
    call.Print("hour " + ConsoleFormat::Number(sky.m_Hour));
    call.Print("day " + engine::NumberText::Whole(sky.m_Day));
    call.Print("month " + engine::NumberText::Whole(sky.m_Month));
    call.Print("day number " + engine::NumberText::Whole(controller->DayNumber));
    call.Print("night " + ConsoleFormat::Bool(sky.IsNight()));
    call.Print("sleep time " + ConsoleFormat::Bool(sky.SleepTime));
    return ConsoleResult::Ok();
}
} // namespace

void RegisterSkyCommands(Console& console)
{
    console.Register("hour", "hour H", Hour);
    console.Register("date", "date DAY MONTH", Date);
    console.Register("print sky", "print sky", PrintSky);
}

} // namespace vh
