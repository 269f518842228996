/*
 * Sends mail through SmtpClient to local server processes and checks the result, the server's
 * output and the log. Message and Server build a plain mail and the settings for it, and several
 * tests then change the one thing they are about. The settings are handed over when the client is
 * built, so they are changed before that. Send blocks its caller until it has a NetResult, which
 * is why the cancel test needs a second thread.
 */
#include "platform/net/SmtpClient.h"

#include "NetTestHelpers.h"
#include "support/LogCapture.h"

#include <thread>

namespace vh::platform
{
namespace
{

using test::SmtpTestServer;

// Searched for in error details and log lines further down, so it has to be a text that would not
// turn up there by chance.
constexpr const char* kPassword = "s3cret-Test-Passw0rd";

// The default body has a line with a single dot. SMTP ends a message at such a line, so the sender
// has to double the dot and the receiver has to undo it; without that the text would stop after
// its first line.
MailMessage Message(const std::string& body = "Selam\r\n.\r\nBitti\r\n")
{
    MailMessage m;
    m.from = "game@127.0.0.1";
    m.to = {"feedback@127.0.0.1"};
    m.text = "From: <game@127.0.0.1>\r\nTo: <feedback@127.0.0.1>\r\nSubject: Feedback Mail (Vornhal)\r\n"
             "Content-Type: text/plain; charset=UTF-8\r\n\r\n" +
             body;
    return m;
}

// The 4 s connect limit matters to the cancel test, which must return in less than 3 s and so
// cannot pass by timing out.
SmtpServer Server(int port, bool implicitTls = false)
{
    SmtpServer s;
    s.host = "127.0.0.1";
    s.port = port;
    s.implicitTls = implicitTls;
    s.user = "game@127.0.0.1";
    s.password = kPassword;
    s.connectTimeout = std::chrono::milliseconds(4000);
    s.totalTimeout = std::chrono::milliseconds(10000);
    return s;
}

TEST(SmtpClient, SendsOverStartTlsAndOverSmtps)
{
    TrustTestCa trust;
    for (const bool implicitTls : {false, true})
    {
        std::string failure;
        auto server = SmtpTestServer::Start(implicitTls, &failure);
        ASSERT_TRUE(server) << failure;
        // This server takes mail from anyone and refuses every login (a login is the refusals' test).
        SmtpServer anonymous = Server(server->Port(), implicitTls);
        anonymous.user.clear();
        anonymous.password.clear();
        SmtpClient client(anonymous);
        const NetResult r = client.Send(Message());
        EXPECT_TRUE(r.Ok()) << NetFailureName(r.failure) << ": " << r.detail;
        EXPECT_EQ(r.attempts, 1);
        // The debugging server prints what it was given; a line of one dot came through intact.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The output comes from another process and may lag behind Send. Bitti is the last line of
        // the body, so once it is there, the rest is too.
        while (server->Output().find("Bitti") == std::string::npos && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string received = server->Output();
        EXPECT_NE(received.find("Subject: Feedback Mail (Vornhal)"), std::string::npos) << received;
        EXPECT_NE(received.find("Selam\n.\nBitti"), std::string::npos) << received;
    }
}

TEST(SmtpClient, RefusesWhatCannotBeSentSafely)
{
    TrustTestCa trust;
    std::string failure;
    auto startTls = SmtpTestServer::Start(false, &failure);
    ASSERT_TRUE(startTls) << failure;

    struct Row
    {
        const char* name;
        SmtpServer server;
        MailMessage message;
        NetFailure failure;
    };
    SmtpServer noHost = Server(startTls->Port());
    noHost.host = "";
    SmtpServer badHost = Server(startTls->Port());
    badHost.host = "127.0.0.1/x@evil";
    MailMessage injected = Message();
    // Passed on as it is, the line break would end the sender's command and add a recipient
    // command of its own.
    injected.from = "game@127.0.0.1>\r\nRCPT TO:<someone@elsewhere";
    MailMessage angled = Message();
    // Addresses are given bare; the angle brackets belong to the protocol and the headers.
    angled.to = {"<feedback@127.0.0.1>"};
    MailMessage nobody = Message();
    nobody.to.clear();
    const Row rows[] = {
        {"login refused", Server(startTls->Port()), Message(), NetFailure::Refused},
        {"nothing listens", Server(test::FreePort()), Message(), NetFailure::Unreachable},
        {"no host", noHost, Message(), NetFailure::NotConfigured},
        {"not a host", badHost, Message(), NetFailure::Refused},
        {"CR LF in the sender", Server(startTls->Port()), injected, NetFailure::Refused},
        {"angle brackets in a recipient", Server(startTls->Port()), angled, NetFailure::Refused},
        {"no recipient", Server(startTls->Port()), nobody, NetFailure::Refused},
        {"smtps to a STARTTLS server", Server(startTls->Port(), true), Message(), NetFailure::Certificate},
    };
    test::LogCapture log;
    for (const Row& row : rows)
    {
        SmtpClient client(row.server);
        const NetResult r = client.Send(row.message);
        EXPECT_EQ(NetFailureName(r.failure), NetFailureName(row.failure)) << row.name << ": " << r.detail;
        EXPECT_EQ(r.detail.find(kPassword), std::string::npos) << row.name;
    }
    EXPECT_EQ(startTls->Output().find("someone@elsewhere"), std::string::npos);
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find(kPassword), std::string::npos) << line.text;
}

TEST(SmtpClient, NeverSendsWithoutTls)
{
    TrustTestCa trust;
    // aiosmtpd without a certificate offers no STARTTLS.
    const int port = test::FreePort();
    const std::string output = test::TestCertificates::Get().folder + "/plain-smtp.log";
    test::ServerProcess plain(
        {"/usr/bin/python3", "-u", "-m", "aiosmtpd", "-n", "-l", "127.0.0.1:" + std::to_string(port)}, output);
    ASSERT_TRUE(test::WaitForListener(port, 20));
    // The settings ask for STARTTLS, so a server that does not offer it ends the attempt. This
    // counts as Certificate, like CURLE_USE_SSL_FAILED in the policy test.
    SmtpClient client(Server(port));
    const NetResult r = client.Send(Message());
    EXPECT_EQ(r.failure, NetFailure::Certificate) << r.detail;
}

TEST(SmtpClient, ChecksTheServersCertificate)
{
    NetPolicy::SetExtraCaFile("");
    std::string failure;
    auto server = SmtpTestServer::Start(false, &failure);
    ASSERT_TRUE(server) << failure;
    SmtpClient client(Server(server->Port()));
    const NetResult r = client.Send(Message());
    EXPECT_EQ(r.failure, NetFailure::Certificate) << r.detail;
    // The mail's text must not have reached a server that could not prove itself.
    EXPECT_EQ(server->Output().find("Subject:"), std::string::npos);
}

TEST(SmtpClient, CancelGivesUpAtOnce)
{
    TrustTestCa trust;
    // Accepts the connection and never greets.
    const int port = test::FreePort();
    const std::string output = test::TestCertificates::Get().folder + "/silent.log";
    // The process accepts one connection and then sleeps with the socket open; further ones wait
    // in the backlog of 4. Either way connecting works and no greeting follows.
    test::ServerProcess silent({"/usr/bin/python3", "-c",
                                "import socket,time\ns=socket.socket()\ns.setsockopt(socket.SOL_SOCKET,"
                                "socket.SO_REUSEADDR,1)\ns.bind(('127.0.0.1'," +
                                    std::to_string(port) + "))\ns.listen(4)\nc=s.accept()\ntime.sleep(60)\n"},
                               output);
    ASSERT_TRUE(test::WaitForListener(port, 20));
    SmtpClient client(Server(port));
    // Send blocks this thread, so Cancel comes from another one, 300 ms in, to find Send waiting
    // for the greeting.
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        client.Cancel();
    });
    const auto before = std::chrono::steady_clock::now();
    const NetResult r = client.Send(Message());
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(3));
    EXPECT_EQ(r.failure, NetFailure::Unreachable);
    // The kind is shared with servers that cannot be reached; the detail tells a cancel apart.
    EXPECT_EQ(r.detail, "cancelled");
}

} // namespace
} // namespace vh::platform
