#pragma once

#include "engine/core/Component.h"

namespace vh
{

// Stands its object on the terrain when it is created, wherever the seed raised the ground: its height
// becomes the ground's under it plus m_Height (the island is made first if it has not been yet).
class PlaceOnGround : public engine::Component
{
public:
    // Metres above the ground.
    float m_Height = 0.f;

    void Configure(const engine::Config& config) override;
    void Awake() override;
};

} // namespace vh
