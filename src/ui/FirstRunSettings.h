#pragma once

#include "engine/core/Component.h"

namespace vh
{

// STAND-IN until the main-menu controller (Menu) does the first-run set-up: writes the look sensitivities
// of a new install ("Sensitivity" 1.0, "AIMSensitivity" 0.5) when the settings do not hold them yet, so
// that the player can look around. Values already stored are kept.
class FirstRunSettings : public engine::Component
{
public:
    static constexpr float DefaultSensitivity = 1.f;
    static constexpr float DefaultAimSensitivity = 0.5f;

    void Awake() override;
};

} // namespace vh
