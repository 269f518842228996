#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vh::engine
{
class Text;
}

namespace vh
{

// The HUD's frame-rate display: frames per second of real time, rewritten twice a second on the object's
// Text ("60 FPS"). The in-game menu shows or hides its object by the "FPS" setting.
class FPSIndicator : public engine::Component
{
public:
    static constexpr float RefreshSeconds = 0.5f;

    void OnEnable() override;
    void Update() override;

    // What the display shows; 0 before its first refresh.
    int FramesPerSecond() const { return m_Shown; }

private:
    int m_Frames = 0;
    float m_Elapsed = 0.f;
    int m_Shown = 0;
};

} // namespace vh
