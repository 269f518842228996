/*
 * Finds the active event system and a point where a UI object can be touched, using the event
 * system's own raycast to confirm that the touch would reach it.
 */
#include "console/UiTouchPoint.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTree.h"

namespace vh
{

engine::EventSystem* UiTouchPoint::EventSystemOf(engine::Engine& engine)
{
    engine::EventSystem* events = engine.ActiveScene().Singleton<engine::EventSystem>();
    return events && events->IsActiveAndEnabled() ? events : nullptr;
}

bool UiTouchPoint::Find(const engine::EventSystem& events, const engine::GameObject& target, const std::string& label,
                        engine::Vector2& at, std::string& error)
{
    engine::UiNode node;
    // An object that cannot be located gets an empty rectangle and so fails like one clipped away
    // entirely.
    const engine::UiRect visible =
        engine::UiTree::Locate(target, node) ? node.rect.Intersect(node.clip) : engine::UiRect();
    if (visible.Empty())
    {
        error = label + " is not on the screen";
        return false;
    }
    at = visible.Center();
    const engine::GameObject* hit = events.Raycast(at);
    if (!hit)
    {
        error = "nothing at " + label + " takes a touch";
        return false;
    }
    const engine::Transform& a = hit->GetTransform();
    const engine::Transform& b = target.GetTransform();
    // Accepts a hit on the target, its children or its parents; a hit elsewhere in the tree covers
    // it.
    if (!a.IsChildOf(b) && !b.IsChildOf(a))
    {
        error = label + " is covered by '" + hit->Path() + "'";
        return false;
    }
    return true;
}

} // namespace vh
