/*
 * Makes the daily reward's components known by name and lets named operations reach DailyReward.
 */
#include "ui/daily/UiDailyComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/OperationRegistry.h"
#include "ui/daily/DailyReward.h"
#include "ui/daily/TimeManager.h"

namespace vh
{
void RegisterUiDailyComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<TimeManager>("TimeManager");
    r.Register<DailyReward>("DailyReward");
    auto& operations = engine::OperationRegistry::Instance();
    operations.Add<DailyReward>("DailyReward", "rewardClicked", &DailyReward::rewardClicked);
    // The name "CheckTime" runs StartCheck, not the CheckTime routine, so a check already in
    // flight is respected.
    operations.Add<DailyReward>("DailyReward", "CheckTime", &DailyReward::StartCheck);
}
} // namespace vh
