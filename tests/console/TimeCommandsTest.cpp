/*
 * Runs time-related console commands in a ConsoleWorld and compares their answers word for word.
 * Refused input must yield one error line and leave the checked state unchanged, while accepted
 * input takes effect at once or, for a wait, stays pending. Numbers are tried on both sides of
 * their limits, together with infinities, NaN and values too large for their type.
 */
#include "ConsoleWorld.h"

#include <gtest/gtest.h>

namespace vh
{
namespace
{

using Lines = std::vector<std::string>;

struct Case
{
    const char* line;
    const char* answer;
};

// Runs the cases in order in one world, so state set by one line carries over to the next; each
// command must answer with exactly one line.
void ExpectAnswers(test::ConsoleWorld& world, std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(world.Run(c.line), Lines{c.answer}) << c.line;
}

TEST(TimeCommands, TimeScalesThatWouldStallOrFreezeTheClockAreRefused)
{
    test::ConsoleWorld world;
    const char* const range = "error: S must be 0 (stopped) or from 0.01 to 100";
    ExpectAnswers(world, {{"timescale 1e8", range},
                          {"timescale 100.01", range},
                          {"timescale 1e-7", range},
                          {"timescale 1e-45", range},
                          {"timescale 0.0099", range},
                          {"timescale -1", "error: S must not be negative"},
                          {"timescale inf", "error: S must be a number, not 'inf'"}});
    EXPECT_EQ(world.GetEngine().GetTime().timeScale, 1.f) << "a refused scale changes nothing";
    // Both ends of the range are accepted, and 0 is allowed apart from it as the stopped clock.
    ExpectAnswers(world, {{"timescale 100", "ok"}, {"timescale 0.01", "ok"}, {"timescale 0", "ok"}});
}

TEST(TimeCommands, PrintTimeShowsAScaleThatReadsBack)
{
    test::ConsoleWorld world;
    // Three decimals are the minimum; more appear when rounding would change the scale: 0.5 shows
    // as 0.500, but 0.0125 keeps its four digits.
    const std::pair<const char*, const char*> cases[] = {
        {"1", "timescale 1.000"},
        {"0.5", "timescale 0.500"},
        {"0.01", "timescale 0.010"},
        {"0.0125", "timescale 0.0125"},
        {"0.3333333", "timescale 0.3333333"},
        {"99.99", "timescale 99.990"},
        {"12.3456", "timescale 12.3456"},
        {"0", "timescale 0.000"},
    };
    for (const auto& [scale, shown] : cases)
    {
        world.Run(std::string("timescale ") + scale);
        const Lines out = world.Run("print time");
        // Stops here on a wrong count, because out[2] is read next.
        ASSERT_EQ(out.size(), 4u);
        EXPECT_EQ(out[2], shown) << scale;
    }
}

TEST(TimeCommands, SecondsAreFiniteAndAtMostOneGameDay)
{
    test::ConsoleWorld world;
    // 1e308 still fits a double and so meets the one-day limit, while 1e400 overflows even that
    // and gets the out-of-range answer.
    ExpectAnswers(world, {{"wait inf", "error: SECONDS must be a finite number, not 'inf'"},
                          {"wait -inf", "error: SECONDS must be a finite number, not '-inf'"},
                          {"wait nan", "error: SECONDS must be a finite number, not 'nan'"},
                          {"wait 1e30", "error: SECONDS must be at most 86400 (one game day)"},
                          {"wait 1e308", "error: SECONDS must be at most 86400 (one game day)"},
                          {"wait 1e400", "error: SECONDS is out of range, not '1e400'"},
                          {"wait 86400.5", "error: SECONDS must be at most 86400 (one game day)"},
                          {"wait -0.5", "error: SECONDS must not be negative"},
                          {"wait soon", "error: SECONDS must be a number, not 'soon'"},
                          {"hold Jump 1e30", "error: SECONDS must be at most 86400 (one game day)"},
                          {"hold Jump nan", "error: SECONDS must be a finite number, not 'nan'"},
                          {"axis Vertical 1 inf", "error: SECONDS must be a finite number, not 'inf'"},
                          {"axis Vertical 1 90000", "error: SECONDS must be at most 86400 (one game day)"}});
    EXPECT_EQ(world.Input().GetAxisRaw("Vertical"), 0.f) << "a refused axis is not pushed";
    EXPECT_FALSE(world.Input().GetButton("Jump"));

    // A wait that has begun answers nothing yet, hence the empty list and the pending command.
    EXPECT_EQ(world.Run("wait 86400"), Lines{});
    EXPECT_NE(world.Pending(), nullptr) << "a whole day is accepted";
}

} // namespace
} // namespace vh
