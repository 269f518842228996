#pragma once

#include "engine/math/Math.h"
#include "engine/ui/UiRect.h"

#include <functional>
#include <vector>

namespace vh::engine
{

class Canvas;
class Engine;
class GameObject;
class Scene;

// One UI object as laid out for this frame.
struct UiNode
{
    GameObject* object = nullptr;
    // The root canvas the object belongs to.
    Canvas* canvas = nullptr;
    // On the screen, in pixels.
    UiRect rect;
    // In canvas units, in the parent's space, before the object's own scale.
    UiRect localRect;
    // Screen pixels outside this rectangle are cut away (scroll views clip their content).
    UiRect clip;
    // Screen pixels per unit of the object's own space (canvas scale times every scale on the way).
    Vector2 scale{1.f};
    // Product of the canvas groups on the way.
    float alpha = 1.f;
    bool blocksRaycasts = true;
    bool interactable = true;
};

// Lays out the canvases of a scene: the one walk that drawing and hit testing share, so what is drawn is
// exactly what the pointer hits.
class UiTree
{
public:
    // Return false to skip the node's children.
    using Visitor = std::function<bool(const UiNode&)>;

    // The enabled, active root canvases of the engine running `scene`, in drawing order (sort order, then
    // the order they were enabled in).
    static std::vector<Canvas*> Canvases(Scene& scene);
    // Every active object of every canvas, in drawing order: canvases in order, each tree depth first,
    // parents before children and earlier siblings before later ones (later ones are on top).
    static void Walk(Scene& scene, const Visitor& visit);
    static void Walk(Canvas& canvas, const Visitor& visit);
    // The node of one object; false when it is inactive or under no enabled canvas.
    static bool Locate(const GameObject& object, UiNode& out);

    // Canvases register themselves while enabled.
    static void Register(Canvas& canvas);
    static void Unregister(Canvas& canvas);
};

} // namespace vh::engine
