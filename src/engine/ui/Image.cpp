/*
 * Loads an image's sprite and fill settings on top of those of the base graphic, and keeps a fill
 * amount set through SetFillAmount within 0 to 1.
 */
#include "engine/ui/Image.h"

#include "engine/core/Config.h"

namespace vh::engine
{

void Image::Configure(const Config& c)
{
    Graphic::Configure(c);
    if (c.Has("m_Sprite"))
    {
        const Config sprite = c.Child("m_Sprite");
        sprite.Read("shape", m_Sprite.m_Shape);
        sprite.Read("color", m_Sprite.m_Color);
        sprite.Read("accent", m_Sprite.m_Accent);
        // Must follow the three reads above, so that only names none of them asked for are
        // reported.
        for (const std::string& field : sprite.UnreadFields())
            sprite.Fail(field, "no such field");
    }
    c.Read("m_FillMethod", m_FillMethod);
    c.Read("m_FillAmount", m_FillAmount);
    c.Read("m_FillOrigin", m_FillOrigin);
    c.Read("m_FillClockwise", m_FillClockwise);
    c.Read("m_PreserveAspect", m_PreserveAspect);
    if (m_FillMethod < FillMethod::None || m_FillMethod > FillMethod::Radial)
        c.Fail("m_FillMethod", "must be 0 (none), 1 (horizontal), 2 (vertical) or 3 (radial)");
    // Clamps the value just read: 1.5 becomes 1.
    SetFillAmount(m_FillAmount);
}

void Image::SetFillAmount(float amount) { m_FillAmount = Math::Clamp01(amount); }

} // namespace vh::engine
