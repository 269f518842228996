/*
 * Turns the player's text and star count into a complete mail message. Body lays out the readable
 * text with plain line feeds and cleans the message on the way in; Compose writes the headers and
 * has QuotedPrintable encode that body, which is where line feeds become CR LF. The time and the
 * message id are passed in by the caller, so Compose gives the same output for the same arguments.
 * No state is kept between calls.
 */
#include "ui/feedback/FeedbackMail.h"

#include "engine/core/SystemInfo.h"
#include "engine/ui/InputField.h"
#include "persistence/ServiceSettings.h"

#include <array>
#include <random>

#ifndef VH_VERSION
#define VH_VERSION "unknown"
#endif

namespace vh
{
namespace
{
const std::string kRule(FeedbackMail::kRuleLength, '-');

std::string TwoDigits(int n)
{
    // Holds for 0 to 99 only: 7 gives "07", while 100 would give a character past '9'.
    return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}
} // namespace

FeedbackMailInfo FeedbackMailInfo::Current()
{
    FeedbackMailInfo info;
    info.bundle = ServiceSettings::String("BundleId");
    info.version = VH_VERSION;
    info.engineName = "vornhal";
    info.engineVersion = VH_VERSION;
    const engine::SystemLanguage language = engine::SystemInfo::Language();
    info.deviceLanguage = std::string(engine::SystemInfo::LanguageName(language));
    // Languages without a value of their own share Other, so the code is added to tell them apart.
    if (language == engine::SystemLanguage::Other)
        info.deviceLanguage += " (" + engine::SystemInfo::LanguageCode() + ")";
    info.platform = engine::SystemInfo::Platform();
    return info;
}

std::string FeedbackMail::Subject(const FeedbackMailInfo& info) { return "Feedback Mail (" + info.productName + ")"; }

std::string FeedbackMail::CleanMessage(std::string_view text)
{
    std::string withoutCr;
    withoutCr.reserve(text.size());
    // Clean runs after the CRs are gone: "a\r\nb" becomes "a\nb" and "a\rb" becomes "ab".
    for (const char c : text)
        if (c != '\r')
            withoutCr += c;
    return engine::InputField::Clean(withoutCr, true);
}

std::string FeedbackMail::Body(const FeedbackMailInfo& info, std::string_view message, int stars)
{
    std::string body;
    body += "Selam\n";
    body += "Bu oyun içinden gönderilmiş bir feedback.\n";
    body += "\n";
    body += kRule + "\n";
    body += "Gönderilen Mesaj: " + CleanMessage(message) + "\n";
    body += kRule + "\n";
    body += "Oyun: " + info.productName + "\n";
    body += "Bundle: " + info.bundle + "\n";
    body += "Oyun Versiyon: " + info.version + "\n";
    body += info.engineName + " Versiyon: " + info.engineVersion + "\n";
    body += "Cihaz Dili: " + info.deviceLanguage + "\n";
    body += "Platform: " + info.platform + "\n";
    body += "Verilen Puan: " + std::to_string(stars) + "\n";
    body += kRule + "\n";
    body += "\n";
    return body;
}

std::string FeedbackMail::QuotedPrintable(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    std::string line;
    auto flushLine = [&] {
        out += line;
        out += "\r\n";
        line.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
        {
            flushLine();
            continue;
        }
        // Mail transport may strip blanks at the end of a line, so a space or tab there is written
        // as =20 or =09. The end of the text counts as a line end too.
        const bool atLineEnd = i + 1 == text.size() || text[i + 1] == '\n';
        std::string piece;
        if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !atLineEnd))
            piece = static_cast<char>(c);
        else
            piece = {'=', kHex[c >> 4], kHex[c & 15]};
        // 75 characters and the soft break's "=".
        if (line.size() + piece.size() > 75)
        {
            // An escape is three characters and is never split: at 73 characters "=C3" would make
            // 76, so the line is closed with "=" and the escape starts the next one. The bytes of
            // one UTF-8 character may still land on two lines; decoding joins them again.
            line += "=";
            flushLine();
        }
        line += piece;
    }
    // A last line without a line feed still gets its CR LF, so "a" and "a\n" encode alike.
    if (!line.empty())
        flushLine();
    return out;
}

std::string FeedbackMail::DateHeader(std::time_t now)
{
    static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm utc{};
    gmtime_r(&now, &utc);
    // tm_year counts from 1900, while tm_mon and tm_wday count from 0 and so index the tables
    // directly. gmtime_r gives UTC, which is why the offset is fixed.
    return std::string(kDays[static_cast<std::size_t>(utc.tm_wday)]) + ", " + TwoDigits(utc.tm_mday) + " " +
           kMonths[static_cast<std::size_t>(utc.tm_mon)] + " " + std::to_string(utc.tm_year + 1900) + " " +
           TwoDigits(utc.tm_hour) + ":" + TwoDigits(utc.tm_min) + ":" + TwoDigits(utc.tm_sec) + " +0000";
}

std::string FeedbackMail::NewMessageId(const std::string& from, std::time_t now)
{
    // Not the game's generator: a mail must not change the game's random draws.
    std::random_device device;
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 16; ++i)
        id += kHex[random() & 15];
    const std::size_t at = from.rfind('@');
    const std::string domain =
        at == std::string::npos || at + 1 == from.size() ? "vornhal.invalid" : from.substr(at + 1);
    return "<" + id + "." + std::to_string(static_cast<long long>(now)) + "@" + domain + ">";
}

std::string FeedbackMail::Compose(const std::string& from, const std::string& to, const std::string& subject,
                                  const std::string& body, std::time_t now, const std::string& messageId)
{
    std::string m;
    m += "Date: " + DateHeader(now) + "\r\n";
    m += "Message-ID: " + messageId + "\r\n";
    m += "From: <" + from + ">\r\n";
    m += "To: <" + to + ">\r\n";
    m += "Subject: " + subject + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: quoted-printable\r\n";
    m += "\r\n";
    m += QuotedPrintable(body);
    return m;
}

} // namespace vh
