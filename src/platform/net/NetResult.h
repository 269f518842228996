#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vh::platform
{

// Why a request gave no usable answer. One kind per failure, whatever the protocol.
enum class NetFailure
{
    None,
    Unreachable,   // no connection: nothing listens, no route, the name does not resolve, the line broke
    TimedOut,      // connected (or trying) for longer than allowed
    BadAnswer,     // an answer the request cannot use: an error status, a redirect, too long
    Certificate,   // no secure connection: the certificate does not verify, or TLS could not be started
    Refused,       // the request was not allowed to leave (scheme, host) or the server refused it
    NotConfigured, // nothing to ask: no address set
};

std::string_view NetFailureName(NetFailure failure);

// The end of one request: the body on success, else the failure kind with curl's (or our) words for it.
struct NetResult
{
    NetFailure failure = NetFailure::None;
    std::string body;
    // The protocol's last status (HTTP 200, SMTP 250), 0 when none was read.
    long status = 0;
    std::string detail;
    int attempts = 0;

    bool Ok() const { return failure == NetFailure::None; }
};

// At most `limit` bytes of `text` as printable ASCII: other bytes as \xNN, line breaks as \r and \n.
std::string EscapedExcerpt(std::string_view text, std::size_t limit = 64);

} // namespace vh::platform
