/*
 * Carries results from the client's worker to the frame loop: the completion queues them in
 * m_Arrived under m_Mutex, and BeginFrame takes them out and calls the callbacks.
 */
#include "platform/net/NetSystem.h"

#include "engine/core/Log.h"
#include "platform/net/NetPolicy.h"

#include <exception>

namespace vh::platform
{

NetSystem::NetSystem() : NetSystem(HttpClient::Options{}) {}

NetSystem::NetSystem(HttpClient::Options options) : m_Client(std::make_unique<HttpClient>(std::move(options)))
{
    NetPolicy::InitCurl();
}

// m_Mutex and m_Arrived are destroyed before m_Client, so the worker must be joined here, while
// its completions can still use them.
NetSystem::~NetSystem() { m_Client->Stop(); }

void NetSystem::Get(std::string url, const engine::Object& owner, Callback callback)
{
    ++m_InFlight;
    std::weak_ptr<engine::LifeToken> life = owner.Life();
    m_Client->Get(std::move(url), [this, life, callback = std::move(callback)](NetResult result) mutable {
        std::lock_guard lock(m_Mutex);
        m_Arrived.push_back({std::move(life), std::move(callback), std::move(result)});
        m_HasArrived.store(true, std::memory_order_release);
    });
}

void NetSystem::BeginFrame(engine::Engine&)
{
    // Spares frames without results the lock.
    if (!m_HasArrived.load(std::memory_order_acquire))
        return;
    std::vector<Arrived> arrived;
    {
        std::lock_guard lock(m_Mutex);
        // Swapped out so that callbacks run unlocked and can call Get; results arriving meanwhile
        // wait for the next frame.
        arrived.swap(m_Arrived);
        m_HasArrived.store(false, std::memory_order_relaxed);
    }
    for (Arrived& a : arrived)
    {
        --m_InFlight;
        const std::shared_ptr<engine::LifeToken> owner = a.owner.lock();
        if (!owner || !owner->alive)
            continue;
        try
        {
            a.callback(a.result);
        }
        catch (const std::exception& e)
        {
            engine::Log::Error(std::string("a network completion failed: ") + e.what());
        }
    }
}

void NetSystem::Shutdown(engine::Engine&) { m_Client->Stop(); }

} // namespace vh::platform
