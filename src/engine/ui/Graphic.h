#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace vh::engine
{

// Something a canvas draws: the base of Image and Text. Only graphics that are raycast targets can be hit
// by the pointer; the object hit is the graphic's object.
class Graphic : public Component
{
public:
    Color m_Color = Color::White();
    bool m_RaycastTarget = true;

    void Configure(const Config& config) override;

    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }
    float Alpha() const { return m_Color.a; }
    void SetAlpha(float alpha) { m_Color.a = Math::Clamp01(alpha); }
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool target) { m_RaycastTarget = target; }
};

} // namespace vh::engine
