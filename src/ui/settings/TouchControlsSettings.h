#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvent.h"
#include "ui/settings/IComfortTarget.h"

#include <functional>
#include <string>

namespace vh::engine
{
class GameObject;
class TouchLayout;
} // namespace vh::engine

namespace vh
{

// What the comfort settings change on the on-screen controls of `m_TouchControls`: the movement stick's dead
// zone ("StickDeadZone") and whether it floats ("StickMode"), and where the player put the controls, kept per
// aspect ratio of the screen in the settings store as "TouchLayout_<width ÷ height, two decimals>"
// ("TouchLayout_2.16"), in the layout's own text. A screen of another shape takes the layout kept for it, or
// the authored one fitted to it; a kept layout the controls cannot take is left out with a warning.
class TouchControlsSettings : public engine::Component, public IComfortTarget
{
public:
    engine::Ref<engine::GameObject> m_TouchControls;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void ApplyComfort() override;

    // The edit mode, its bar in the current language; the controls are shown meanwhile and put back as they
    // were after. `done` runs once it closes, after the layout is kept.
    void EditTouchLayout();
    void Edit(std::function<void()> done);
    void ResetTouchLayout();

    engine::TouchLayout* Layout() const;
    // "TouchLayout_1.78" for the screen now.
    static std::string LayoutKey();

private:
    void Listen();
    void ApplyLayout();
    void Keep();

    std::string m_AppliedKey;
    engine::UiEvent<>::Id m_Listener = 0;
    engine::Ref<engine::TouchLayout> m_Listened;
    std::function<void()> m_Done;
    bool m_WasActive = true;
};

} // namespace vh
