/*
 * Checks the text handling beneath the console: printing numbers and angles, reading numbers
 * strictly, keeping output to one valid line, and splitting a command line into words. The
 * functions are called directly on tables of cases, without an engine or a world.
 */
#include "console/ConsoleFormat.h"

#include "console/ConsoleTokenizer.h"

#include <gtest/gtest.h>

namespace vh
{
namespace
{

TEST(ConsoleFormat, NumbersHaveFixedDecimalsAndNoNegativeZero)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // -0.0004 rounds to zero, and its minus sign must go as well, or equal values would print
    // differently.
    const Case cases[] = {
        {0.0, "0.000"},   {-0.0, "0.000"},         {-0.0004, "0.000"},   {1.23456, "1.235"},
        {-2.5, "-2.500"}, {1e9, "1000000000.000"}, {0.1 + 0.2, "0.300"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConsoleFormat::Number(c.value), c.text) << c.value;
    // The second argument sets the number of decimals.
    EXPECT_EQ(ConsoleFormat::Number(2.0 / 3.0, 1), "0.7");
}

TEST(ConsoleFormat, AnglesWrapIntoOneTurnAfterRounding)
{
    // 359.9999 rounds to 360.000 and must then print as 0.000; wrapping before rounding alone
    // would let 360.000 through. -90 becomes 270, and 720.5 loses two turns.
    EXPECT_EQ(ConsoleFormat::Angles({359.9999f, -90.f, 720.5f}), "0.000 270.000 0.500");
    EXPECT_EQ(ConsoleFormat::Angles({360.f, -0.0001f, 45.f}), "0.000 0.000 45.000");
}

TEST(ConsoleFormat, ParsesWholeNumbersOnly)
{
    struct Case
    {
        const char* text;
        bool isFloat;
        bool isInt;
    };
    // Signs and exponents are accepted, but the whole text must be a number. "99999999999" is too
    // large for an int and passes only as a float. The C library would also take "nan", "inf", a
    // leading space and hexadecimal, so their refusal is deliberate strictness.
    const Case cases[] = {
        {"1.5", true, false}, {"+2", true, true},     {"-3e2", true, false},        {"42", true, true},
        {"", false, false},   {"1.5x", false, false}, {"nan", false, false},        {"inf", false, false},
        {" 1", false, false}, {"1,5", false, false},  {"99999999999", true, false}, {"0x10", false, false},
    };
    for (const Case& c : cases)
    {
        // 7 is a marker that shows whether a refused read has touched the variable.
        float f = 7.f;
        int i = 7;
        EXPECT_EQ(ConsoleFormat::ParseFloat(c.text, f), c.isFloat) << c.text;
        EXPECT_EQ(ConsoleFormat::ParseInt(c.text, i), c.isInt) << c.text;
        if (!c.isInt)
        {
            EXPECT_EQ(i, 7) << "a refused read leaves the value alone: " << c.text;
        }
    }
    float f = 0.f;
    ASSERT_TRUE(ConsoleFormat::ParseFloat("-3e2", f));
    EXPECT_EQ(f, -300.f);
}

TEST(ConsoleFormat, CleanLineKeepsOneValidUtf8Line)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    const std::string replacement = "\xEF\xBF\xBD";
    // Control characters are written out as escapes, except the tab, and each byte of an invalid
    // sequence gets a replacement of its own: the three bytes of a surrogate give three. The text
    // with a zero byte needs its length of 5 spelled out, as it would otherwise end at that byte.
    const Case cases[] = {
        {"plain", "plain"},
        {"two\nlines", "two\\nlines"},
        {"cr\r", "cr\\r"},
        {"tab\tstays", "tab\tstays"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"bell\x07", "bell\\x07"},
        {"ğüşİı € 😀", "ğüşİı € 😀"},
        {"bad\xFF", "bad" + replacement},
        {"overlong\xC0\xAF", "overlong" + replacement + replacement},
        {"cut\xE2\x82", "cut" + replacement + replacement},
        {"surrogate\xED\xA0\x80", "surrogate" + replacement + replacement + replacement},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConsoleFormat::CleanLine(c.in), c.out) << c.in;
}

TEST(ConsoleTokenizer, SplitsWordsAndQuotedArguments)
{
    struct Case
    {
        const char* line;
        std::vector<std::string> words;
    };
    // Quotes may be empty and still give a word, and they join with text that touches them. Inside
    // quotes a backslash escapes a quote or another backslash and stays in place before other
    // letters, as in \y. Outside quotes it is an ordinary character.
    const Case cases[] = {
        {"wait 1", {"wait", "1"}},
        {"  give  \"Metal Hatchet\"   1 ", {"give", "Metal Hatchet", "1"}},
        {"axis\t\"Mouse X\"\t0.5", {"axis", "Mouse X", "0.5"}},
        {"set a \"\" b", {"set", "a", "", "b"}},
        {R"(say "he said \"hi\"")", {"say", "he said \"hi\""}},
        {R"(file "C:\\x\y")", {"file", "C:\\x\\y"}},
        {R"(glued"a b"c)", {"glueda bc"}},
        {R"(path /GUI/Canvas\x)", {"path", "/GUI/Canvas\\x"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> words;
        std::string error;
        EXPECT_TRUE(ConsoleTokenizer::Split(c.line, words, error)) << c.line;
        EXPECT_EQ(words, c.words) << c.line;
    }
}

TEST(ConsoleTokenizer, RefusesAnOpenQuote)
{
    std::vector<std::string> words;
    std::string error;
    // The missing quote fails the whole line, so it is not run with a guessed ending.
    EXPECT_FALSE(ConsoleTokenizer::Split("give \"Metal Hatchet 1", words, error));
    EXPECT_EQ(error, "unterminated quote");
}

} // namespace
} // namespace vh
