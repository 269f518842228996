/*
 * Decides which URLs curl may be given, sets the options shared by the clients' handles and maps
 * curl's result codes to failure kinds. A client asks AllowsHttp or AllowsMail first, then applies
 * ApplyHttp or ApplyMail to its handle, and afterwards passes a failed code to Classify and, where
 * it retries, to IsTransient. Apart from the one-time curl set-up, the only state kept between
 * calls is the extra CA path, guarded by its mutex.
 */
#include "platform/net/NetPolicy.h"

#include <filesystem>
#include <mutex>

namespace vh::platform
{
namespace
{
std::mutex g_CaMutex;
std::string g_ExtraCaFile;

struct ParsedUrl
{
    std::string scheme;
    std::string host;
};

// Uses curl's own URL parser, so the scheme and host judged are the ones curl itself reads; a user
// name before an @ is not taken for the host. `parsed` is filled only on success and `why` only on
// failure.
bool Parse(std::string_view url, ParsedUrl& parsed, std::string& why)
{
    CURLU* handle = curl_url();
    if (!handle)
    {
        why = "out of memory";
        return false;
    }
    // curl needs a terminated string, which a string_view does not promise.
    const std::string text(url);
    bool ok = false;
    if (const CURLUcode code = curl_url_set(handle, CURLUPART_URL, text.c_str(), 0); code != CURLUE_OK)
        why = std::string("not a URL: ") + curl_url_strerror(code);
    else
    {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK)
        {
            parsed.scheme = scheme;
            parsed.host = host;
            ok = true;
        }
        else
            why = "a URL needs a scheme and a host";
        // Both strings were allocated by curl and have been copied by now. They start as null, so
        // this also holds when one of the lookups failed.
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(handle);
    return ok;
}

void ApplyCommon(CURL* easy, const std::string& extraCaFile)
{
    // Otherwise curl may use signals to time out name lookups, which does not go with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 0L);
    // A 3xx therefore comes back as a plain answer, which HttpClient reports as BadAnswer.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate names the host asked for, not just that it verifies.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    if (extraCaFile.empty())
        return;
    // CAINFO alone would replace the system's trust; the system's directory keeps it.
    char* defaultPath = nullptr;
    char* defaultFile = nullptr;
    curl_easy_getinfo(easy, CURLINFO_CAPATH, &defaultPath);
    curl_easy_getinfo(easy, CURLINFO_CAINFO, &defaultFile);
    std::string systemDirectory = defaultPath ? defaultPath : "";
    // When curl has a default bundle but no directory, the bundle's folder is used:
    // /etc/ssl/certs/ca-certificates.crt gives /etc/ssl/certs.
    if (systemDirectory.empty() && defaultFile)
        systemDirectory = std::filesystem::path(defaultFile).parent_path().string();
    curl_easy_setopt(easy, CURLOPT_CAINFO, extraCaFile.c_str());
    if (!systemDirectory.empty())
        curl_easy_setopt(easy, CURLOPT_CAPATH, systemDirectory.c_str());
}
} // namespace

void NetPolicy::InitCurl()
{
    static std::once_flag once;
    // Threads arriving during the first call wait until it has finished, so none goes on with curl
    // half set up.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void NetPolicy::SetExtraCaFile(std::string path)
{
    std::lock_guard lock(g_CaMutex);
    g_ExtraCaFile = std::move(path);
}

std::string NetPolicy::ExtraCaFile()
{
    // Returns a copy made under the lock, so a later SetExtraCaFile does not touch a request that
    // already has its path.
    std::lock_guard lock(g_CaMutex);
    return g_ExtraCaFile;
}

bool NetPolicy::IsLoopbackHost(std::string_view host)
{
    // An exact comparison: other 127.x addresses and other spellings do not match. The bracketed
    // form is needed because curl's parser returns IPv6 hosts with their brackets.
    return host == "127.0.0.1" || host == "[::1]" || host == "::1" || host == "localhost";
}

bool NetPolicy::AllowsHttp(std::string_view url, std::string& why)
{
    ParsedUrl parsed;
    if (!Parse(url, parsed, why))
        return false;
    if (parsed.scheme == "https")
        return true;
    if (parsed.scheme == "http")
    {
        if (IsLoopbackHost(parsed.host))
            return true;
        why = "plain http is only allowed to this machine; use https";
        return false;
    }
    why = "the scheme '" + parsed.scheme + "' is not allowed (https only)";
    return false;
}

bool NetPolicy::AllowsMail(std::string_view url, std::string& why)
{
    ParsedUrl parsed;
    if (!Parse(url, parsed, why))
        return false;
    // Plain smtp is accepted for any host because ApplyMail makes curl insist on TLS there. A
    // server that offers none ends in CURLE_USE_SSL_FAILED, which Classify reports as Certificate.
    if (parsed.scheme == "smtps" || parsed.scheme == "smtp")
        return true;
    why = "the scheme '" + parsed.scheme + "' is not allowed for mail (smtp with STARTTLS, or smtps)";
    return false;
}

void NetPolicy::ApplyHttp(CURL* easy, const std::string& extraCaFile)
{
    ApplyCommon(easy, extraCaFile);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
}

void NetPolicy::ApplyMail(CURL* easy, const std::string& extraCaFile)
{
    ApplyCommon(easy, extraCaFile);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // On smtp:// the session must turn to TLS before anything else is sent, or nothing is sent.
    curl_easy_setopt(easy, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
}

NetFailure NetPolicy::Classify(CURLcode code)
{
    switch (code)
    {
    case CURLE_OK:
        return NetFailure::None;
    case CURLE_OPERATION_TIMEDOUT:
        return NetFailure::TimedOut;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
        return NetFailure::Certificate;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_AUTH_ERROR:
        return NetFailure::Refused;
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP_RETURNED_ERROR:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_PARTIAL_FILE:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return NetFailure::BadAnswer;
    // Failed connects and name lookups end here, as does any code not listed above.
    default:
        return NetFailure::Unreachable;
    }
}

// Narrower than Classify's Unreachable: a CURLE_RECV_ERROR is Unreachable too but gets no retry,
// since the connection had already come up.
bool NetPolicy::IsTransient(CURLcode code)
{
    return code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_OPERATION_TIMEDOUT;
}

} // namespace vh::platform
