/*
 * Opens an SDL window with a double-buffered OpenGL 3.3 core context and wraps its sizing,
 * presenting and driver queries. Open goes in a fixed order: hints, video subsystem, context
 * attributes, window, context, version check. The first step that fails ends it with nullptr and a
 * reason in error. The methods then work on the window and on the context that Open left current.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace vh::engine
{

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error)
{
    // Touches are read as fingers by the game's own event system: no fake mouse from touches, and no fake
    // touches from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A fullscreen window stays up when it loses the focus, for example to a window on a second
    // monitor.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must all be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<Window> w(new Window());
    w->m_Window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
    if (!w->m_Window)
    {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->m_Context = SDL_GL_CreateContext(w->m_Window);
    if (!w->m_Context)
    {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // epoxy gives the version as major times ten plus minor, so 3.3 is 33 and 4.1 is 41. It asks
    // the current context, so this can't come before SDL_GL_CreateContext.
    if (epoxy_gl_version() < 33)
    {
        error = "OpenGL 3.3 or later is needed";
        return nullptr;
    }
    // Some drivers say yes to vsync and don't keep it (the off-screen one); a caller that paces frames
    // itself costs nothing when vsync does work.
    w->m_Vsync = SDL_GL_SetSwapInterval(1) == 0 && w->Driver() != "offscreen";
    return w;
}

Window::~Window()
{
    // The context goes before the window it was made for. Either may be null, as Open drops a
    // half-built Window when a step fails.
    if (m_Context)
        SDL_GL_DeleteContext(m_Context);
    if (m_Window)
        SDL_DestroyWindow(m_Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Size(int& width, int& height) const { SDL_GetWindowSize(m_Window, &width, &height); }
void Window::PixelSize(int& width, int& height) const { SDL_GL_GetDrawableSize(m_Window, &width, &height); }

void Window::SetSize(int width, int height, bool fullscreen)
{
    // The mode changes first, so that the size lands on a window that has already left fullscreen.
    // In fullscreen, width and height are not used, as the desktop's size rules.
    SDL_SetWindowFullscreen(m_Window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullscreen)
        SDL_SetWindowSize(m_Window, width, height);
}

void Window::Swap() { SDL_GL_SwapWindow(m_Window); }

std::string Window::Driver() const
{
    const char* d = SDL_GetCurrentVideoDriver();
    // SDL gives null while no video driver is running, and a std::string can't be made from null.
    return d ? d : "";
}

std::string Window::GlDescription() const
{
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", OpenGL " + (version ? version : "?");
}

} // namespace vh::engine
