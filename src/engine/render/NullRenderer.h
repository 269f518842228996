#pragma once

#include "engine/render/Renderer.h"

namespace vh::engine
{

// Draws nothing: headless runs. It still counts what a real renderer would have drawn, so frame figures of a
// headless run stay comparable.
class NullRenderer : public Renderer
{
public:
    const char* Name() const override { return "null"; }
    bool DrawsUi() const override { return false; }
    void RenderFrame(const FrameData& frame) override;
    void* SetUiAtlas(const unsigned char*, int, int) override { return nullptr; }
    void RenderUi(const ImDrawData&, float) override {}
    bool ReadPixels(Picture&) override { return false; }
    RenderStats LastStats() const override { return m_Stats; }

private:
    RenderStats m_Stats;
};

} // namespace vh::engine
