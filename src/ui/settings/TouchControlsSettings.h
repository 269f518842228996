#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/settings/IComfortTarget.h"

namespace vh::engine
{
class GameObject;
}

namespace vh
{

// What the comfort settings change on the on-screen controls of `m_TouchControls`: the movement stick's dead
// zone ("StickDeadZone").
class TouchControlsSettings : public engine::Component, public IComfortTarget
{
public:
    engine::Ref<engine::GameObject> m_TouchControls;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void ApplyComfort() override;
};

} // namespace vh
