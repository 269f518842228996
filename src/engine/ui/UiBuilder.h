#pragma once

#include "engine/math/Math.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace vh::engine
{

class Button;
class GameObject;
class Image;
class Scene;

// Small UI built from code, for the platforms' own screens (an advertisement, a consent question, a loading
// view) that must work without any content. Sizes and positions are in canvas units of a 1280×720 reference.
class UiBuilder
{
public:
    // A root object with a canvas drawn over the canvases of lower `sortOrder`.
    static GameObject* Overlay(Scene& scene, const std::string& name, int sortOrder);
    // Fills its parent, in `color`; a raycast target so that nothing below it takes a touch.
    static GameObject* Cover(GameObject& parent, const std::string& name, const Color& color);
    // `size` large, its centre `offset` from the parent's centre.
    static GameObject* Box(GameObject& parent, const std::string& name, const Vector2& size, const Vector2& offset,
                           const Color& color);
    static Text* Label(GameObject& parent, const std::string& name, const std::string& text, int fontSize,
                       const Vector2& size, const Vector2& offset, const Color& color = Color::White(),
                       TextAlignment alignment = TextAlignment::MiddleCenter);
    static Button* PushButton(GameObject& parent, const std::string& name, const std::string& caption,
                              const Vector2& size, const Vector2& offset, const Color& color,
                              std::function<void()> onClick);
};

} // namespace vh::engine
