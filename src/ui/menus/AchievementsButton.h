#pragma once

#include "engine/core/Component.h"

namespace vh
{

// Opens the achievement service's own panel (its operation "Ac", bound to a button of the pause panel and of
// the main menu), handing it the progress of the eight achievements: in the game scene from the in-game
// menu's counters and survival time, in the main menu from the stored counters (no survival time there).
class AchievementsButton : public engine::Component
{
public:
    static constexpr const char* TypeName = "AchievementsButton";

    void Ac();

    static void Publish();
};

} // namespace vh
