#pragma once

#include "engine/core/Component.h"

namespace vh
{

// Removes its object `time` seconds of game time after it starts.
class Destroy : public engine::Component
{
public:
    int time = 1;

    void Configure(const engine::Config& config) override;
    void Start() override;

private:
    engine::Routine C_Destroy();
};

} // namespace vh
