#pragma once

#include "engine/render/RenderPass.h"

#include <array>
#include <cstddef>
#include <memory>

struct ImDrawData;

namespace vh::engine
{

struct FrameData;
struct Picture;
class UiTexture;

struct PassStats
{
    int drawCalls = 0;
    std::size_t triangles = 0;
    // GPU time of the pass in the newest frame the GPU has answered (a few frames back); negative when
    // unknown.
    double gpuMilliseconds = -1.0;
    // Fragments the pass shaded in that frame, where the driver counts them; negative when unknown.
    double pixels = -1.0;
    // With serialised timing only (else negative): the pass's wall time, and the processor time all the
    // program's threads spent on it, the GPU's work finished at both ends.
    double wallMilliseconds = -1.0;
    double processorMilliseconds = -1.0;
    // Instructions the program's threads retired on the pass, where the kernel lets it count them.
    double instructions = -1.0;
};

struct RenderStats
{
    int drawCalls = 0;
    std::size_t triangles = 0;
    std::size_t instances = 0;
    std::array<PassStats, kRenderPassCount> passes{};
    // The 3D picture's size in device pixels: the window's times the render scale.
    int sceneWidth = 0;
    int sceneHeight = 0;
    float renderScale = 1.f;

    PassStats& Pass(RenderPass pass) { return passes[static_cast<std::size_t>(pass)]; }
    const PassStats& Pass(RenderPass pass) const { return passes[static_cast<std::size_t>(pass)]; }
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
    // Whether each pass is finished before the next starts, so that a renderer whose GPU timers say little
    // (a software rasteriser) can still time the passes from the processor's side. Slows the frame down.
    virtual void SetSerialisedTiming(bool serialised) { (void)serialised; }
};

} // namespace vh::engine
