/*
 * Sends one mail per call, blocking the caller until curl is done, a time-out strikes or
 * m_Cancelled is seen. Send builds the URL with UrlFor, checks it and the addresses, sets up a
 * curl handle whose text comes from ReadMessage, and then drives it through a multi handle instead
 * of one blocking call, so that it can look at m_Cancelled in between. Nothing is retried here.
 */
#include "platform/net/SmtpClient.h"

#include "platform/net/NetPolicy.h"

#include <algorithm>
#include <cstring>
#include <curl/curl.h>

namespace vh::platform
{
namespace
{
// The read position in a message; it borrows the text, which must outlive the transfer.
struct Upload
{
    const std::string* text = nullptr;
    std::size_t offset = 0;
};

// curl calls this until the text is used up. A text of 40000 bytes and a buffer of 16384 give
// 16384, 16384 and 7232 bytes; a further call returns 0, which means the end.
std::size_t ReadMessage(char* buffer, std::size_t size, std::size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const std::size_t n = std::min(size * count, upload->text->size() - upload->offset);
    std::memcpy(buffer, upload->text->data() + upload->offset, n);
    upload->offset += n;
    return n;
}

NetResult Failed(NetFailure failure, std::string detail)
{
    NetResult result;
    result.failure = failure;
    result.detail = std::move(detail);
    return result;
}
} // namespace

SmtpClient::SmtpClient(SmtpServer server) : m_Server(std::move(server)) {}

// A line break would end the SMTP command and begin another, and an angle bracket would clash with
// those Send puts around the address. The explicit length 5 makes the zero byte part of the set.
// This is no syntax check: an address without an @ passes.
bool SmtpClient::IsSafeAddress(const std::string& address)
{
    return !address.empty() && address.find_first_of(std::string("\r\n<>\0", 5)) == std::string::npos;
}

// Returns an empty string, with the reason in `why`, when the server settings cannot form a URL.
std::string SmtpClient::UrlFor(const SmtpServer& server, std::string& why)
{
    if (server.host.empty())
    {
        why = "no mail server is set";
        return {};
    }
    // A colon marks the host as an IPv6 address. Other characters with a meaning in URLs, such as
    // / and @, are refused, so the host cannot spill into another part of the URL.
    const bool ipv6 = server.host.find(':') != std::string::npos;
    for (const char c : server.host)
    {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || (ipv6 && c == ':');
        if (!ok)
        {
            why = "the mail server '" + server.host + "' is not a host name";
            return {};
        }
    }
    if (server.port < 1 || server.port > 65535)
    {
        why = "the mail port " + std::to_string(server.port) + " is not a port";
        return {};
    }
    // The brackets keep the address's colons apart from the port's: ::1 with port 465 becomes
    // [::1]:465.
    const std::string host = ipv6 ? "[" + server.host + "]" : server.host;
    return std::string(server.implicitTls ? "smtps://" : "smtp://") + host + ":" + std::to_string(server.port);
}

NetResult SmtpClient::Send(const MailMessage& message)
{
    std::string why;
    const std::string url = UrlFor(m_Server, why);
    // An empty host means that mail is not set up; a bad host or port, such as port 0, is Refused.
    if (url.empty())
        return Failed(m_Server.host.empty() ? NetFailure::NotConfigured : NetFailure::Refused, why);
    if (!NetPolicy::AllowsMail(url, why))
        return Failed(NetFailure::Refused, why);
    if (!IsSafeAddress(message.from))
        return Failed(NetFailure::Refused, "the sender address is not usable");
    if (message.to.empty())
        return Failed(NetFailure::Refused, "the message has no recipient");
    for (const std::string& to : message.to)
        if (!IsSafeAddress(to))
            return Failed(NetFailure::Refused, "a recipient address is not usable");

    NetPolicy::InitCurl();
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    if (!easy || !multi)
    {
        // Either handle may be null here, which both clean-up calls accept.
        curl_easy_cleanup(easy);
        curl_multi_cleanup(multi);
        return Failed(NetFailure::Unreachable, "curl could not start");
    }
    char error[CURL_ERROR_SIZE] = {};
    const std::string from = "<" + message.from + ">";
    // curl does not copy this list, so it is freed only after the easy handle is gone.
    curl_slist* recipients = nullptr;
    for (const std::string& to : message.to)
        recipients = curl_slist_append(recipients, ("<" + to + ">").c_str());
    Upload upload{&message.text, 0};

    NetPolicy::ApplyMail(easy, NetPolicy::ExtraCaFile());
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(easy, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, ReadMessage);
    curl_easy_setopt(easy, CURLOPT_READDATA, &upload);
    curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.text.size()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_Server.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(m_Server.totalTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
    // Without a user name no login is set up.
    if (!m_Server.user.empty())
    {
        curl_easy_setopt(easy, CURLOPT_USERNAME, m_Server.user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, m_Server.password.c_str());
    }

    // When already cancelled, the handle is not added, so no connection is opened, and the loop
    // below leaves at its own check.
    if (!m_Cancelled.load())
        curl_multi_add_handle(multi, easy);
    CURLcode code = CURLE_OK;
    bool done = false;
    bool cancelled = false;
    while (!done)
    {
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* info = curl_multi_info_read(multi, &left))
            if (info->msg == CURLMSG_DONE)
            {
                code = info->data.result;
                done = true;
            }
        // Looked at before the cancel flag, so a send that finished in this pass keeps its real
        // result.
        if (done)
            break;
        if (m_Cancelled.load())
        {
            cancelled = true;
            break;
        }
        // Sleeps 50 ms at most, which bounds how long a cancel goes unnoticed here.
        curl_multi_poll(multi, nullptr, 0, 50, nullptr);
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (cancelled)
        // Closing politely (QUIT) would wait for the server that is holding us up.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 1L);
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    curl_slist_free_all(recipients);

    NetResult result;
    result.attempts = 1;
    result.status = status;
    if (cancelled)
        return Failed(NetFailure::Unreachable, "cancelled");
    if (code == CURLE_OK)
        return result;
    // A code that Classify maps to Unreachable, with a last status of 550, becomes Refused below.
    // Certificate and TimedOut stay as they are, since the status may come from an earlier reply.
    result.failure = NetPolicy::Classify(code);
    // The server answered with a refusal (a login, a recipient, a message it will not take).
    if (status >= 400 && result.failure != NetFailure::Certificate && result.failure != NetFailure::TimedOut)
        result.failure = NetFailure::Refused;
    result.detail = error[0] ? error : curl_easy_strerror(code);
    return result;
}

} // namespace vh::platform
