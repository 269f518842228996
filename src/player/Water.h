#pragma once

#include "engine/core/Component.h"

namespace vh
{

// Marks a body of water (on its collider's object): whether a refillable bottle can be filled from it.
class Water : public engine::Component
{
public:
    bool isDrinkable = false;

    void Configure(const engine::Config& config) override;
};

} // namespace vh
