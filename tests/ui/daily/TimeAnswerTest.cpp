/*
 * Pins down which texts TimeAnswer::Parse accepts as a network time. One table lists accepted
 * bodies with the texts and numbers they must yield; the other lists near misses that must give no
 * result. The accepted form is a four-digit year, two-digit month and day, a slash, an hour of one
 * or two digits, and two-digit minutes and seconds, with at most one line ending.
 */
#include "ui/daily/TimeAnswer.h"

#include <gtest/gtest.h>

namespace vh
{
namespace
{

struct Accepted
{
    const char* body;
    const char* date;
    const char* time;
    // The date as year * 10000 + month * 100 + day, so a later date is a greater number.
    int dateNumber;
    int seconds;
};

TEST(TimeAnswer, ReadsTheEndpointsDateAndTime)
{
    // The day is limited to 31 whatever the month, so 2026-02-31 passes as 20260231. The seconds
    // count from midnight: 12:00:00 is 12 * 3600 = 43200.
    const Accepted cases[] = {
        {"2026-05-01/12:00:00", "2026-05-01", "12:00:00", 20260501, 43200},
        {"2026-05-01/9:05:07", "2026-05-01", "9:05:07", 20260501, 9 * 3600 + 5 * 60 + 7},
        {"2026-12-31/23:59:59\n", "2026-12-31", "23:59:59", 20261231, 86399},
        {"2027-01-01/00:00:10\r\n", "2027-01-01", "00:00:10", 20270101, 10},
        {"2026-02-31/0:00:00\r", "2026-02-31", "0:00:00", 20260231, 0},
    };
    for (const Accepted& c : cases)
    {
        const auto answer = TimeAnswer::Parse(c.body);
        ASSERT_TRUE(answer) << c.body;
        EXPECT_EQ(answer->dateText, c.date);
        EXPECT_EQ(answer->timeText, c.time);
        EXPECT_EQ(answer->dateNumber, c.dateNumber);
        EXPECT_EQ(answer->seconds, c.seconds);
    }
}

TEST(TimeAnswer, RefusesEverythingElse)
{
    // Texts holding a zero byte pass their length, or they would be cut short there. One literal
    // is split after \xa2 because the hex escape would otherwise take in the digits 026 that
    // follow.
    const std::string refused[] = {
        "",
        "\n",
        "2026-12-25",
        "2026-13-40/25:61:00",
        "2026-00-10/12:00:00",
        "2026-05-00/12:00:00",
        "2026-05-32/12:00:00",
        "2026-05-01/24:00:00",
        "2026-05-01/12:60:00",
        "2026-05-01/12:00:60",
        "2026-05-01/12:00",
        "2026-05-01/012:00:00",
        "2026-05-01/12:00:00\n\n",
        "2026-05-01/12:00:00\n\r",
        "2026-05-01//12:00:00",
        "2026-05-01/12:00:00/",
        "2026/05/01/12:00:00",
        "20260-5-01/12:00:00",
        "26-05-01/12:00:00",
        "+026-05-01/12:00:00",
        "2026-+5-01/12:00:00",
        "2026-05-01/-1:00:00",
        " 2026-05-01/12:00:00",
        "2026-05-01 /12:00:00",
        "2026-05-01/12:00:00 ",
        "2026-05-01/12:00: 0",
        std::string("2026-05-01/12:00:0\0", 19),
        std::string("2026-05-01\0/12:00:00", 20),
        "2026-05-01/12:00:0\xd9",
        "\xd9\xa2"
        "026-05-01/12:00:00",
        "<html>2026-05-01/12:00:00</html>",
        "2026-05-01T12:00:00",
    };
    for (const std::string& body : refused)
        EXPECT_FALSE(TimeAnswer::Parse(body)) << '"' << body << '"';
}

} // namespace
} // namespace vh
