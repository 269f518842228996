/*
 * Keeps the completion listeners in a map by id, so they are called in the order they were added.
 */
#include "platform/ads/AdService.h"

#include <vector>

namespace vh::platform
{

AdService::ListenerId AdService::AddCompletedListener(std::function<void()> listener)
{
    const ListenerId id = m_Next++;
    m_Completed[id] = std::move(listener);
    return id;
}

void AdService::RemoveCompletedListener(ListenerId id) { m_Completed.erase(id); }

void AdService::SendCompleted()
{
    // A listener may add or remove listeners.
    std::vector<std::function<void()>> listeners;
    for (const auto& [id, listener] : m_Completed)
        listeners.push_back(listener);
    // A listener removed during this round is still called; one added waits for the next.
    for (const auto& listener : listeners)
        listener();
}

} // namespace vh::platform
