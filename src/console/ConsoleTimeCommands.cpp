/*
 * Registers the wait, frames and timescale commands and implements the two delays behind them,
 * which take a follow-up step. A delay returns a Pending result whose step answers Continue until
 * the game time or frame count is reached, then runs the follow-up and passes on its result.
 * Nothing blocks, so the game keeps running during a wait.
 */
#include "console/Console.h"
#include "console/ConsoleCommands.h"
#include "console/ConsoleFormat.h"
#include "engine/core/Engine.h"

#include <memory>

namespace vh
{
namespace
{
constexpr float kSlowestTimeScale = 0.01f;
constexpr float kFastestTimeScale = 100.f;

ConsoleResult Done(ConsoleCall&) { return ConsoleResult::Ok(); }
} // namespace

ConsoleResult ConsoleCommands::AfterGameTime(ConsoleCall& call, float seconds, ConsoleResult::Step then)
{
    engine::TimeState& time = call.GetEngine().GetTime();
    // With the clock stopped, `now` would not reach `until` and the command would never finish, so
    // a positive wait is refused before it starts.
    if (seconds > 0.f && time.timeScale <= 0.f)
        return ConsoleResult::Error("the game clock is stopped (timescale 0); use frames N");
    const double until = time.now + static_cast<double>(seconds);
    // Nothing to wait for: the follow-up runs within this call, not a frame later, and an empty
    // one counts as success.
    if (seconds <= 0.f)
        return then ? then(call) : ConsoleResult::Ok();
    return ConsoleResult::Pending([until, then = std::move(then)](ConsoleCall& c) {
        // Frame times are floats: a wait of 1 s at 1/60 s frames must end after 60 frames, not 61.
        if (c.GetEngine().GetTime().now + 1e-6 < until)
            return ConsoleResult::Continue();
        return then ? then(c) : ConsoleResult::Ok();
    });
}

ConsoleResult ConsoleCommands::AfterFrames(ConsoleCall& call, int frames, ConsoleResult::Step then)
{
    if (frames <= 0)
        return then ? then(call) : ConsoleResult::Ok();
    // A std::function can be copied; the shared counter makes all copies of the step count down
    // the same number.
    auto left = std::make_shared<int>(frames);
    return ConsoleResult::Pending([left, then = std::move(then)](ConsoleCall& c) {
        // With 3 frames the first two calls leave 2 and 1 and continue; the third reaches 0 and
        // runs the follow-up.
        if (--*left > 0)
            return ConsoleResult::Continue();
        return then ? then(c) : ConsoleResult::Ok();
    });
}

void ConsoleCommands::RegisterTime(Console& console)
{
    console.Register("wait", "wait SECONDS", [](ConsoleCall& call) {
        float seconds = 0.f;
        if (!call.ReadSeconds(0, seconds))
            return call.ArgumentError();
        return AfterGameTime(call, seconds, Done);
    });
    console.Register("frames", "frames N", [](ConsoleCall& call) {
        int frames = 0;
        if (!call.Read(0, frames))
            return call.ArgumentError();
        // AfterFrames would take a negative count as already done, so the mistake has to be
        // reported here. Zero is allowed and finishes at once.
        if (frames < 0)
            return call.BadArgument(0, "must not be negative");
        return AfterFrames(call, frames, Done);
    });
    console.Register("timescale", "timescale S", [](ConsoleCall& call) {
        float scale = 0.f;
        if (!call.Read(0, scale))
            return call.ArgumentError();
        if (scale < 0.f)
            return call.BadArgument(0, "must not be negative");
        // Slower than 0.01 the clock seems stopped but waits never end; faster than 100
        // a frame holds more fixed steps than it can run.
        if ((scale > 0.f && scale < kSlowestTimeScale) || scale > kFastestTimeScale)
            return call.BadArgument(0, "must be 0 (stopped) or from 0.01 to 100");
        call.GetEngine().GetTime().timeScale = scale;
        return ConsoleResult::Ok();
    });
}

} // namespace vh
