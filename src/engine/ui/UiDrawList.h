#pragma once

#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRect.h"

#include <memory>
#include <vector>

namespace vh::engine
{

class GameObject;
class Scene;

// One thing to draw, in screen pixels, already in drawing order.
struct UiDrawCommand
{
    enum class Kind
    {
        Image,
        Text,
        // Triangles a CustomGraphic built.
        Mesh,
    };

    Kind kind = Kind::Image;
    const GameObject* source = nullptr;
    int canvasSortOrder = 0;
    UiRect rect;
    // Nothing outside it may be drawn.
    UiRect clip;
    // The graphic's colour with every canvas group's alpha applied.
    Color color;
    // Screen pixels per canvas unit of the graphic's own space.
    Vector2 scale{1.f};

    // Images: an empty sprite is a plain rectangle of `color`; a sprite is tinted by `color`.
    Sprite sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Texts: runs carry their own colours (alpha included); the font size is in screen pixels.
    StyledText text;
    float fontSize = 0.f;
    float lineSpacing = 1.f;
    TextAlignment alignment = TextAlignment::UpperLeft;

    // Meshes.
    std::shared_ptr<const UiMesh> mesh;
};

// Walks the canvases of a scene (see UiTree for the order) and lists what a renderer draws, back to front.
// Graphics that are disabled, fully transparent, empty or clipped away entirely are left out.
class UiDrawList
{
public:
    static std::vector<UiDrawCommand> Build(Scene& scene);
};

} // namespace vh::engine
