/*
 * Blends two sky keys field by field along a straight line, with one helper for colours, alpha
 * included, and one for plain numbers. Nothing here clamps t, so a value outside 0..1 runs past
 * the keys; Sky::CurrentKey clamps it first.
 */
#include "platform/sky/SkyKey.h"

namespace vh::platform
{
namespace
{
engine::Color Mix(const engine::Color& a, const engine::Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
float Mix(float a, float b, float t) { return a + (b - a) * t; }
} // namespace

SkyKey SkyKey::Blend(const SkyKey& a, const SkyKey& b, float t)
{
    // A field added to SkyKey must be mixed here too, or blended keys carry its default.
    SkyKey k;
    k.m_Hour = Mix(a.m_Hour, b.m_Hour, t);
    k.m_SunColor = Mix(a.m_SunColor, b.m_SunColor, t);
    k.m_SunIntensity = Mix(a.m_SunIntensity, b.m_SunIntensity, t);
    k.m_AmbientSkyColor = Mix(a.m_AmbientSkyColor, b.m_AmbientSkyColor, t);
    k.m_AmbientGroundColor = Mix(a.m_AmbientGroundColor, b.m_AmbientGroundColor, t);
    k.m_AmbientIntensity = Mix(a.m_AmbientIntensity, b.m_AmbientIntensity, t);
    k.m_FogColor = Mix(a.m_FogColor, b.m_FogColor, t);
    k.m_SkyTopColor = Mix(a.m_SkyTopColor, b.m_SkyTopColor, t);
    k.m_SkyHorizonColor = Mix(a.m_SkyHorizonColor, b.m_SkyHorizonColor, t);
    return k;
}

} // namespace vh::platform
