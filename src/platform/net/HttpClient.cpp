/*
 * Drives a client's transfers through one curl multi handle on one thread. Get puts a Transfer
 * into m_Incoming under m_Mutex and wakes the worker; Run moves it to its waiting list, and start
 * gives it a curl handle and puts it into active. When curl reports the end, finish either returns
 * the transfer to waiting with a later due time or passes it to complete, which calls the
 * completion. Both lists belong to the worker thread alone, so the lock covers m_Incoming,
 * m_Stopping and the start of the thread.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/NetPolicy.h"

#include <algorithm>
#include <curl/curl.h>

namespace vh::platform
{

using Clock = std::chrono::steady_clock;

// One request through all its attempts. curl holds raw pointers to this object and its error
// buffer, so it must stay at one heap address: the lists move the unique_ptr, not the Transfer.
struct HttpClient::Transfer
{
    std::string url;
    std::string caFile;
    Completion done;
    // Non-null only from start to finish; a transfer waiting for its first attempt or a retry has
    // no handle.
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBody = 0;
    bool oversized = false;
    int attempt = 0;
    Clock::time_point due;
    char error[CURL_ERROR_SIZE] = {};
};

struct HttpClient::Worker
{
    CURLM* multi = nullptr;
    Worker() : multi(curl_multi_init()) {}
    ~Worker() { curl_multi_cleanup(multi); }
};

HttpClient::HttpClient() : HttpClient(Options{}) {}

HttpClient::HttpClient(Options options) : m_Options(std::move(options)) {}

HttpClient::~HttpClient() { Stop(); }

void HttpClient::Get(std::string url, Completion done)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->url = std::move(url);
    // Read once per request, so retries use the file that was set when the request was made.
    transfer->caFile = NetPolicy::ExtraCaFile();
    transfer->done = std::move(done);
    transfer->maxBody = m_Options.maxBody;
    {
        std::lock_guard lock(m_Mutex);
        if (m_Stopping)
            return;
        if (!m_Thread.joinable())
        {
            // curl's global set-up must come before the first multi handle, and m_Worker must
            // exist before the thread starts, since Run reads it at once without the lock.
            NetPolicy::InitCurl();
            m_Worker = std::make_unique<Worker>();
            m_Thread = std::thread([this] { Run(); });
        }
        ++m_InFlight;
        m_Incoming.push_back(std::move(transfer));
    }
    // m_Worker is not replaced once made, so it can be read without the lock here. A wake-up sent
    // while the worker is outside curl_multi_poll makes its next poll return at once, so the
    // request does not wait out a sleep.
    curl_multi_wakeup(m_Worker->multi);
}

// Must not be called from a completion: those run on the worker, which cannot join itself. A
// repeated call finds the thread already joined.
void HttpClient::Stop()
{
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
        if (m_Worker)
            curl_multi_wakeup(m_Worker->multi);
    }
    if (m_Thread.joinable())
        m_Thread.join();
}

namespace
{
NetResult Refusal(NetFailure failure, std::string detail)
{
    NetResult result;
    result.failure = failure;
    result.detail = std::move(detail);
    return result;
}
} // namespace

void HttpClient::Run()
{
    CURLM* multi = m_Worker->multi;
    std::vector<std::unique_ptr<Transfer>> waiting;
    std::vector<std::unique_ptr<Transfer>> active;

    auto complete = [this](std::unique_ptr<Transfer> transfer, NetResult result) {
        result.attempts = transfer->attempt;
        // Counted down first, so a completion that reads InFlight no longer finds its own request
        // there. An exception has to stop below, because one leaving the thread's function would
        // end the program.
        --m_InFlight;
        try
        {
            transfer->done(std::move(result));
        }
        catch (...)
        {
        }
    };

    auto start = [&](std::unique_ptr<Transfer> transfer) {
        ++transfer->attempt;
        if (transfer->url.empty())
            return complete(std::move(transfer), Refusal(NetFailure::NotConfigured, "no address is set"));
        std::string why;
        if (!NetPolicy::AllowsHttp(transfer->url, why))
            return complete(std::move(transfer), Refusal(NetFailure::Refused, why));
        transfer->easy = curl_easy_init();
        if (!transfer->easy)
            return complete(std::move(transfer), Refusal(NetFailure::Unreachable, "curl could not start"));
        CURL* easy = transfer->easy;
        // Leftovers of a failed attempt have to go: an old body would count towards maxBody and
        // stand in front of the new answer.
        transfer->body.clear();
        transfer->oversized = false;
        transfer->error[0] = '\0';
        NetPolicy::ApplyHttp(easy, transfer->caFile);
        curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_Options.connectTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(m_Options.attemptTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Vornhal");
        curl_multi_add_handle(multi, easy);
        active.push_back(std::move(transfer));
    };

    auto finish = [&](Transfer* raw, CURLcode code) {
        auto it = std::find_if(active.begin(), active.end(), [raw](const auto& t) { return t.get() == raw; });
        if (it == active.end())
            return;
        std::unique_ptr<Transfer> transfer = std::move(*it);
        active.erase(it);
        // The status lives in the easy handle, so it is read before the clean-up, and the handle
        // must leave the multi handle before it is freed.
        long status = 0;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        curl_multi_remove_handle(multi, transfer->easy);
        curl_easy_cleanup(transfer->easy);
        transfer->easy = nullptr;

        NetResult result;
        result.status = status;
        bool retry = false;
        if (code == CURLE_OK && status >= 200 && status < 300)
            result.body = std::move(transfer->body);
        else if (code == CURLE_OK)
        {
            result.failure = NetFailure::BadAnswer;
            result.detail = "HTTP " + std::to_string(status);
            if (status >= 300 && status < 400)
                result.detail += " (redirects are not followed)";
            result.body = std::move(transfer->body);
            retry = status >= 500;
        }
        else if (code == CURLE_WRITE_ERROR && transfer->oversized)
        {
            // AppendBody's short return arrives as a write error; the oversized flag tells it from
            // other write errors, which go through Classify.
            result.failure = NetFailure::BadAnswer;
            result.detail = "the answer is longer than " + std::to_string(transfer->maxBody) + " bytes";
            result.body = std::move(transfer->body);
        }
        else
        {
            result.failure = NetPolicy::Classify(code);
            result.detail = transfer->error[0] ? transfer->error : curl_easy_strerror(code);
            retry = NetPolicy::IsTransient(code);
        }
        // With 3 attempts and delays of 1000 and 2000 ms, attempt 1 takes index 0, attempt 2 index
        // 1, and attempt 3 is final. Further attempts would repeat the last delay. An empty delay
        // list means no retry, which also keeps size() - 1 from wrapping. A retried transfer drops
        // this result and stays counted in m_InFlight.
        if (retry && transfer->attempt < m_Options.attempts && !m_Options.retryDelays.empty())
        {
            const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(transfer->attempt - 1),
                                                        m_Options.retryDelays.size() - 1);
            transfer->due = Clock::now() + m_Options.retryDelays[i];
            waiting.push_back(std::move(transfer));
            return;
        }
        complete(std::move(transfer), std::move(result));
    };

    for (;;)
    {
        {
            // Released before transfers are started or finished, so a completion can call Get on
            // this client without deadlock.
            std::lock_guard lock(m_Mutex);
            if (m_Stopping)
                break;
            for (auto& transfer : m_Incoming)
            {
                transfer->due = Clock::now();
                waiting.push_back(std::move(transfer));
            }
            m_Incoming.clear();
        }
        // Read after the due times above were set, so new requests are already due in this pass.
        const Clock::time_point now = Clock::now();
        for (std::size_t i = 0; i < waiting.size();)
        {
            if (waiting[i]->due <= now)
            {
                std::unique_ptr<Transfer> transfer = std::move(waiting[i]);
                // The next element slides into place i, so i must not advance here.
                waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
                start(std::move(transfer));
            }
            else
                ++i;
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
        {
            if (message->msg != CURLMSG_DONE)
                continue;
            Transfer* raw = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
            // finish removes the handle, which makes the message invalid, so the result code is
            // handed over by value.
            finish(raw, message->data.result);
        }
        // Sleep until curl has work, a retry is due, a request comes in or Stop wakes us.
        long waitMs = 1000;
        // Retries due in 600 and 250 ms bring the wait from 1000 to 600 and then 250; an overdue
        // one brings it to 0, and the loop starts it without sleeping.
        for (const auto& transfer : waiting)
        {
            const auto until = std::chrono::duration_cast<std::chrono::milliseconds>(transfer->due - Clock::now());
            waitMs = std::clamp<long>(static_cast<long>(until.count()), 0, waitMs);
        }
        if (!waiting.empty() && waitMs == 0)
            continue;
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(waitMs), nullptr);
    }

    // Easy handles must be out of the multi handle before Worker's destructor frees it. Transfers
    // in waiting hold none.
    for (auto& transfer : active)
    {
        curl_multi_remove_handle(multi, transfer->easy);
        curl_easy_cleanup(transfer->easy);
    }
    m_InFlight -= active.size() + waiting.size();
    std::lock_guard lock(m_Mutex);
    m_InFlight -= m_Incoming.size();
    m_Incoming.clear();
}

std::size_t HttpClient::AppendBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // A body may fill maxBody exactly. With a limit of 1024, 1000 bytes held and 100 arriving, 24
    // are kept.
    if (transfer->body.size() + n > transfer->maxBody)
    {
        // Keep what fits, for the log's excerpt; returning short stops the transfer.
        transfer->body.append(data, transfer->maxBody - transfer->body.size());
        transfer->oversized = true;
        return 0;
    }
    transfer->body.append(data, n);
    return n;
}

} // namespace vh::platform
