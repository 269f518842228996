/*
 * Gives network tests real servers to talk to, each a child process with a temporary folder of its
 * own. Certificates are made once per process by running openssl and are then shared by the
 * servers that use TLS. A Start function makes the folder, spawns a Python program with its output
 * sent to a file there, and polls until the server is ready, returning null with a reason
 * otherwise. Tests then steer and observe the child through files and its port. On destruction the
 * child is killed and reaped before its folder is deleted.
 */
#include "support/NetTestServers.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vh::test
{
namespace
{
namespace fs = std::filesystem;

// Full paths, because posix_spawn takes argv[0] as a path and does not search PATH.
constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kOpenssl = "/usr/bin/openssl";
constexpr const char* kFaketime = "/usr/bin/faketime";

std::string MakeFolder(const char* stem)
{
    // mkdtemp overwrites the six X's in place, so after the call the pattern is the name of the
    // new folder. An empty string means failure, and callers test for it.
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

std::string ReadAll(const std::string& path)
{
    // A file that is missing or cannot be opened reads as an empty string. The polling loops rely
    // on this, since the child may not have created its output file yet.
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Runs a program to its end with its output in `log`; true on status 0.
bool RunToEnd(const std::vector<std::string>& args, const std::string& log)
{
    ServerProcess process(args, log);
    // This check has to come before Wait, which returns 0 when there is no child, and 0 would pass
    // below as a clean exit.
    if (process.Pid() < 0)
        return false;
    const int status = process.Wait();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs every openssl step in one folder. On failure the folder name stays set, so that the holder
// still removes it, while the certificate paths stay empty and `failure` carries the log.
TestCertificates MakeCertificates()
{
    TestCertificates c;
    c.folder = MakeFolder("vornhal-certs");
    if (c.folder.empty())
    {
        c.failure = "no temporary folder";
        return c;
    }
    const std::string dir = c.folder + "/";
    c.backDated = ::access(kFaketime, X_OK) == 0;
    const std::string log = dir + "openssl.log";
    // Takes its arguments by value so that it can put words in front. The program goes in first
    // and faketime ahead of it, giving "faketime -f -7d openssl req ...". A certificate made on
    // the 20th is then valid from the 13th, and a clock set back three days, to the 17th, still
    // falls inside.
    auto openssl = [&](std::vector<std::string> args) {
        args.insert(args.begin(), kOpenssl);
        if (c.backDated)
            args.insert(args.begin(), {kFaketime, "-f", "-7d"});
        return RunToEnd(args, log);
    };
    // P-256 keys are quick to make, and -nodes leaves them without a passphrase, so a server can
    // load them with nobody there to type one.
    const std::vector<std::string> ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    auto request = [&](const std::string& name, const std::string& subject) {
        std::vector<std::string> args = {"req"};
        args.insert(args.end(), ec.begin(), ec.end());
        args.insert(args.end(), {"-keyout", dir + name + ".key", "-out", dir + name + ".csr", "-subj", subject});
        return openssl(args);
    };
    // The names go in through an extension file, as x509 -req does not take them over from the
    // request by default. The temporary stream is closed at the end of its statement, so the file
    // is complete before openssl reads it.
    auto sign = [&](const std::string& name, const std::string& altNames) {
        std::ofstream(dir + name + ".ext") << "subjectAltName=" << altNames << "\nbasicConstraints=CA:FALSE\n";
        return openssl({"x509", "-req", "-in", dir + name + ".csr", "-CA", dir + "ca.pem", "-CAkey", dir + "ca.key",
                        "-CAcreateserial", "-out", dir + name + ".pem", "-days", "3650", "-extfile",
                        dir + name + ".ext"});
    };
    std::vector<std::string> caArgs = {"req", "-x509"};
    caArgs.insert(caArgs.end(), ec.begin(), ec.end());
    caArgs.insert(caArgs.end(),
                  {"-keyout", dir + "ca.key", "-out", dir + "ca.pem", "-days", "3650", "-subj", "/CN=Vornhal Test CA",
                   "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
    std::vector<std::string> selfArgs = {"req", "-x509"};
    selfArgs.insert(selfArgs.end(), ec.begin(), ec.end());
    selfArgs.insert(selfArgs.end(), {"-keyout", dir + "self.key", "-out", dir + "self.pem", "-days", "3650", "-subj",
                                     "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
    // The order matters: the CA must exist before anything is signed, and each request before its
    // own signature. The chain stops at the first step that fails, so the end of the log shows
    // that step.
    const bool ok = openssl(caArgs) && request("server", "/CN=127.0.0.1") &&
                    sign("server", "IP:127.0.0.1,IP:::1,DNS:localhost") && request("other", "/CN=elsewhere.test") &&
                    sign("other", "DNS:elsewhere.test") && openssl(selfArgs);
    if (!ok)
    {
        c.failure = "openssl failed: " + ReadAll(log);
        return c;
    }
    c.caFile = dir + "ca.pem";
    c.serverCert = dir + "server.pem";
    c.serverKey = dir + "server.key";
    c.otherHostCert = dir + "other.pem";
    c.otherHostKey = dir + "other.key";
    c.selfSignedCert = dir + "self.pem";
    c.selfSignedKey = dir + "self.key";
    return c;
}

// Ties the folder to the lifetime of the certificates. The error_code form of remove_all keeps a
// failed clean-up from throwing a filesystem error out of a destructor.
struct CertificatesHolder
{
    TestCertificates certificates = MakeCertificates();
    ~CertificatesHolder()
    {
        std::error_code ec;
        if (!certificates.folder.empty())
            fs::remove_all(certificates.folder, ec);
    }
};

// Writes beside the target and renames over it, so a server reading the file meets either the old
// text or the new, never half of one. Both names are in the same folder, which keeps the rename
// within one file system.
void WriteFileAtomically(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".new";
    std::ofstream(temporary, std::ios::binary) << text;
    fs::rename(temporary, path);
}
} // namespace

const TestCertificates& TestCertificates::Get()
{
    // Built on the first call and destroyed when the process exits normally, which removes the
    // folder. A failure is kept as well: later calls return the same reason without running
    // openssl again.
    static CertificatesHolder holder;
    return holder.certificates;
}

// Binds to port 0 so that the kernel picks a free port, then asks for its number. The socket is
// closed again before returning, so the port is not reserved for the caller. Returns 0 when a step
// fails.
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Polls about every 20 ms until a connection succeeds, which the server sees as a client that
// leaves at once. With `seconds` at 0 or less it returns false without trying.
bool WaitForListener(int port, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline)
    {
        // A new socket for each try, since POSIX leaves the state of a socket unspecified after a
        // failed connect.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        ::close(fd);
        if (connected)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Needs at least one argument, the program's path. If the spawn fails, m_Pid stays -1, which is
// how callers learn of it through Pid().
ServerProcess::ServerProcess(const std::vector<std::string>& args, const std::string& outputFile)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Appending lets several runs share one file, as the openssl steps do. Standard output must be
    // opened before the next action copies it to standard error.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    // The pointers borrow from `args`, which outlives the spawn call; the list must end in a null
    // pointer.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        m_Pid = pid;
    posix_spawn_file_actions_destroy(&actions);
}

ServerProcess::~ServerProcess() { Kill(); }

bool ServerProcess::Running() const
{
    if (m_Pid < 0)
        return false;
    int status = 0;
    // With WNOHANG, 0 means the child is still alive. Any other result ends the tracking: a child
    // that has exited is reaped by this call, and clearing m_Pid keeps a later Kill from
    // signalling a process that was given the same number. The status is dropped here.
    if (::waitpid(m_Pid, &status, WNOHANG) == 0)
        return true;
    m_Pid = -1;
    return false;
}

void ServerProcess::Kill()
{
    if (m_Pid < 0)
        return;
    ::kill(m_Pid, SIGKILL);
    // SIGKILL does not reap, so without this wait the child would stay behind as a zombie.
    Wait();
}

int ServerProcess::Wait()
{
    int status = 0;
    if (m_Pid < 0)
        return status;
    // A signal arriving in this process can interrupt the wait, which is then taken up again.
    while (::waitpid(m_Pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    m_Pid = -1;
    return status;
}

// The answer file is in place before the child starts. Every failing return destroys `server`,
// which also kills the child and deletes the folder, so the output is read into the reason first.
std::unique_ptr<TimeServer> TimeServer::Start(const std::string& answer, Mode mode, Tls tls, std::string* failure,
                                              double slowSeconds)
{
    auto fail = [failure](std::string why) -> std::unique_ptr<TimeServer> {
        if (failure)
            *failure = std::move(why);
        return nullptr;
    };
    const TestCertificates& certificates = TestCertificates::Get();
    // Plain http needs no certificate, so that case goes on even when openssl has failed.
    if (tls != Tls::None && !certificates.failure.empty())
        return fail(certificates.failure);
    std::unique_ptr<TimeServer> server(new TimeServer());
    server->m_Folder = MakeFolder("vornhal-time");
    if (server->m_Folder.empty())
        return fail("no temporary folder");
    server->m_AnswerFile = server->m_Folder + "/answer";
    server->m_RequestLog = server->m_Folder + "/requests";
    server->m_Tls = tls != Tls::None;
    WriteFileAtomically(server->m_AnswerFile, answer);
    std::ofstream(server->m_RequestLog).close();
    // Indexed by the value of Mode, so the order must match the enum: ServerError is 2 and picks
    // "500".
    static constexpr const char* kModes[] = {"normal", "slow", "500", "redirect", "oversized"};
    std::vector<std::string> args = {kPython,          VH_NET_TEST_SERVERS "/time_server.py",
                                     "--answer-file",  server->m_AnswerFile,
                                     "--mode",         kModes[static_cast<int>(mode)],
                                     "--request-log",  server->m_RequestLog,
                                     "--slow-seconds", std::to_string(slowSeconds)};
    if (tls == Tls::Trusted)
        args.insert(args.end(), {"--cert", certificates.serverCert, "--key", certificates.serverKey});
    else if (tls == Tls::OtherHost)
        args.insert(args.end(), {"--cert", certificates.otherHostCert, "--key", certificates.otherHostKey});
    else if (tls == Tls::SelfSigned)
        args.insert(args.end(), {"--cert", certificates.selfSignedCert, "--key", certificates.selfSignedKey});
    const std::string output = server->m_Folder + "/output";
    server->m_Process = std::make_unique<ServerProcess>(args, output);
    if (server->m_Process->Pid() < 0)
        return fail(std::string("could not start ") + kPython);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline)
    {
        const std::string printed = ReadAll(output);
        // The server chooses its port and prints it. Waiting for the line's newline avoids reading
        // a number cut short: "listening 451" could be the start of "listening 45123". The port
        // begins 10 characters on, the length of "listening ", and atoi stops at the newline.
        if (const auto at = printed.find("listening ");
            at != std::string::npos && printed.find('\n', at) != std::string::npos)
        {
            server->m_Port = std::atoi(printed.c_str() + at + 10);
            return server;
        }
        if (!server->m_Process->Running())
            return fail("the time server stopped: " + printed);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return fail("the time server did not start: " + ReadAll(output));
}

TimeServer::~TimeServer()
{
    // The child goes first, so that nothing writes into the folder while it is being deleted.
    Stop();
    std::error_code ec;
    if (!m_Folder.empty())
        fs::remove_all(m_Folder, ec);
}

// Leaves the port and the folder alone, so Url() and Requests() still work afterwards. A second
// call does nothing, as the process number is already cleared.
void TimeServer::Stop()
{
    if (m_Process)
        m_Process->Kill();
}

std::string TimeServer::Url() const
{
    return std::string(m_Tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_Port) + "/time";
}

void TimeServer::SetAnswer(const std::string& answer) { WriteFileAtomically(m_AnswerFile, answer); }

int TimeServer::Requests() const
{
    const std::string log = ReadAll(m_RequestLog);
    int lines = 0;
    // Counts line ends, so an entry still being written is left out: two finished lines and half
    // of a third give 2.
    for (const char c : log)
        lines += c == '\n';
    return lines;
}

std::unique_ptr<SmtpTestServer> SmtpTestServer::Start(bool implicitTls, std::string* failure)
{
    auto fail = [failure](std::string why) -> std::unique_ptr<SmtpTestServer> {
        if (failure)
            *failure = std::move(why);
        return nullptr;
    };
    const TestCertificates& certificates = TestCertificates::Get();
    // Both kinds of TLS below are given the CA-signed certificate, so this server cannot run
    // without one.
    if (!certificates.failure.empty())
        return fail(certificates.failure);
    std::unique_ptr<SmtpTestServer> server(new SmtpTestServer());
    server->m_Folder = MakeFolder("vornhal-smtp");
    if (server->m_Folder.empty())
        return fail("no temporary folder");
    server->m_OutputFile = server->m_Folder + "/output";
    // The port is an argument of the program, so it is chosen before the start, and readiness is
    // found by connecting to it. The -u below turns off Python's output buffering, so Output()
    // sees text as soon as it is printed.
    server->m_Port = FreePort();
    std::vector<std::string> args = {
        kPython, "-u", "-m", "aiosmtpd", "-n", "-l", "127.0.0.1:" + std::to_string(server->m_Port)};
    if (implicitTls)
        args.insert(args.end(), {"--smtpscert", certificates.serverCert, "--smtpskey", certificates.serverKey});
    else
        args.insert(args.end(), {"--tlscert", certificates.serverCert, "--tlskey", certificates.serverKey});
    server->m_Process = std::make_unique<ServerProcess>(args, server->m_OutputFile);
    if (server->m_Process->Pid() < 0 || !WaitForListener(server->m_Port, 20))
        return fail("aiosmtpd did not start: " + ReadAll(server->m_OutputFile));
    return server;
}

SmtpTestServer::~SmtpTestServer()
{
    m_Process.reset();
    std::error_code ec;
    if (!m_Folder.empty())
        fs::remove_all(m_Folder, ec);
}

std::string SmtpTestServer::Output() const { return ReadAll(m_OutputFile); }

std::unique_ptr<MailTestServer> MailTestServer::Start(Mode mode, const std::string& password, Tls tls,
                                                      std::string* failure)
{
    auto fail = [failure](std::string why) -> std::unique_ptr<MailTestServer> {
        if (failure)
            *failure = std::move(why);
        return nullptr;
    };
    const TestCertificates& certificates = TestCertificates::Get();
    if (!certificates.failure.empty())
        return fail(certificates.failure);
    std::unique_ptr<MailTestServer> server(new MailTestServer());
    server->m_Folder = MakeFolder("vornhal-mail");
    if (server->m_Folder.empty())
        return fail("no temporary folder");
    // In the order of MailTestServer::Mode, whose value is the index: RecipientRefused is 2 and
    // picks "550".
    static constexpr const char* kModes[] = {"normal", "refuse-login", "550", "slow", "no-starttls"};
    // Each attempt takes a new port and waits up to 20 seconds, so a start that fails every time
    // can take about a minute. A child that exits early ends its attempt at once.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        server->m_Port = FreePort();
        std::vector<std::string> args = {kPython,
                                         "-u",
                                         VH_NET_TEST_SERVERS "/smtp_server.py",
                                         "--port",
                                         std::to_string(server->m_Port),
                                         "--folder",
                                         server->m_Folder,
                                         "--password",
                                         password,
                                         "--mode",
                                         kModes[static_cast<int>(mode)]};
        // Tls::None ends up in the last branch together with Trusted: this server is handed a
        // certificate in every case.
        if (tls == Tls::OtherHost)
            args.insert(args.end(), {"--cert", certificates.otherHostCert, "--key", certificates.otherHostKey});
        else if (tls == Tls::SelfSigned)
            args.insert(args.end(), {"--cert", certificates.selfSignedCert, "--key", certificates.selfSignedKey});
        else
            args.insert(args.end(), {"--cert", certificates.serverCert, "--key", certificates.serverKey});
        const std::string output = server->m_Folder + "/output";
        server->m_Process = std::make_unique<ServerProcess>(args, output);
        if (server->m_Process->Pid() < 0)
            return fail(std::string("could not start ") + kPython);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline && server->m_Process->Running())
        {
            if (ReadAll(output).find("listening ") != std::string::npos)
                return server;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The port may have been taken meanwhile: another one.
        server->m_Process->Kill();
    }
    return fail("the mail server did not start: " + server->Output());
}

MailTestServer::~MailTestServer()
{
    m_Process.reset();
    std::error_code ec;
    if (!m_Folder.empty())
        fs::remove_all(m_Folder, ec);
}

std::vector<std::string> MailTestServer::Messages() const
{
    std::vector<std::string> messages;
    // Files are numbered from 1 without gaps, and the first missing number ends the list: with 1,
    // 2 and 4 present, two messages are returned.
    for (int n = 1;; ++n)
    {
        const std::string file = m_Folder + "/message-" + std::to_string(n) + ".eml";
        if (!fs::exists(file))
            break;
        messages.push_back(ReadAll(file));
    }
    return messages;
}

bool MailTestServer::WaitForMessages(std::size_t count, double seconds) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Counts before looking at the clock, so messages already there are found even with `seconds`
    // at 0, and a `count` of 0 succeeds at once.
    while (Messages().size() < count)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::vector<std::string> MailTestServer::Logins() const
{
    std::vector<std::string> lines;
    // Without a logins file the text is empty, and so is the list.
    std::stringstream in(ReadAll(m_Folder + "/logins"));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string MailTestServer::Output() const { return ReadAll(m_Folder + "/output"); }

} // namespace vh::test
