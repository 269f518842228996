#pragma once

#include "engine/math/Math.h"

namespace vh::platform
{

// How the sky looks at one hour of the day. The sky blends between the two keys around its hour.
struct SkyKey
{
    float m_Hour = 12.f; // 0..24
    engine::Color m_SunColor = engine::Color::White();
    float m_SunIntensity = 1.f;
    engine::Color m_AmbientSkyColor{0.5f, 0.57f, 0.68f, 1.f};
    engine::Color m_AmbientGroundColor{0.3f, 0.28f, 0.24f, 1.f};
    float m_AmbientIntensity = 1.f;
    engine::Color m_FogColor{0.74f, 0.84f, 0.93f, 1.f};
    engine::Color m_SkyTopColor{0.3f, 0.52f, 0.84f, 1.f};
    engine::Color m_SkyHorizonColor{0.74f, 0.84f, 0.93f, 1.f};

    // The key between `a` and `b` at `t` (0: a, 1: b).
    static SkyKey Blend(const SkyKey& a, const SkyKey& b, float t);
};

} // namespace vh::platform
