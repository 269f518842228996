#pragma once

#include "platform/net/NetResult.h"

#include <curl/curl.h>
#include <string>
#include <string_view>

namespace vh::platform
{

// What every request of the game obeys, HTTP and mail alike: peers and host names are always verified
// (an extra CA file may only add trust), https anywhere and plain http only to this machine, mail over
// smtps:// or smtp:// with STARTTLS required, no redirects, no signals, nothing verbose. Time-outs and
// retries are each client's own.
class NetPolicy
{
public:
    // Once per process, from any thread.
    static void InitCurl();

    // A CA file trusted beside the system's (the setting "NetCaFile"); empty for none. Read when a request
    // starts.
    static void SetExtraCaFile(std::string path);
    static std::string ExtraCaFile();

    static bool IsLoopbackHost(std::string_view host);
    // False, with the reason, for a URL that must not be fetched.
    static bool AllowsHttp(std::string_view url, std::string& why);
    static bool AllowsMail(std::string_view url, std::string& why);

    // The shared options on a fresh (or reset) easy handle. `extraCaFile` as ExtraCaFile() gave it when the
    // request started.
    static void ApplyHttp(CURL* easy, const std::string& extraCaFile);
    static void ApplyMail(CURL* easy, const std::string& extraCaFile);

    static NetFailure Classify(CURLcode code);
    // Worth another attempt: a connection that never came up or a time-out (never a certificate failure or
    // an answer).
    static bool IsTransient(CURLcode code);
};

} // namespace vh::platform
