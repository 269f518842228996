#pragma once

#include "engine/math/Math.h"

#include <string>

namespace vh::engine
{

// A drawn picture: a shape from the renderer's icon painter in a main colour and an accent colour for the
// detail. An empty shape draws nothing but the image's own colour.
struct Sprite
{
    std::string m_Shape;
    Color m_Color = Color::White();
    Color m_Accent = Color::Clear();

    bool Empty() const { return m_Shape.empty(); }
    bool operator==(const Sprite&) const = default;
};

} // namespace vh::engine
