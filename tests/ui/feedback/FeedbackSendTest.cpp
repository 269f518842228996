/*
 * Sends feedback mails from a rating panel to a local mail server and compares what arrives with
 * what the player typed. WorldFor brings a panel to the open form, the test types and calls
 * SendMail, and StepUntilSent runs frames until the send has ended. Split and
 * DecodeQuotedPrintable then turn the raw mail back into comparable headers and body. The failure
 * test runs the same path against servers that refuse, stall or lack a proper certificate, and
 * expects the form and text to survive.
 */
#include "FeedbackWorld.h"
#include "engine/core/Time.h"
#include "support/NetTestServers.h"
#include "ui/feedback/FeedbackMail.h"
#include "ui/feedback/MailSettings.h"

namespace vh::test
{
namespace
{

// The server expects this password and the settings store supplies it; ExpectNoPassword then looks
// for the same text in the log.
constexpr const char* kPassword = "Fb-s3cret-Passw0rd!";

// Overrides for ServiceText: usable addresses in place of the placeholders, the port of the test
// server, and the CA file against which its certificate is checked.
std::string ServicesFor(int port, const std::string& caFile)
{
    nlohmann::json j = {{"mailFrom", "game@127.0.0.1"},
                        {"mailTo", "feedback@127.0.0.1"},
                        {"SmtpHost", "127.0.0.1"},
                        {"SmtpPort", port},
                        {"NetCaFile", caFile}};
    return j.dump();
}

// Undoes the mail encoding so that bodies compare as plain text: a soft break vanishes, "=C5"
// becomes the byte 0xC5, and CRLF becomes a single newline.
std::string DecodeQuotedPrintable(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // The soft break is tested before the hex escape, since both start with "=" and stoi would
        // throw on CR LF.
        if (text[i] == '=' && i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n')
            i += 2;
        else if (text[i] == '=' && i + 2 < text.size())
        {
            // An escape gives one byte, so a letter such as ş is put together from two of them, C5
            // and 9F.
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        {
            out += '\n';
            ++i;
        }
        else
            out += text[i];
    }
    return out;
}

struct Received
{
    std::string headers; // without Date and Message-ID, which change with every mail
    std::string body;    // decoded
};

Received Split(const std::string& message)
{
    Received r;
    // The first empty line ends the headers; the 4 added further down skips these same four
    // characters to reach the body.
    const std::size_t end = message.find("\r\n\r\n");
    EXPECT_NE(end, std::string::npos) << message;
    std::stringstream in(message.substr(0, end));
    for (std::string line; std::getline(in, line);)
    {
        // getline cuts at the newline only, so the CR of each CRLF is still at the end of the
        // line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("Date: ", 0) != 0 && line.rfind("Message-ID: ", 0) != 0)
            r.headers += line + "\n";
    }
    r.body = DecodeQuotedPrintable(message.substr(end + 4));
    return r;
}

class FeedbackSendTest : public ::testing::Test
{
protected:
    // A world whose mail settings point at `port`, with the player's password set and two stars confirmed.
    std::unique_ptr<FeedbackWorld> WorldFor(int port, int stars = 2)
    {
        // The world comes first because its constructor switches the stores to memory; a password
        // set earlier would not be in the store this world uses.
        auto world = std::make_unique<FeedbackWorld>(ServicesFor(port, TestCertificates::Get().caFile));
        SettingsStore::Get().SetString(MailSettings::kPasswordKey, kPassword);
        world->Panel().RatePick(stars);
        // With fewer than four stars this opens the mail form, which SendMail needs; four or more
        // would lead to the store page.
        world->Panel().RateUs();
        return world;
    }

    void ExpectNoPassword(FeedbackWorld& world)
    {
        for (const auto& line : world.Log().Lines())
            EXPECT_EQ(line.text.find(kPassword), std::string::npos) << line.text;
    }
};

TEST_F(FeedbackSendTest, TheMailArrivesWithTheBodyAsWrittenAndThePlayersTextCleaned)
{
    std::string failure;
    auto server =
        MailTestServer::Start(MailTestServer::Mode::Normal, kPassword, MailTestServer::Tls::Trusted, &failure);
    ASSERT_TRUE(server) << failure;
    auto world = WorldFor(server->Port());
    engine::InputField* field = world->Panel().Message();
    // The line with a single dot matters because in SMTP such a line ends the mail; it has to
    // arrive as text.
    field->TypeText("Merhaba\n.\nşğüöçıİ");
    // What a paste could bring: a NUL and an ESC.
    field->Paste(std::string("\0\x1b", 2));
    world->Panel().SendMail();
    EXPECT_EQ(world->Panel().StatusLine(), "Sending...");
    EXPECT_FALSE(world->Panel().SendButton()->IsInteractable());
    // A second press while one is in flight sends nothing more.
    world->Panel().SendMail();
    ASSERT_TRUE(world->StepUntilSent(20));
    EXPECT_EQ(world->Panel().State(), RatingPanel::MailState::Sent)
        << platform::NetFailureName(world->Panel().LastFailure());
    EXPECT_EQ(world->Form(), "+thanks");
    // Hidden with the form, and on again for the next time the form opens.
    EXPECT_TRUE(world->Panel().SendButton()->m_Interactable);
    // The client can finish before the server has filed the mail, so the test waits for it.
    ASSERT_TRUE(server->WaitForMessages(1, 5));
    // A second mail from the second press would need a moment to arrive; the count is taken after
    // this pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(server->Messages().size(), 1u);

    const Received mail = Split(server->Messages()[0]);
    EXPECT_EQ(mail.headers, "From: <game@127.0.0.1>\nTo: <feedback@127.0.0.1>\nSubject: Feedback Mail (Vornhal)\n"
                            "MIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\n"
                            "Content-Transfer-Encoding: quoted-printable\n");
    const std::string rule(58, '-');
    // Version, language and platform depend on the machine running the test, so they are read here
    // and not written out. The bundle id is fixed by the test services.
    const FeedbackMailInfo info = FeedbackMailInfo::Current();
    const std::string expected = "Selam\nBu oyun içinden gönderilmiş bir feedback.\n\n" + rule +
                                 "\nGönderilen Mesaj: Merhaba\n.\nşğüöçıİ\n" + rule + "\nOyun: Vornhal\n" +
                                 "Bundle: com.vornhal.test\nOyun Versiyon: " + info.version +
                                 "\nvornhal Versiyon: " + info.engineVersion + "\nCihaz Dili: " + info.deviceLanguage +
                                 "\nPlatform: " + info.platform + "\nVerilen Puan: 2\n" + rule + "\n\n";
    EXPECT_EQ(mail.body, expected);
    // The log gets the body before encoding, in the same form as the decoded mail.
    EXPECT_TRUE(world->ExpectLogged("Mail send:\n" + expected));
    // One login in all also shows that the second press opened no further session.
    EXPECT_EQ(server->Logins(), std::vector<std::string>{"PLAIN accepted"});
    EXPECT_EQ(SaveStore::Get().GetInt("Rated"), 1);
    ExpectNoPassword(*world);
}

TEST_F(FeedbackSendTest, NoTextTheyTypeChangesTheHeaders)
{
    std::string failure;
    auto server =
        MailTestServer::Start(MailTestServer::Mode::Normal, kPassword, MailTestServer::Tls::Trusted, &failure);
    ASSERT_TRUE(server) << failure;
    // Nothing at all, header and SMTP command lines, an encoded word with an overlong line, and
    // number or format-like text. The empty one comes first because its headers are the measure
    // for the others.
    const std::string texts[] = {
        "",
        "\r\nBcc: someone@elsewhere\r\n\r\n.\r\nMAIL FROM:<x@y>\r\nRCPT TO:<z@w>\r\nDATA\r\n",
        "Subject: changed\n=?UTF-8?B?eA==?= =41 " + std::string(5000, 'x'),
        "NaN\tinf -0 1e999 %s %n {}",
    };
    for (const std::string& text : texts)
    {
        // A new world for each text, while the one server collects all the mails.
        auto world = WorldFor(server->Port(), 1);
        world->Panel().Message()->TypeText(text);
        world->Panel().SendMail();
        ASSERT_TRUE(world->StepUntilSent(20));
        EXPECT_EQ(world->Panel().State(), RatingPanel::MailState::Sent);
    }
    ASSERT_TRUE(server->WaitForMessages(std::size(texts), 5));
    const auto messages = server->Messages();
    ASSERT_EQ(messages.size(), std::size(texts));
    for (std::size_t i = 0; i < messages.size(); ++i)
    {
        // Split has already left out Date and Message-ID, so the remaining headers must be
        // identical whatever was typed.
        EXPECT_EQ(Split(messages[i]).headers, Split(messages[0]).headers) << i;
        EXPECT_NE(Split(messages[i]).body.find("Verilen Puan: 1\n"), std::string::npos);
    }
    // The typed lines are still there, but as body text with CRLF turned into a plain newline.
    EXPECT_NE(Split(messages[1]).body.find("\nBcc: someone@elsewhere\n\n.\nMAIL FROM:<x@y>\n"), std::string::npos);
    // The typed address must not turn up in the server's own output either.
    EXPECT_EQ(server->Output().find("elsewhere"), std::string::npos);
}

TEST_F(FeedbackSendTest, EveryFailureKeepsTheFormAndTheTextAndSaysWhyOnce)
{
    struct Row
    {
        const char* name;
        MailTestServer::Mode mode;
        MailTestServer::Tls tls;
        // When set, no server is started and the mail goes to a free port where this test runs
        // nothing.
        bool serverDown;
        const char* english;
        const char* turkish;
    };
    using Mode = MailTestServer::Mode;
    using Tls = MailTestServer::Tls;
    const Row rows[] = {
        {"server down", Mode::Normal, Tls::Trusted, true, "Not sent: no connection", "Gönderilemedi: bağlantı yok"},
        {"slow", Mode::Slow, Tls::Trusted, false, "Not sent: no connection", "Gönderilemedi: bağlantı yok"},
        {"login refused", Mode::RefuseLogin, Tls::Trusted, false, "Not sent: the server refused",
         "Gönderilemedi: sunucu reddetti"},
        {"550 for the recipient", Mode::RecipientRefused, Tls::Trusted, false, "Not sent: the server refused",
         "Gönderilemedi: sunucu reddetti"},
        {"no STARTTLS offered", Mode::NoStartTls, Tls::Trusted, false, "Not sent: no secure connection",
         "Gönderilemedi: güvenli bağlantı yok"},
        {"self-signed", Mode::Normal, Tls::SelfSigned, false, "Not sent: no secure connection",
         "Gönderilemedi: güvenli bağlantı yok"},
        {"another host's certificate", Mode::Normal, Tls::OtherHost, false, "Not sent: no secure connection",
         "Gönderilemedi: güvenli bağlantı yok"},
    };
    for (const Row& row : rows)
    {
        std::string failure;
        std::unique_ptr<MailTestServer> server;
        int port = FreePort();
        if (!row.serverDown)
        {
            server = MailTestServer::Start(row.mode, kPassword, row.tls, &failure);
            ASSERT_TRUE(server) << row.name << ": " << failure;
            port = server->Port();
        }
        // Two rows run in Turkish, so the "refused" and "no secure connection" texts are each
        // checked in both languages. The "no connection" text is checked in English only.
        const bool turkish = row.mode == Mode::RecipientRefused || row.tls == Tls::SelfSigned;
        auto world = WorldFor(port);
        // Set after WorldFor, since the settings store was replaced while the world was being
        // built.
        if (turkish)
            SettingsStore::Get().SetString("Language", "TURKISH");
        // The slow server never greets: the whole-send limit, shortened here, ends it.
        world->Panel().SetTimeLimits(std::chrono::milliseconds(2000), std::chrono::milliseconds(2500));
        world->Panel().Message()->TypeText("Bozuk bir şey var");
        // Lines logged while the world was set up are left out of the count of failure lines.
        const std::size_t linesBefore = world->Log().Lines().size();
        world->Panel().SendMail();
        EXPECT_EQ(world->Panel().StatusLine(), turkish ? "Gönderiliyor..." : "Sending...") << row.name;
        const auto started = std::chrono::steady_clock::now();
        const std::uint64_t frameBefore = engine::Time::Frame();
        ASSERT_TRUE(world->StepUntilSent(20)) << row.name;
        // StepUntilSent steps only while the state is Sending, so a higher frame number shows that
        // SendMail returned before the send was over.
        EXPECT_GT(engine::Time::Frame(), frameBefore) << row.name;
        if (row.mode == Mode::Slow)
        {
            // The end may not come before 2000 ms, or some other error would have ended the send
            // and not the time limit.
            EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2000)) << row.name;
        }
        EXPECT_EQ(world->Panel().State(), RatingPanel::MailState::Failed) << row.name;
        EXPECT_EQ(world->Panel().StatusLine(), turkish ? row.turkish : row.english) << row.name;
        EXPECT_EQ(world->Panel().Message()->GetText(), "Bozuk bir şey var") << row.name;
        EXPECT_EQ(world->Form(), "+rated+form") << row.name;
        // The rating was saved by RateUs, and a failed mail does not take it back.
        EXPECT_EQ(SaveStore::Get().GetInt("Rated"), 1) << row.name;
        EXPECT_TRUE(world->Panel().SendButton()->IsInteractable()) << row.name;
        int failureLines = 0;
        const auto lines = world->Log().Lines();
        // rfind with position 0 matches only at the start of the line, and the comparison adds 1
        // or 0.
        for (std::size_t i = linesBefore; i < lines.size(); ++i)
            failureLines += lines[i].text.rfind("Mail not sent: ", 0) == 0;
        EXPECT_EQ(failureLines, 1) << row.name;
        ExpectNoPassword(*world);
        if (server)
        {
            // Nothing retried, nothing accepted; without TLS the password never left.
            EXPECT_TRUE(server->Messages().empty()) << row.name;
            // One login at most: a refused one is not tried again.
            EXPECT_LE(server->Logins().size(), 1u) << row.name;
            if (row.mode == Mode::NoStartTls || row.tls != Tls::Trusted)
            {
                EXPECT_TRUE(server->Logins().empty()) << row.name;
            }
        }
    }
}

} // namespace
} // namespace vh::test
