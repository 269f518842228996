#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace vh::engine
{
class Image;
}

namespace vh
{

// The black overlay that fades out when a scene opens: from half-transparent black to clear in one second,
// deactivated a second later. It blocks taps while it is shown. It runs on real time, so the screen is free
// two seconds after the scene opened whatever the game clock does.
class ImageFade : public engine::Component
{
public:
    static constexpr float StartAlpha = 0.5f;
    static constexpr float AlphaPerSecond = 0.5f;
    static constexpr float ShownSeconds = 2.f;

    engine::Ref<engine::Image> img;

    void Configure(const engine::Config& config) override;
    void Start() override;

    // Away: 0.5 → 0, then gone. Otherwise 0 → 0.5, then gone.
    engine::Routine FadeImage(bool fadeAway);
};

} // namespace vh
