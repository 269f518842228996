/*
 * Gathers a current value and a goal for each achievement and passes the list to the platform's
 * panel with a language code. The ids and goals come from ExtraMenu in both cases, so the panel
 * has the same rows in the same order whether or not that menu is in the scene.
 */
#include "ui/menus/AchievementsButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Scene.h"
#include "persistence/SaveStore.h"
#include "persistence/ServiceSettings.h"
#include "platform/achievements/AchievementService.h"
#include "ui/localisation/Language.h"
#include "ui/menus/ExtraMenu.h"

namespace vh
{

void AchievementsButton::Ac()
{
    platform::AchievementService* service = platform::AchievementService::Of(GetScene().GetEngine());
    if (!service)
    {
        engine::Log::Warning("AchievementsButton on '" + GetGameObject().Path() +
                             "': this run has no achievement service");
        return;
    }
    std::vector<platform::AchievementProgress> progress;
    const std::array<ExtraMenu::Achievement, 8>& table = ExtraMenu::Achievements();
    if (const ExtraMenu* menu = ExtraMenu::Find(GetScene()))
    {
        const std::vector<std::pair<int, int>> counts = menu->AchievementProgress();
        // The table, the ids and the counts share one order, so a single index joins them.
        for (std::size_t i = 0; i < table.size(); ++i)
            progress.push_back({menu->AchievementIds()[i], counts[i].first, counts[i].second});
    }
    else
        for (const ExtraMenu::Achievement& a : table)
        {
            // A null counterKey marks the survival achievement, which is measured in whole
            // minutes: here it shows 0 out of SurvivalSeconds / 60.
            const bool counted = a.counterKey != nullptr;
            progress.push_back(
                {ServiceSettings::String(a.idSetting), counted ? SaveStore::Get().GetInt(a.counterKey) : 0,
                 counted ? ExtraMenu::AchievementGoal : static_cast<int>(ExtraMenu::SurvivalSeconds / 60.f)});
        }
    service->ShowAchievements(std::move(progress), CurrentLanguage() == Language::Turkish ? "tr" : "en");
}

void AchievementsButton::Publish()
{
    engine::OperationRegistry::Instance().Add<AchievementsButton>(TypeName, "Ac", &AchievementsButton::Ac);
}

} // namespace vh
