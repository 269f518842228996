#pragma once

#include "engine/core/Object.h"
#include "platform/achievements/AchievementCatalogue.h"
#include "platform/achievements/AchievementService.h"

#include <map>
#include <string>
#include <vector>

namespace vh::engine
{
class GameObject;
}

namespace vh::platform
{

class KeyValueStore;

// The achievement service built into the game: nothing leaves the device. It keeps, in the platform store,
// "Achievement_<id>" (the percent reached, which only rises), "Leaderboard_<id>" (the best score) and
// "AchievementsSignedIn" (0 signed out; absent or anything else signed in). A report that is not above the
// stored value writes nothing, so reporting a met achievement every frame costs no write; a report that
// reaches 100 writes, flushes and tells the unlock listeners once. Signed out, every report is dropped. The
// panel (ShowAchievements) is a modal overlay over every canvas with its own close button; its texts and the
// achievements' names come from the catalogue (content/achievements.json).
class LocalAchievementService final : public AchievementService
{
public:
    static constexpr const char* SignedInKey = "AchievementsSignedIn";
    static constexpr const char* ProgressStem = "Achievement_";
    static constexpr const char* ScoreStem = "Leaderboard_";
    static constexpr int PanelSortOrder = 31990;

    // `catalogue` must outlive the service.
    explicit LocalAchievementService(engine::Engine& engine,
                                     const AchievementCatalogue& catalogue = AchievementCatalogue::Default());

    static LocalAchievementService* Of(engine::Engine& engine);

    bool IsSignedIn() const override;
    void SignIn() override;
    void SignOut() override;
    void ReportProgress(std::string_view id, float percent) override;
    void ReportScore(std::string_view leaderboard, int score) override;
    float Progress(std::string_view id) const override;
    int BestScore(std::string_view leaderboard) const override;
    std::string Name(std::string_view id, std::string_view languageCode) const override;
    void ShowAchievements(std::vector<AchievementProgress> progress, std::string_view languageCode) override;
    bool IsShowingAchievements() const override;
    void CloseAchievements() override;

    const AchievementCatalogue& Catalogue() const { return m_Catalogue; }
    // The panel on screen, or nullptr.
    engine::GameObject* Panel() const { return m_Panel.Get(); }
    // For the console: one line per achievement of the catalogue, then each leaderboard, then the sign-in.
    std::vector<std::string> Describe() const;

private:
    struct Cache
    {
        const KeyValueStore* store = nullptr;
        bool signedIn = true;
        std::map<std::string, float, std::less<>> progress;
        std::map<std::string, int, std::less<>> scores;
    };
    // The stored values as last read or written; read again when the platform store was replaced.
    Cache& Current() const;
    void Rebuild();

    engine::Engine& m_Engine;
    const AchievementCatalogue& m_Catalogue;
    mutable Cache m_Cache;
    engine::Ref<engine::GameObject> m_Panel;
    std::vector<AchievementProgress> m_PanelProgress;
    std::string m_PanelLanguage;
};

} // namespace vh::platform
