/*
 * Keeps the unlock listeners and calls them, in the order they were added, when an implementation
 * announces an unlock. Ids count up and are not handed out again after a removal.
 */
#include "platform/achievements/AchievementService.h"

namespace vh::platform
{

AchievementService::ListenerId AchievementService::AddUnlockedListener(std::function<void(const std::string&)> listener)
{
    const ListenerId id = m_Next++;
    m_Unlocked[id] = std::move(listener);
    return id;
}

void AchievementService::RemoveUnlockedListener(ListenerId id) { m_Unlocked.erase(id); }

void AchievementService::SendUnlocked(const std::string& id)
{
    // A listener may add or remove listeners.
    std::vector<std::function<void(const std::string&)>> listeners;
    for (const auto& [key, listener] : m_Unlocked)
        listeners.push_back(listener);
    // Works on the copies, so a listener removed during this loop is still called.
    for (const auto& listener : listeners)
        listener(id);
}

} // namespace vh::platform
