#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace vh::engine
{
class Image;
}

namespace vh
{

class UICircularMenu;

// One call of the circular menu that a button press makes: {"m_Operation": "SelectPart", "m_Name": "Wall"}
// or {"m_Operation": "UpgradePart", "m_Index": 1}.
struct CircularAction
{
    std::string m_Operation;
    std::string m_Name;
    int m_Index = 0;
};

// A button of the circular menu. Its object's name becomes its angle when the menu lays it out. The press
// plays a short scripted pulse of its scale (m_PressAnimation names it) and runs its actions.
class UICircularButton : public engine::Component
{
public:
    static constexpr float kPulseTime = 0.15f;
    static constexpr float kPulseScale = 1.2f;

    std::string Text;
    std::string TextTR;
    engine::Ref<engine::Image> Icon;
    std::string m_PressAnimation = "Pulse";
    std::vector<CircularAction> Actions;

    // The operations a button may call.
    static bool KnownOperation(const std::string& name);

    void Configure(const engine::Config& config) override;
    void Press(UICircularMenu& menu);
    bool Pulsing() const { return m_PulseLeft > 0.f; }
    // The pulse's own scale this frame (1 outside it).
    float PulseScale() const;
    void StepPulse(float deltaTime);

private:
    float m_PulseLeft = 0.f;
};

} // namespace vh
