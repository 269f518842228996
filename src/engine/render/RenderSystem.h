#pragma once

#include "engine/core/Engine.h"
#include "engine/render/FrameData.h"
#include "engine/render/Renderer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ImDrawList;

namespace vh::engine
{

class ImGuiFrame;
struct Picture;

// What a UI painter draws into: the screen in logical pixels, the fonts, and the renderer for textures made
// at run time (none in tests that paint without one).
struct UiPaintContext
{
    float width = 0.f;
    float height = 0.f;
    float pixelRatio = 1.f;
    ImGuiFrame* fonts = nullptr;
    Renderer* renderer = nullptr;
};

// The rendering phase of the frame: finds the main camera, culls renderers, terrains and lights against it
// (telling renderers when they become visible or invisible, also in headless runs), hands the frame to the
// renderer, then lets the UI painters draw and, when asked, writes a screenshot.
class RenderSystem : public EngineSystem
{
public:
    explicit RenderSystem(std::unique_ptr<Renderer> renderer);
    ~RenderSystem() override;

    void Render(Engine& engine) override;

    Renderer& GetRenderer() { return *m_Renderer; }
    const FrameData& LastFrame() const { return m_Frame; }
    RenderStats LastStats() const { return m_Renderer->LastStats(); }
    // Renderers found visible in the last frame.
    std::size_t VisibleRenderers() const { return m_VisibleRenderers; }

    // Writes the next finished frame to `path` as a PNG; `done` hears whether it worked.
    void RequestScreenshot(std::string path, std::function<void(bool)> done = {});
    // The next finished frame's pixels (for tests that check them without a file).
    void RequestCapture(std::function<void(const Picture&)> done);

    using UiPainter = std::function<void(ImDrawList& list, const UiPaintContext& context)>;
    // Painters draw in the order added, over the 3D picture; returns an id for RemoveUiPainter.
    int AddUiPainter(UiPainter painter);
    void RemoveUiPainter(int id);

private:
    void BuildFrame(Engine& engine);
    void CollectRenderers(Engine& engine, float distanceScale);
    void CollectLights(Engine& engine);
    void CollectParticles(Engine& engine);
    void FindWaterOccluder(Engine& engine);
    void DrawUi(Engine& engine);
    void FinishCaptures();

    std::unique_ptr<Renderer> m_Renderer;
    FrameData m_Frame;
    BatchCollector m_Collector{m_Frame};
    std::size_t m_VisibleRenderers = 0;
    std::unique_ptr<ImGuiFrame> m_ImGui;
    std::vector<std::pair<int, UiPainter>> m_Painters;
    int m_NextPainter = 1;
    struct Capture
    {
        std::string path;
        std::function<void(bool)> written;
        std::function<void(const Picture&)> pixels;
    };
    std::vector<Capture> m_Captures;
};

} // namespace vh::engine
