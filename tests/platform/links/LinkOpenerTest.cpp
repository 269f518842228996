/*
 * Feeds a table of links to an opener in record mode and checks which ones it opens, which it
 * refuses and what it logs.
 */
#include "platform/links/LinkOpener.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace vh::platform
{
namespace
{

TEST(LinkOpener, OpensOnlyWebLinksAndTheConfiguredAppSchemes)
{
    LinkOpener opener(LinkOpener::Mode::Record);
    opener.SetAppSchemes({"market", "Instagram", ""});
    struct Case
    {
        std::string url;
        bool opens;
    };
    const Case cases[] = {
        {"https://vornhal.example/page", true},
        {"HTTP://vornhal.example", true},
        {"market://details?id=com.vornhal.game", true},
        {"instagram://user?username=vornhal", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"twitter://user", false},
        {"https:", false},
        {"https://", false},
        {"no scheme at all", false},
        {"://host", false},
        {"https://vornhal.example/a b", false},
        {"https://vornhal.example/\n--x", false},
        {"https://vornhal.example/\"quoted\"", false},
        {"", false},
        {"1ttp://host", false},
    };
    test::LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(opener.Open(c.url), c.opens) << c.url;
    // Refused links leave no record: the four rows marked true are counted, and the last of them
    // stays Last() although twelve refusals follow it.
    ASSERT_EQ(opener.Opened().size(), 4u);
    EXPECT_EQ(opener.Last(), "instagram://user?username=vornhal");
    EXPECT_TRUE(log.Contains("Link: https://vornhal.example/page"));
    EXPECT_TRUE(log.Contains("Link refused: the scheme 'file' is not one the game opens"));
    // One refused link contains a line break, which must not get into the log text.
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
}

} // namespace
} // namespace vh::platform
