#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vh::platform
{
class MinimapMarker;
}

namespace vh
{

// Switches the mini-map markers of the island's two lakes together.
class WaterScene : public engine::Component
{
public:
    engine::Ref<platform::MinimapMarker> Lake1;
    engine::Ref<platform::MinimapMarker> Lake2;

    void Configure(const engine::Config& config) override;

    // Shows both lake markers.
    void ActiveIt();
    // Hides both.
    void DisableIt();
};

} // namespace vh
