#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <array>
#include <functional>

namespace vh::engine
{
class GameObject;
}

namespace vh
{

// The panels' opening and closing animations, one family for both menus. An opener sets the panel's uniform
// scale to 0.65; opening then sets 0.75, 0.85, 0.95 and 1, closing 0.9, 0.8, 0.7 and 0.65, waiting after
// each step. The steps are absolute, so an opener tapped twice during its animation still ends at 1, and the
// waits are real time, so a panel never freezes half open while the game clock is slowed or stopped.
class PanelScaler
{
public:
    static constexpr float OpenedFrom = 0.65f;
    static constexpr std::array<float, 4> OpeningSteps = {0.75f, 0.85f, 0.95f, 1.f};
    static constexpr std::array<float, 4> ClosingSteps = {0.9f, 0.8f, 0.7f, 0.65f};
    // The waits of the main menu and of the in-game menu.
    static constexpr float MainMenuWait = 0.01f;
    static constexpr float InGameWait = 0.0001f;

    static float Scale(const engine::GameObject* panel);
    static void SetScale(engine::GameObject* panel, float scale);

    // With `guard`, does nothing when the panel is already at 1 or more when the routine starts.
    static engine::Routine Open(engine::Ref<engine::GameObject> panel, float wait, bool guard);
    // `atEnd` runs after the last step, whether or not the panel still exists.
    static engine::Routine Close(engine::Ref<engine::GameObject> panel, float wait, std::function<void()> atEnd);
};

} // namespace vh
