#pragma once

#include "engine/render/GlProgram.h"
#include "engine/render/UiDamage.h"

#include <string>
#include <vector>

namespace vh::engine
{

// The UI as a picture of its own at the window's size, premultiplied by its coverage: drawn again only where
// UiDamage says it changed, and laid over the finished frame each frame, rectangle by rectangle where it has
// anything. Drawing a HUD that hardly changes costs a copy instead of all its shapes, glyphs and blends. Needs
// the context current in every call.
class GlUiLayer
{
public:
    GlUiLayer() = default;
    ~GlUiLayer();
    GlUiLayer(const GlUiLayer&) = delete;
    GlUiLayer& operator=(const GlUiLayer&) = delete;

    bool Build(std::string& error);
    // Makes the picture `width` × `height` device pixels; true when it is new (and empty). False in `ok` when
    // the driver can't make it: the UI is then drawn straight onto the frame.
    bool Resize(int width, int height, bool& ok);
    // Binds the picture as the target and wipes the rectangles about to be drawn again.
    void BeginDrawing(const std::vector<PixelRect>& spoilt);
    // Lays the picture over the default framebuffer within `covered`.
    void Composite(const std::vector<PixelRect>& covered);

private:
    GlProgram m_Composite;
    unsigned m_Fbo = 0, m_Texture = 0, m_Vao = 0, m_Vbo = 0;
    int m_Width = 0, m_Height = 0;
    bool m_Failed = false;
    std::vector<float> m_Quads;
};

} // namespace vh::engine
