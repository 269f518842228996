// The network time endpoint's answer is outside input. Whatever the bytes, Parse must not crash, and what it
// accepts must read back as the same date and time, in range and in plain ASCII.

#include "FuzzSupport.h"
#include "ui/daily/TimeAnswer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace
{
constexpr const char* kHarness = "time_answer";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vh::fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using vh::TimeAnswer;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto answer = TimeAnswer::Parse(body);
    if (!answer)
        return 0;
    const std::string joined = answer->dateText + "/" + answer->timeText;
    const auto again = TimeAnswer::Parse(joined);
    if (!again || again->dateNumber != answer->dateNumber || again->seconds != answer->seconds)
        vh::fuzz::Fail(kHarness, "an accepted answer reads back otherwise: " + joined);
    if (answer->dateNumber < 101 || answer->dateNumber > 99991231 || answer->seconds < 0 || answer->seconds >= 86400)
        vh::fuzz::Fail(kHarness, "an accepted answer is out of range: " + joined);
    for (const char c : joined)
        if (static_cast<unsigned char>(c) > 127)
            vh::fuzz::Fail(kHarness, "an accepted answer holds a byte above 127");
    const auto clock = TimeAnswer::ParseClock(answer->timeText);
    if (!clock || *clock != answer->seconds)
        vh::fuzz::Fail(kHarness, "the clock time of an accepted answer reads otherwise: " + answer->timeText);
    return 0;
}
