#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace vh
{

// What the feedback mail says about the game and the device.
struct FeedbackMailInfo
{
    std::string productName = "Vornhal";
    std::string bundle;
    std::string version;
    std::string engineName;
    std::string engineVersion;
    std::string deviceLanguage;
    std::string platform;

    // This run's: the bundle id from the service settings, the version as --version prints it, the device's
    // language by its English name, SDL's platform name.
    static FeedbackMailInfo Current();
};

// The feedback mail: its body (the developer reads it as is) and the whole message as it goes on the wire.
// The player's text goes only into the body, and the body only into the quoted-printable part, so no text
// typed in the form can reach a header or the protocol.
class FeedbackMail
{
public:
    static constexpr int kRuleLength = 58;

    // Line-feed separated, ending with the closing rule, a line feed, an empty line and a line feed.
    static std::string Body(const FeedbackMailInfo& info, std::string_view message, int stars);
    // "Feedback Mail (" + product name + ")".
    static std::string Subject(const FeedbackMailInfo& info);

    // The player's text as it is sent: valid UTF-8 only, no control character but the line feed and the tab
    // (a CR LF is a line feed, a lone CR goes).
    static std::string CleanMessage(std::string_view text);

    // Headers (Date, Message-ID, From, To, Subject, MIME, text/plain UTF-8, quoted-printable), an empty line,
    // the encoded body; every line ends with CR LF. The addresses must already be checked safe.
    static std::string Compose(const std::string& from, const std::string& to, const std::string& subject,
                               const std::string& body, std::time_t now, const std::string& messageId);

    // Quoted-printable of UTF-8 text whose lines end with a line feed: lines end with CR LF, none longer than
    // 76 characters (soft breaks), a space or tab before a line end encoded.
    static std::string QuotedPrintable(std::string_view text);
    // "Fri, 25 Dec 2026 12:34:56 +0000", without the C library's locale.
    static std::string DateHeader(std::time_t now);
    // "<random.seconds@domain-of-from>".
    static std::string NewMessageId(const std::string& from, std::time_t now);
};

} // namespace vh
