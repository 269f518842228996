#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "platform/achievements/AchievementService.h"

#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{
class GameObject;
class Scene;
class Text;
} // namespace vh::engine

namespace vh::platform
{

class LocalAchievementService;

// The built-in service's achievements panel: one row per achievement of the catalogue (name, goal, the
// progress the game handed over, locked or unlocked), the player's best on each leaderboard, the sign-in
// button and a close button. It lives in the scene that was active when it opened.
class LocalAchievementsPanel : public engine::Component
{
public:
    // The panel's root, a canvas over every other, named "Achievements".
    static engine::GameObject* Build(engine::Scene& scene, LocalAchievementService& service,
                                     std::vector<AchievementProgress> progress, std::string_view languageCode);

    // Rewrites what the sign-in changes: the states, the scores and the button.
    void Refresh();

private:
    struct Row
    {
        std::string id;
        engine::Ref<engine::Text> state;
    };

    LocalAchievementService* m_Service = nullptr;
    std::string m_Language;
    std::vector<Row> m_Rows;
    engine::Ref<engine::Text> m_Scores;
    engine::Ref<engine::Text> m_SignCaption;
};

} // namespace vh::platform
