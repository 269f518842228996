#pragma once

#include "engine/math/Math.h"

#include <string>

namespace vh::engine
{
class Engine;
class EventSystem;
class GameObject;
} // namespace vh::engine

namespace vh
{

// Where a finger would touch a UI object: the middle of its visible rectangle, so that the event system
// decides what gets the touch exactly as it would for a player.
class UiTouchPoint
{
public:
    // The active scene's event system while it runs, else null.
    static engine::EventSystem* EventSystemOf(engine::Engine& engine);

    // False, with `error` naming the object as `label`, when it is not on the screen, nothing there takes a
    // touch, or something unrelated to it is on top (a label on a button is related: it passes the touch).
    static bool Find(const engine::EventSystem& events, const engine::GameObject& target, const std::string& label,
                     engine::Vector2& at, std::string& error);

    // A point of the screen over nothing, or at least over nothing that `isTarget` accepts; false when the
    // whole screen is covered.
    template <class IsTarget>
    static bool FindFree(const engine::EventSystem& events, IsTarget isTarget, engine::Vector2& at);
};

} // namespace vh

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace vh
{
template <class IsTarget>
bool UiTouchPoint::FindFree(const engine::EventSystem& events, IsTarget isTarget, engine::Vector2& at)
{
    // A coarse grid is enough: free screen is never a sliver.
    const engine::Vector2 screen = engine::Canvas::ScreenSize();
    constexpr int kSteps = 16;
    bool haveFallback = false;
    engine::Vector2 fallback(0.f);
    for (int y = 0; y < kSteps; ++y)
        for (int x = 0; x < kSteps; ++x)
        {
            const engine::Vector2 p((static_cast<float>(x) + 0.5f) * screen.x / kSteps,
                                    (static_cast<float>(y) + 0.5f) * screen.y / kSteps);
            engine::GameObject* hit = events.Raycast(p);
            if (!hit)
            {
                at = p;
                return true;
            }
            if (!haveFallback && !isTarget(*hit))
            {
                fallback = p;
                haveFallback = true;
            }
        }
    at = fallback;
    return haveFallback;
}
} // namespace vh
