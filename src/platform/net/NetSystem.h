#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetResult.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vh::platform
{

// The engine's door to the network: requests run on the HTTP client's worker, and their completions are
// handed back on the frame loop (at the start of a frame), to their owner only while it lives: a completion
// whose owner was destroyed meanwhile is dropped. When the engine goes, transfers in flight are abandoned.
class NetSystem final : public engine::EngineSystem
{
public:
    using Callback = std::function<void(const NetResult&)>;

    NetSystem();
    explicit NetSystem(HttpClient::Options options);
    ~NetSystem() override;

    static NetSystem* Of(engine::Engine& engine) { return engine.GetSystem<NetSystem>(); }

    void Get(std::string url, const engine::Object& owner, Callback callback);
    // Requests whose completion has not been handed back yet.
    int InFlight() const { return m_InFlight; }

    void BeginFrame(engine::Engine& engine) override;
    void Shutdown(engine::Engine& engine) override;

    HttpClient& Client() { return *m_Client; }

private:
    struct Arrived
    {
        std::weak_ptr<engine::LifeToken> owner;
        Callback callback;
        NetResult result;
    };

    std::unique_ptr<HttpClient> m_Client;
    std::mutex m_Mutex;
    std::vector<Arrived> m_Arrived;
    std::atomic<bool> m_HasArrived{false};
    int m_InFlight = 0;
};

} // namespace vh::platform
