#pragma once

#include "platform/net/NetResult.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vh::platform
{

// GET requests under NetPolicy, run on one worker thread of this client (started with the first request).
// A request is retried only after a failed connect, a time-out or a 5xx answer; a certificate failure or an
// unusable answer is final. Completions run on the worker thread: NetSystem hands them to the frame loop.
class HttpClient
{
public:
    struct Options
    {
        int attempts = 3;
        // Real time before the second, third, ... attempt (the last one repeats).
        std::vector<std::chrono::milliseconds> retryDelays{std::chrono::milliseconds(1000),
                                                           std::chrono::milliseconds(2000)};
        std::chrono::milliseconds connectTimeout{4000};
        std::chrono::milliseconds attemptTimeout{6000};
        // A longer body is a wrong answer.
        std::size_t maxBody = 1024;
    };
    using Completion = std::function<void(NetResult)>;

    HttpClient();
    explicit HttpClient(Options options);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Get(std::string url, Completion done);
    // Abandons every transfer and retry wait within 100 ms; their completions never run. Later requests
    // are dropped.
    void Stop();
    // Requests asked for and not completed yet.
    std::size_t InFlight() const { return m_InFlight.load(); }
    const Options& GetOptions() const { return m_Options; }

private:
    struct Transfer;
    struct Worker;

    void Run();
    static std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user);

    const Options m_Options;
    mutable std::mutex m_Mutex;
    std::vector<std::unique_ptr<Transfer>> m_Incoming;
    std::unique_ptr<Worker> m_Worker;
    std::thread m_Thread;
    std::atomic<std::size_t> m_InFlight{0};
    bool m_Stopping = false;
};

} // namespace vh::platform
