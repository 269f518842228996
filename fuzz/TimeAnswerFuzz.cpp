// libFuzzer target: the network time endpoint's answer is outside input. Whatever the bytes, Parse must not
// crash, and what it accepts must read back as the same date and time.

#include "ui/daily/TimeAnswer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto answer = vh::TimeAnswer::Parse(body);
    if (!answer)
        return 0;
    const std::string joined = answer->dateText + "/" + answer->timeText;
    const auto again = vh::TimeAnswer::Parse(joined);
    if (!again || again->dateNumber != answer->dateNumber || again->seconds != answer->seconds)
        std::abort();
    if (answer->dateNumber < 101 || answer->dateNumber > 99991231 || answer->seconds < 0 || answer->seconds >= 86400)
        std::abort();
    for (const char c : joined)
        if (static_cast<unsigned char>(c) > 127)
            std::abort();
    return 0;
}
