#pragma once

#include "engine/math/Math.h"

#include <string>

namespace vh
{

// Icons are drawn, not loaded: a shape from the icon painter's set (docs/content.md) in a main colour and an
// optional accent colour for the detail (a blade, a label, a cap).
struct ItemIcon
{
    std::string m_Shape;
    engine::Color m_Color = engine::Color::White();
    engine::Color m_Accent = engine::Color::Clear();
};

} // namespace vh
