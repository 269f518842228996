#pragma once

#include <cstddef>

struct ImDrawData;

namespace vh::engine
{

struct FrameData;
struct Picture;

struct RenderStats
{
    int drawCalls = 0;
    std::size_t triangles = 0;
    std::size_t instances = 0;
};

// Draws what the render system collected. The GL renderer needs a current OpenGL context; the null renderer
// draws nothing and is what headless runs and tests use.
class Renderer
{
public:
    virtual ~Renderer() = default;
    virtual const char* Name() const = 0;
    // Whether the UI is worth drawing (a null renderer would throw it away).
    virtual bool DrawsUi() const = 0;
    // `width` × `height` device pixels.
    virtual void RenderFrame(const FrameData& frame) = 0;
    // Takes the UI font atlas (RGBA bytes), replacing the previous one; returns the id its draw commands use.
    virtual void* SetUiAtlas(const unsigned char* rgba, int width, int height) = 0;
    // Draws the UI's draw lists over the frame; `pixelRatio` device pixels per logical pixel.
    virtual void RenderUi(const ImDrawData& data, float pixelRatio) = 0;
    // The finished picture (after the UI), top row first; false when there is none.
    virtual bool ReadPixels(Picture& out) = 0;
    virtual RenderStats LastStats() const = 0;
};

} // namespace vh::engine
