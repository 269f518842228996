#pragma once

#include <SDL.h>

namespace vh::engine
{

class Engine;

// The window's events the game hears as application notifications, each once per change: minimised and
// restored or shown again (a phone sends its game to the background the same way) are the pause and the
// resume; the focus lost and gained are the focus notifications.
class SdlWindowEvents
{
public:
    // True when the event was one of them.
    bool Handle(Engine& engine, const SDL_Event& event);

private:
    bool m_Minimised = false;
    bool m_Focused = true;
};

} // namespace vh::engine
