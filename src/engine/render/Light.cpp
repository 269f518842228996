/*
 * Keeps a light's two text settings in step with the enums that Type() and Shadows() return, and
 * has the light in the render registry while it is enabled. Configure goes from text to enum, the
 * setters from enum to text. Code that changes a light at run time goes through the setters, since
 * writing the text alone leaves the enum as it was.
 */
#include "engine/render/Light.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderRegistry.h"

namespace vh::engine
{

void Light::Configure(const Config& c)
{
    c.Read("m_Color", m_Color);
    c.Read("m_Intensity", m_Intensity);
    c.Read("m_Range", m_Range);
    // The enum is set only when Read returns true and the text matches exactly.
    if (c.Read("m_Type", m_Type))
    {
        if (m_Type == "Directional")
            m_TypeValue = LightType::Directional;
        else if (m_Type == "Point")
            m_TypeValue = LightType::Point;
        else
            c.Fail("m_Type", "expected \"Directional\" or \"Point\"");
    }
    if (c.Read("m_Shadows", m_Shadows))
    {
        if (m_Shadows == "None")
            m_ShadowsValue = LightShadows::None;
        else if (m_Shadows == "Hard")
            m_ShadowsValue = LightShadows::Hard;
        else
            c.Fail("m_Shadows", "expected \"None\" or \"Hard\"");
    }
}

void Light::OnEnable() { RenderRegistry::Add(GetScene().GetEngine(), this); }
void Light::OnDisable() { RenderRegistry::Remove(GetScene().GetEngine(), this); }

void Light::SetType(LightType type)
{
    m_TypeValue = type;
    m_Type = type == LightType::Directional ? "Directional" : "Point";
}

void Light::SetShadows(LightShadows shadows)
{
    m_ShadowsValue = shadows;
    m_Shadows = shadows == LightShadows::Hard ? "Hard" : "None";
}

} // namespace vh::engine
