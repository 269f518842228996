#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace vh::engine
{

enum class FillMethod
{
    None = 0,       // the whole image
    Horizontal = 1, // from the left edge (origin 0) or the right edge (origin 1)
    Vertical = 2,   // from the bottom edge (origin 0) or the top edge (origin 1)
    Radial = 3,     // a sweep around the centre starting at the top (0), right (1), bottom (2) or left (3)
};

// A rectangle in a colour, optionally showing a drawn sprite (tinted by the colour), optionally filled only
// in part (bars, radial timers).
class Image : public Graphic
{
public:
    // Written as {"shape": "...", "color": "#RRGGBB", "accent": "#RRGGBB"}.
    Sprite m_Sprite;
    FillMethod m_FillMethod = FillMethod::None;
    float m_FillAmount = 1.f; // 0..1
    int m_FillOrigin = 0;
    bool m_FillClockwise = true;
    bool m_PreserveAspect = false;

    void Configure(const Config& config) override;

    const Sprite& GetSprite() const { return m_Sprite; }
    void SetSprite(const Sprite& sprite) { m_Sprite = sprite; }
    float FillAmount() const { return m_FillAmount; }
    void SetFillAmount(float amount);
};

} // namespace vh::engine
