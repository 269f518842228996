#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace vh::engine
{

// A colour-grading effect of the camera on the same object: on while this component is enabled. Quality
// settings and the water switch it on and off.
class ColorGrading : public Component
{
public:
    // In stops: +1 doubles the light.
    float m_Exposure = 0.f;
    // 1 leaves contrast as it is.
    float m_Contrast = 1.05f;
    // 1 leaves colour as it is; 0 is grey.
    float m_Saturation = 1.05f;
    // Multiplies the picture (a warm or a cold cast).
    Color m_ColorFilter{1.f, 0.99f, 0.96f, 1.f};

    void Configure(const Config& config) override;
};

} // namespace vh::engine
