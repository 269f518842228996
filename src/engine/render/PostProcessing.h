#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace vh::engine
{

// The post-processing effect of the camera on the same object (a darkened rim and a light sharpening): on
// while this component is enabled. Quality settings and the water switch it on and off.
class PostProcessing : public Component
{
public:
    // 0 = none, 1 = the corners go black.
    float m_Vignette = 0.3f;
    // 0 = none; about 0.3 is strong. Sharpening costs a full-screen pass of its own.
    float m_Sharpen = 0.f;

    void Configure(const Config& config) override;
};

} // namespace vh::engine
