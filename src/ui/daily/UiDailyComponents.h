#pragma once

namespace vh
{
// TimeManager and DailyReward, with DailyReward's operations ("rewardClicked", "CheckTime").
void RegisterUiDailyComponents();
} // namespace vh
