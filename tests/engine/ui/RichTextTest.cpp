/*
 * Checks how marked-up text is split into styled runs. Most inputs are rows of a table that pair a
 * source string with the exact runs and line count expected from RichText::Parse. Separate tests
 * cover fading, size and italic tags, parsing with tags switched off, and RichText::Plain, which
 * gives the text without its styling. Throughout, a tag that is not understood stays in the text
 * as written.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace vh::engine;

namespace vh::engine
{
// Declared in the namespace of TextRun so that gtest finds it and shows the differing runs in
// readable form.
std::ostream& operator<<(std::ostream& os, const TextRun& r)
{
    return os << "{\"" << r.text << "\" " << r.color.ToHexRGBA() << (r.bold ? " b" : "") << (r.italic ? " i" : "")
              << " size " << r.size << " line " << r.line << "}";
}
} // namespace vh::engine

namespace
{

const Color kBase = Color::White();
const Color kRed = Color::Red();
// The same colour as #FFEB04 in the cases: EB is 235 and 04 is 4.
const Color kYellow{1.f, 235.f / 255.f, 4.f / 255.f, 1.f};

// Builds an expected run. Fields without a parameter, such as size and italic, keep their
// defaults.
TextRun Run(std::string text, Color color = kBase, int line = 0, bool bold = false)
{
    TextRun r;
    r.text = std::move(text);
    r.color = color;
    r.line = line;
    r.bold = bold;
    return r;
}

struct Case
{
    const char* name;
    const char* text;
    std::vector<TextRun> runs;
    int lines = 1;
};

// By name: printed byte by byte, the case would show its padding, which valgrind rightly calls uninitialised.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RichTextCases : public ::testing::TestWithParam<Case>
{
};

TEST_P(RichTextCases, ParsesIntoStyledRuns)
{
    const Case& c = GetParam();
    const StyledText styled = RichText::Parse(c.text, kBase);
    EXPECT_EQ(styled.runs, c.runs) << c.text;
    EXPECT_EQ(styled.lineCount, c.lines) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextCases,
    ::testing::Values(
        Case{"Plain", "Odun", {Run("Odun")}},
        Case{"HexColour", "<color=#FFEB04>Log</color> x2", {Run("Log", kYellow), Run(" x2")}},
        Case{"HexColourWithAlpha", "<color=#FF000080>a</color>", {Run("a", Color(1.f, 0.f, 0.f, 128.f / 255.f))}},
        Case{"NamedColour", "<color=red>a</color>b", {Run("a", kRed), Run("b")}},
        Case{"QuotedColour", "<color=\"red\">a</color>", {Run("a", kRed)}},
        Case{"NestedColours",
             "<color=red>a<color=#FFEB04>b</color>c</color>d",
             {Run("a", kRed), Run("b", kYellow), Run("c", kRed), Run("d")}},
        Case{"BoldInsideColour", "<color=red><b>a</b></color>", {Run("a", kRed, 0, true)}},
        Case{"UnknownTagLiteral", "<blink>a</blink>", {Run("<blink>a</blink>")}},
        Case{"BadColourLiteral", "<color=#GG0000>a</color>", {Run("<color=#GG0000>a</color>")}},
        Case{"UnmatchedCloseLiteral", "a</b>", {Run("a</b>")}},
        Case{"CrossedCloseLiteral", "<b><color=red>a</b></color>", {Run("a</b>", kRed, 0, true)}},
        Case{"UnclosedRunsToEnd", "<color=red>a", {Run("a", kRed)}}, Case{"LoneAngleBracket", "3 < 4", {Run("3 < 4")}},
        Case{"LineBreaks", "a\n<color=red>b\nc</color>", {Run("a"), Run("b", kRed, 1), Run("c", kRed, 2)}, 3},
        Case{"EmptyLineCounted", "a\n\nb", {Run("a"), Run("b", kBase, 2)}, 3},
        Case{"TurkishLettersUntouched",
             "<color=red>Ağaç</color> İşığı ğüşıöç",
             {Run("Ağaç", kRed), Run(" İşığı ğüşıöç")}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(RichText, TagColoursFadeWithTheText)
{
    // The tag gives no alpha of its own, so it counts as 1 and is multiplied by the base alpha of
    // 0.5. Otherwise tagged words would stay solid while the rest fades.
    const StyledText styled = RichText::Parse("<color=#FF0000>a</color>b", Color(1.f, 1.f, 1.f, 0.5f));
    ASSERT_EQ(styled.runs.size(), 2u);
    EXPECT_FLOAT_EQ(styled.runs[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(styled.runs[1].color.a, 0.5f);
}

TEST(RichText, SizeAndItalicTags)
{
    const StyledText styled = RichText::Parse("<size=20><i>a</i></size><size=x>b", kBase);
    ASSERT_EQ(styled.runs.size(), 2u);
    EXPECT_EQ(styled.runs[0].size, 20);
    EXPECT_TRUE(styled.runs[0].italic);
    // A size that is not a number makes the tag literal, and it joins the text behind it in a
    // single run.
    EXPECT_EQ(styled.runs[1].text, "<size=x>b");
}

TEST(RichText, TagsAreLiteralWhenRichTextIsOff)
{
    const StyledText styled = RichText::Parse("<b>a</b>", kBase, false);
    ASSERT_EQ(styled.runs.size(), 1u);
    EXPECT_EQ(styled.runs[0].text, "<b>a</b>");
    EXPECT_FALSE(styled.runs[0].bold);
}

TEST(RichText, PlainTextDropsTagsAndKeepsBreaks)
{
    EXPECT_EQ(RichText::Plain("<color=#FFFFFF>5</color> <color=#FFEB04>Taş</color>\n<x>"), "5 Taş\n<x>");
    // A break at the very end must survive too, although no run follows it.
    EXPECT_EQ(RichText::Plain("a\n"), "a\n");
}

} // namespace
