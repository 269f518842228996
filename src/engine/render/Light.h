#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <string>

namespace vh::engine
{

enum class LightType
{
    Directional = 0,
    Point = 1,
};

enum class LightShadows
{
    None = 0,
    Hard = 1,
};

// A directional light (the sun: it shines along its object's forward axis) or a point light (a fire: it
// lights what lies within m_Range of its object, fading to nothing at the edge). Only the sun casts shadows.
class Light : public Component
{
public:
    // "Directional" or "Point".
    std::string m_Type = "Directional";
    Color m_Color = Color::White();
    float m_Intensity = 1.f;
    // Metres; point lights only.
    float m_Range = 10.f;
    // "None" or "Hard".
    std::string m_Shadows = "None";

    void Configure(const Config& config) override;
    void OnEnable() override;
    void OnDisable() override;

    LightType Type() const { return m_TypeValue; }
    void SetType(LightType type);
    LightShadows Shadows() const { return m_ShadowsValue; }
    void SetShadows(LightShadows shadows);

private:
    LightType m_TypeValue = LightType::Directional;
    LightShadows m_ShadowsValue = LightShadows::None;
};

} // namespace vh::engine
