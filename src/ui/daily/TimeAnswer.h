#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vh
{

// The network time endpoint's answer: "YYYY-MM-DD/H:MM:SS" (or HH), with at most one trailing line break.
struct TimeAnswer
{
    std::string dateText;
    std::string timeText;
    // The date's three fields joined, as getCurrentDateNow reads it: 20260501.
    int dateNumber = 0;
    // The clock time as seconds since midnight.
    int seconds = 0;

    // Refuses anything else: signs, spaces, NUL, bytes above 127, more or fewer digits, a month outside
    // 01–12, a day outside 01–31, hours above 23, minutes or seconds above 59, a second "/".
    static std::optional<TimeAnswer> Parse(std::string_view body);
    // A clock time alone, H:MM:SS or HH:MM:SS, as seconds since midnight.
    static std::optional<int> ParseClock(std::string_view time);
};

} // namespace vh
