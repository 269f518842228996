#pragma once

#include "engine/core/Component.h"

namespace vh
{

// For authoring builds: whenever the toggle is on — when the component is created and at the end of every frame —
// wipes both stores and turns the toggle off.
class Reset : public engine::Component
{
public:
    bool Reset2 = false;

    Reset() = default;
    // A copy takes the toggle and watches it with a routine of its own.
    Reset(const Reset& other) : engine::Component(other), Reset2(other.Reset2) {}

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine C_WatchToggle();
    void ApplyToggle();

    engine::RoutineHandle m_Watch;
};

} // namespace vh
