#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vh::test
{

// The certificates of one test process, made once with openssl in a temporary folder: a test CA, a server
// certificate it signs for 127.0.0.1 (and ::1, localhost), one it signs for another host, and a self-signed
// one for 127.0.0.1. They are back-dated a week (openssl under faketime, where it is installed) so a game
// whose clock is set back a few days still accepts them.
struct TestCertificates
{
    std::string folder;
    std::string caFile;
    std::string serverCert, serverKey;
    std::string otherHostCert, otherHostKey;
    std::string selfSignedCert, selfSignedKey;
    bool backDated = false;
    // "" when made, else what went wrong.
    std::string failure;

    static const TestCertificates& Get();
};

// A port of 127.0.0.1 that nothing listens on (just now).
int FreePort();

// A child process with its output kept in a file; killed and reaped when it goes.
class ServerProcess
{
public:
    ServerProcess(const std::vector<std::string>& args, const std::string& outputFile);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Running() const;
    void Kill();
    // Waits for the end; the exit status as waitpid gives it.
    int Wait();
    pid_t Pid() const { return m_Pid; }

private:
    mutable pid_t m_Pid = -1;
};

// tests/net/time_server.py for one test: the body it answers is a file the test rewrites.
class TimeServer
{
public:
    enum class Mode
    {
        Normal,
        Slow,
        ServerError,
        Redirect,
        Oversized,
    };
    enum class Tls
    {
        None,       // plain http
        Trusted,    // signed by the test CA for 127.0.0.1
        OtherHost,  // signed by the test CA for another host
        SelfSigned, // signed by nobody the game trusts
    };

    // Started and listening, or nullptr with the reason in `failure`.
    static std::unique_ptr<TimeServer> Start(const std::string& answer, Mode mode = Mode::Normal,
                                             Tls tls = Tls::Trusted, std::string* failure = nullptr,
                                             double slowSeconds = 30.0);
    ~TimeServer();

    int Port() const { return m_Port; }
    // https://127.0.0.1:PORT/time (http:// without TLS).
    std::string Url() const;
    void SetAnswer(const std::string& answer);
    // GET requests it has received so far.
    int Requests() const;
    void Stop();

private:
    TimeServer() = default;
    std::string m_Folder;
    std::string m_AnswerFile;
    std::string m_RequestLog;
    bool m_Tls = false;
    int m_Port = 0;
    std::unique_ptr<ServerProcess> m_Process;
};

// Debian's aiosmtpd on /usr/bin/python3, offering STARTTLS (required) with the test CA's certificate, or
// SMTPS from the first byte; it prints each message it accepts to its output.
class SmtpTestServer
{
public:
    static std::unique_ptr<SmtpTestServer> Start(bool implicitTls = false, std::string* failure = nullptr);
    ~SmtpTestServer();

    int Port() const { return m_Port; }
    // Everything it printed so far (the messages it accepted among it).
    std::string Output() const;

private:
    SmtpTestServer() = default;
    std::string m_Folder;
    std::string m_OutputFile;
    int m_Port = 0;
    std::unique_ptr<ServerProcess> m_Process;
};

// tests/net/smtp_server.py for one test: STARTTLS required (but in NoStartTls), a login checked against the
// password, each accepted message a file in its folder.
class MailTestServer
{
public:
    enum class Mode
    {
        Normal,
        RefuseLogin,
        RecipientRefused, // 550
        Slow,             // no greeting for 60 s
        NoStartTls,
    };
    using Tls = TimeServer::Tls;

    static std::unique_ptr<MailTestServer> Start(Mode mode, const std::string& password, Tls tls = Tls::Trusted,
                                                 std::string* failure = nullptr);
    ~MailTestServer();

    int Port() const { return m_Port; }
    const std::string& Folder() const { return m_Folder; }
    // The messages it accepted, oldest first, as received.
    std::vector<std::string> Messages() const;
    // Waits up to `seconds` for at least `count` messages.
    bool WaitForMessages(std::size_t count, double seconds) const;
    // One line per login attempt ("PLAIN accepted").
    std::vector<std::string> Logins() const;
    std::string Output() const;

private:
    MailTestServer() = default;
    std::string m_Folder;
    int m_Port = 0;
    std::unique_ptr<ServerProcess> m_Process;
};

// Waits until something accepts connections on 127.0.0.1:port.
bool WaitForListener(int port, double seconds);

} // namespace vh::test
