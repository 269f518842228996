/*
 * Checks the address rules of NetPolicy, its sorting of curl codes and the excerpt helper, by
 * table and by example. No network is involved, and the calls need no set-up or order.
 */
#include "platform/net/NetPolicy.h"

#include <gtest/gtest.h>

namespace vh::platform
{
namespace
{

struct UrlCase
{
    const char* url;
    bool http;
    bool mail;
};

TEST(NetPolicy, AllowsHttpsAnywhereAndPlainHttpOnlyToThisMachine)
{
    const UrlCase cases[] = {
        {"https://time.example.org/date.php", true, false},
        {"https://127.0.0.1:8443/time", true, false},
        {"http://127.0.0.1:8080/time", true, false},
        {"http://[::1]:8080/time", true, false},
        {"http://localhost/time", true, false},
        {"http://time.example.org/date.php", false, false},
        {"http://127.0.0.2/time", false, false},
        {"http://localhost.example.org/time", false, false},
        {"ftp://127.0.0.1/time", false, false},
        {"file:///etc/passwd", false, false},
        {"time.example.org/date.php", false, false},
        {"", false, false},
        {"smtp://mail.example.org:587", false, true},
        {"smtps://mail.example.org:465", false, true},
    };
    for (const UrlCase& c : cases)
    {
        std::string why;
        EXPECT_EQ(NetPolicy::AllowsHttp(c.url, why), c.http) << c.url;
        if (!c.http)
        {
            EXPECT_NE(why, "") << c.url;
        }
        EXPECT_EQ(NetPolicy::AllowsMail(c.url, why), c.mail) << c.url;
    }
}

TEST(NetPolicy, SortsCurlCodesIntoFailureKinds)
{
    // CURLE_USE_SSL_FAILED and CURLE_SSL_CONNECT_ERROR count as Certificate too: no TLS session
    // came about, whatever the cause.
    const std::pair<CURLcode, NetFailure> cases[] = {
        {CURLE_OK, NetFailure::None},
        {CURLE_COULDNT_CONNECT, NetFailure::Unreachable},
        {CURLE_COULDNT_RESOLVE_HOST, NetFailure::Unreachable},
        {CURLE_GOT_NOTHING, NetFailure::Unreachable},
        {CURLE_OPERATION_TIMEDOUT, NetFailure::TimedOut},
        {CURLE_PEER_FAILED_VERIFICATION, NetFailure::Certificate},
        {CURLE_SSL_CONNECT_ERROR, NetFailure::Certificate},
        {CURLE_USE_SSL_FAILED, NetFailure::Certificate},
        {CURLE_LOGIN_DENIED, NetFailure::Refused},
        {CURLE_UNSUPPORTED_PROTOCOL, NetFailure::Refused},
        {CURLE_WEIRD_SERVER_REPLY, NetFailure::BadAnswer},
    };
    for (const auto& [code, kind] : cases)
        EXPECT_EQ(NetPolicy::Classify(code), kind) << curl_easy_strerror(code);
    // A refused connect or a time-out may pass on a later try; a certificate that fails to verify
    // will not.
    EXPECT_TRUE(NetPolicy::IsTransient(CURLE_COULDNT_CONNECT));
    EXPECT_TRUE(NetPolicy::IsTransient(CURLE_OPERATION_TIMEDOUT));
    EXPECT_FALSE(NetPolicy::IsTransient(CURLE_PEER_FAILED_VERIFICATION));
    EXPECT_FALSE(NetPolicy::IsTransient(CURLE_WEIRD_SERVER_REPLY));
}

TEST(NetPolicy, EscapesAnExcerptOfAnAnswer)
{
    EXPECT_EQ(EscapedExcerpt("2026-05-01/12:00:00\r\n"), "2026-05-01/12:00:00\\r\\n");
    // The length 7 is given because the text holds a NUL byte, which would end a plain literal
    // early. The backslash comes out doubled, so it cannot be taken for the start of an escape.
    EXPECT_EQ(EscapedExcerpt(std::string("a\0b\x7f\xc5\x9f\\", 7)), "a\\x00b\\x7F\\xC5\\x9F\\\\");
    EXPECT_EQ(EscapedExcerpt(std::string(100, 'x')).size(), 64u);
}

} // namespace
} // namespace vh::platform
