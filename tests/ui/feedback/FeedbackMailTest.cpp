/*
 * Checks the text side of the feedback mail without any network: the body and subject, the
 * quoted-printable encoding, the date and message id headers, and the cleaning of what the player
 * typed. Each function is called directly with fixed input and its result compared with exact
 * text.
 */
#include "ui/feedback/FeedbackMail.h"

#include <gtest/gtest.h>

namespace vh
{
namespace
{

TEST(FeedbackMail, TheBodyEndsWithTheRuleAndAnEmptyLineAndPutsTheStarsJustBeforeIt)
{
    FeedbackMailInfo info;
    info.bundle = "com.vornhal.game";
    info.version = "0.1.0";
    info.engineName = "vornhal";
    info.engineVersion = "0.1.0";
    info.deviceLanguage = "Turkish";
    info.platform = "Android";
    const std::string body = FeedbackMail::Body(info, "", 2);
    const std::string rule(58, '-');
    EXPECT_EQ(body, "Selam\nBu oyun içinden gönderilmiş bir feedback.\n\n" + rule + "\nGönderilen Mesaj: \n" + rule +
                        "\nOyun: Vornhal\nBundle: com.vornhal.game\nOyun Versiyon: 0.1.0\nvornhal Versiyon: 0.1.0\n"
                        "Cihaz Dili: Turkish\nPlatform: Android\nVerilen Puan: 2\n" +
                        rule + "\n\n");
    EXPECT_EQ(FeedbackMail::Subject(info), "Feedback Mail (Vornhal)");
}

TEST(FeedbackMail, QuotedPrintableKeepsLinesShortAndEncodesWhatIsNotPlainText)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string encoded;
    };
    // A line holds at most 76 characters, counting the "=" of a soft break: 80 x become 75 plus
    // "=", then the other 5. After 74 x the three characters of "=C5" no longer fit, so the break
    // comes before the whole escape. Space and tab are escaped only where they end a line.
    const Case cases[] = {
        {"plain", "Selam\n", "Selam\r\n"},
        {"a lone dot stays for curl to stuff", "a\n.\nb\n", "a\r\n.\r\nb\r\n"},
        {"UTF-8 and the equals sign", "ş=1\n", "=C5=9F=3D1\r\n"},
        {"a space at the end of a line", "a \nb\t\n", "a=20\r\nb=09\r\n"},
        {"an empty line", "\n\n", "\r\n\r\n"},
        {"a long line is broken softly", std::string(80, 'x') + "\n",
         std::string(75, 'x') + "=\r\n" + std::string(5, 'x') + "\r\n"},
        {"an escape never breaks", std::string(74, 'x') + "ş\n", std::string(74, 'x') + "=\r\n=C5=9F\r\n"},
        {"CR is not a line break here", "a\rb\n", "a=0Db\r\n"},
    };
    for (const Case& c : cases)
    {
        const std::string encoded = FeedbackMail::QuotedPrintable(c.text);
        EXPECT_EQ(encoded, c.encoded) << c.name;
        std::size_t start = 0;
        // Walks from one CRLF to the next and measures each line without its CRLF; every case ends
        // in one, so no tail is missed.
        for (std::size_t end = encoded.find("\r\n"); end != std::string::npos; end = encoded.find("\r\n", start))
        {
            EXPECT_LE(end - start, 76u) << c.name;
            start = end + 2;
        }
    }
}

TEST(FeedbackMail, TheDateAndIdAreWrittenWithoutTheLocale)
{
    EXPECT_EQ(FeedbackMail::DateHeader(0), "Thu, 01 Jan 1970 00:00:00 +0000");
    // 1798201696 is 20812 whole days and 44896 s, and 44896 s is 12:28:16.
    EXPECT_EQ(FeedbackMail::DateHeader(1798201696), "Fri, 25 Dec 2026 12:28:16 +0000");
    const std::string id = FeedbackMail::NewMessageId("game@mail.vornhal.example", 7);
    EXPECT_EQ(id.front(), '<');
    EXPECT_NE(id.find(".7@mail.vornhal.example>"), std::string::npos) << id;
    // The same arguments must still give a new id on each call.
    EXPECT_NE(id, FeedbackMail::NewMessageId("game@mail.vornhal.example", 7));
}

TEST(FeedbackMail, ThePlayersTextLosesItsControlsButKeepsItsLines)
{
    static constexpr char kTyped[] = "Merhaba\r\n.\n\0\x1b[2Jşğüöçıİ\t!";
    // The array's size is used because the text holds a NUL, where a plain C string would end; the
    // 1 taken off is the closing terminator. Only the ESC byte goes, so its "[2J" stays as
    // ordinary text, and the tab is kept.
    EXPECT_EQ(FeedbackMail::CleanMessage(std::string(kTyped, sizeof(kTyped) - 1)), "Merhaba\n.\n[2Jşğüöçıİ\t!");
    // A CR on its own is dropped and does not become a line break.
    EXPECT_EQ(FeedbackMail::CleanMessage("a\rb"), "ab");
}

} // namespace
} // namespace vh
