#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace vh::engine
{

struct WindowOptions
{
    std::string title = "Vornhal";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
};

// The game window with its OpenGL 3.3 core context (made current on the calling thread).
class Window
{
public:
    // nullptr when there is no video device or no usable OpenGL; `error` then says why.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return m_Window; }
    // Logical size (what the pointer and the UI use) and the drawable size in device pixels.
    void Size(int& width, int& height) const;
    void PixelSize(int& width, int& height) const;
    void SetSize(int width, int height, bool fullscreen);
    void Swap();
    // Whether the platform keeps the frame rate for us; if not, the caller must pace the frames.
    bool HasVsync() const { return m_Vsync; }
    // The video driver SDL chose ("x11", "wayland", "offscreen", ...).
    std::string Driver() const;
    std::string GlDescription() const;

private:
    Window() = default;
    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    bool m_Vsync = false;
};

} // namespace vh::engine
