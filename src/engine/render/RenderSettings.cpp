/*
 * Reads a scene's sky, fog and ambient values from its config and answers which settings are in
 * force. Effective asks Current, which looks in the active scene, and falls back to one default
 * object, so its callers need no null check.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"

namespace vh::engine
{

void RenderSettings::Configure(const Config& c)
{
    c.Read("m_SkyTopColor", m_SkyTopColor);
    c.Read("m_SkyHorizonColor", m_SkyHorizonColor);
    c.Read("m_SkyBottomColor", m_SkyBottomColor);
    c.Read("m_Fog", m_Fog);
    c.Read("m_FogColor", m_FogColor);
    if (c.Read("m_FogDensity", m_FogDensity) && m_FogDensity < 0.f)
        c.Fail("m_FogDensity", "must be 0 or more");
    c.Read("m_AmbientSkyColor", m_AmbientSkyColor);
    c.Read("m_AmbientGroundColor", m_AmbientGroundColor);
    c.Read("m_AmbientIntensity", m_AmbientIntensity);
    c.ReadRef("m_Sun", m_Sun);
}

RenderSettings* RenderSettings::Current()
{
    Engine* engine = Engine::CurrentOrNull();
    if (!engine)
        return nullptr;
    RenderSettings* s = engine->ActiveScene().Singleton<RenderSettings>();
    // Disabled settings count as none, so Effective then gives the defaults.
    return s && s->IsActiveAndEnabled() ? s : nullptr;
}

const RenderSettings& RenderSettings::Effective()
{
    // Built on the first call and kept, so the returned reference outlives the call.
    static const RenderSettings defaults;
    const RenderSettings* s = Current();
    return s ? *s : defaults;
}

} // namespace vh::engine
