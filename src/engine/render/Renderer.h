#pragma once

#include <cstddef>
#include <memory>

struct ImDrawData;

namespace vh::engine
{

struct FrameData;
struct Picture;
class UiTexture;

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
    // The id the UI's draw commands use for a texture made at run time, uploaded when new or changed;
    // nullptr when this renderer has nothing to draw it with.
    virtual void* UiTextureId(const std::shared_ptr<const UiTexture>& texture)
    {
        (void)texture;
        return nullptr;
    }
    // Draws the UI's draw lists over the frame; `pixelRatio` device pixels per logical pixel.
    virtual void RenderUi(const ImDrawData& data, float pixelRatio) = 0;
    // The finished picture (after the UI), top row first; false when there is none.
    virtual bool ReadPixels(Picture& out) = 0;
    virtual RenderStats LastStats() const = 0;
};

} // namespace vh::engine
