#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vh::engine
{
class GameObject;
}

namespace vh
{

// Pauses the game when the window loses the focus (or the phone shows something else over it), if the
// player's "PauseOnFocusLoss" is on and the game is being played (the clock runs at 1: a menu or panel that
// stopped it already keeps it stopped). It pauses as the in-game menu does: that menu's own pause (its
// "ExtraMenu.PauseMenuAc", which saves) where the scene has it, else the clock at 0.01, the pointer freed,
// one save, and a screen over everything that says so. Getting the focus back resumes nothing: only the
// player's tap on that screen (or the pause menu's own resume) does.
class FocusPause : public engine::Component
{
public:
    static constexpr int OverlaySortOrder = 900;
    static constexpr float PausedTimeScale = 0.01f;

    // The autosave; unset, the scene's one.
    engine::Ref<engine::GameObject> m_Save;

    void Configure(const engine::Config& config) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

    // The tap on the pause screen.
    void Resume();
    bool Paused() const { return m_Paused; }
    // The screen shown while paused, or null.
    engine::GameObject* Overlay() const { return m_Overlay.Get(); }

private:
    bool OpenPauseMenu();
    void ShowOverlay(bool saved);

    engine::Ref<engine::GameObject> m_Overlay;
    bool m_Paused = false;
};

} // namespace vh
