#pragma once

#include "platform/net/NetResult.h"

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace vh::platform
{

struct SmtpServer
{
    std::string host;
    int port = 587;
    // smtps:// (TLS from the first byte, usually port 465) instead of smtp:// with STARTTLS required.
    bool implicitTls = false;
    std::string user;
    // Sent only inside TLS; never logged, never part of a result.
    std::string password;
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds totalTimeout{30000};
};

struct MailMessage
{
    std::string from;
    std::vector<std::string> to;
    // The whole message as it goes on the wire after DATA: headers, an empty line, the body; lines end with
    // CRLF. Dot-stuffing is curl's.
    std::string text;
};

// Sends one message to one server under NetPolicy, in one attempt (a retry after a lost final reply would
// send the mail twice). Send blocks the calling thread until the server has answered or the time is up.
class SmtpClient
{
public:
    explicit SmtpClient(SmtpServer server);

    NetResult Send(const MailMessage& message);
    // From any thread: a Send in progress gives up within 100 ms, and every later one at once (Unreachable,
    // "cancelled"). For quitting.
    void Cancel() { m_Cancelled.store(true); }

    // The URL Send would use, or "" with the reason for a host or port that cannot be one.
    static std::string UrlFor(const SmtpServer& server, std::string& why);
    // An address that could smuggle protocol into the envelope (CR, LF, NUL, "<", ">") or is empty.
    static bool IsSafeAddress(const std::string& address);

private:
    SmtpServer m_Server;
    std::atomic<bool> m_Cancelled{false};
};

} // namespace vh::platform
