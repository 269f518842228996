#pragma once

#include "engine/core/Engine.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vh::platform
{

// What the game hands the achievements panel for one achievement: how far the player is towards it, in the
// game's own units (kills, minutes), since the service only keeps what was reported.
struct AchievementProgress
{
    std::string id;
    int current = 0;
    int target = 0;
};

// The platform's achievement service: whether the player is signed in, achievement progress in percent
// (100 unlocks; progress never goes down), the best score of each leaderboard, and the platform's own
// achievements panel. An engine system; the program adds one and the game finds it with Of().
class AchievementService : public engine::EngineSystem
{
public:
    using ListenerId = int;

    // The service of `engine`, or nullptr when the program has none.
    static AchievementService* Of(engine::Engine& engine) { return engine.GetSystem<AchievementService>(); }

    virtual bool IsSignedIn() const = 0;
    virtual void SignIn() = 0;
    virtual void SignOut() = 0;

    // Signed out, a report is dropped: nothing is kept for later.
    virtual void ReportProgress(std::string_view id, float percent) = 0;
    virtual void ReportScore(std::string_view leaderboard, int score) = 0;

    virtual float Progress(std::string_view id) const = 0;
    virtual bool IsUnlocked(std::string_view id) const { return Progress(id) >= 100.f; }
    // The best score reported to the board, or nullopt-like -1 when none was.
    virtual int BestScore(std::string_view leaderboard) const = 0;

    // The achievement's name as the platform shows it, in the language of `languageCode` ("tr", "en"); the id
    // itself when the platform does not know it.
    virtual std::string Name(std::string_view id, std::string_view languageCode) const = 0;

    // The platform's panel of every achievement, over everything else, in the language of `languageCode`.
    virtual void ShowAchievements(std::vector<AchievementProgress> progress, std::string_view languageCode) = 0;
    virtual bool IsShowingAchievements() const = 0;
    virtual void CloseAchievements() = 0;

    // Called once for each achievement the moment a report unlocks it, with its id.
    ListenerId AddUnlockedListener(std::function<void(const std::string&)> listener);
    void RemoveUnlockedListener(ListenerId id);

protected:
    void SendUnlocked(const std::string& id);

private:
    std::map<ListenerId, std::function<void(const std::string&)>> m_Unlocked;
    ListenerId m_Next = 1;
};

} // namespace vh::platform
