#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace vh::engine
{

class Light;

// The scene's sky, ambient light and fog (one per scene; without one the defaults below apply). The sky is
// a gradient from the horizon to the zenith; fog thickens with the square of the distance (exp2).
class RenderSettings : public Component
{
public:
    Color m_SkyTopColor{0.30f, 0.52f, 0.84f, 1.f};
    Color m_SkyHorizonColor{0.74f, 0.84f, 0.93f, 1.f};
    // Below the horizon (seen only where nothing is drawn, far out at sea).
    Color m_SkyBottomColor{0.52f, 0.60f, 0.66f, 1.f};
    bool m_Fog = true;
    Color m_FogColor{0.74f, 0.84f, 0.93f, 1.f};
    // Per metre: at 1 / density metres only about a third of an object's colour is left.
    float m_FogDensity = 0.0035f;
    Color m_AmbientSkyColor{0.50f, 0.57f, 0.68f, 1.f};
    Color m_AmbientGroundColor{0.30f, 0.28f, 0.24f, 1.f};
    float m_AmbientIntensity = 1.f;
    // The directional light that is the sun; empty = the first enabled directional light.
    Ref<Light> m_Sun;

    void Configure(const Config& config) override;

    // The active scene's settings, or nullptr (then the defaults apply).
    static RenderSettings* Current();
    // The values in force: the current scene's, or the defaults.
    static const RenderSettings& Effective();

    void SetFogDensity(float density) { m_FogDensity = density < 0.f ? 0.f : density; }
};

} // namespace vh::engine
