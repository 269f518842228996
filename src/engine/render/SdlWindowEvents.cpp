/*
 * Turns SDL window events into pause and focus notifications on the engine, remembering the last
 * state of each so that a repeated event is dropped and reported as unhandled.
 */
#include "engine/render/SdlWindowEvents.h"

#include "engine/core/Engine.h"

namespace vh::engine
{

bool SdlWindowEvents::Handle(Engine& engine, const SDL_Event& e)
{
    if (e.type != SDL_WINDOWEVENT)
        return false;
    switch (e.window.event)
    {
    case SDL_WINDOWEVENT_MINIMIZED:
        if (m_Minimised)
            return false;
        m_Minimised = true;
        engine.NotifyApplicationPause(true);
        return true;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        // Both events end the same pause: whichever comes first clears the flag, and one with no
        // minimise before it changes nothing.
        if (!m_Minimised)
            return false;
        m_Minimised = false;
        engine.NotifyApplicationPause(false);
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    {
        const bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        if (focused == m_Focused)
            return false;
        m_Focused = focused;
        engine.NotifyApplicationFocus(focused);
        return true;
    }
    default:
        return false;
    }
}

} // namespace vh::engine
