/*
 * Counts the draw calls, instances and triangles of a frame without drawing; each RenderFrame
 * starts its figures afresh.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/FrameData.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{

void NullRenderer::RenderFrame(const FrameData& frame)
{
    m_Stats = {};
    // The size a GPU would draw the 3D picture at.
    const float scale = std::clamp(frame.renderScale, 0.25f, 1.f);
    m_Stats.renderScale = scale;
    // At least one pixel remains in each direction; 1280 by 720 at scale 0.5 gives 640 by 360.
    m_Stats.sceneWidth = std::max(1, static_cast<int>(std::lround(frame.width * scale)));
    m_Stats.sceneHeight = std::max(1, static_cast<int>(std::lround(frame.height * scale)));
    for (const DrawBatch& b : frame.batches)
    {
        // Each batch counts as one instanced call: ten instances of a 12-triangle mesh add one
        // call and 120 triangles.
        const std::size_t triangles = b.mesh->TriangleCount() * b.instances.size();
        ++m_Stats.drawCalls;
        m_Stats.instances += b.instances.size();
        m_Stats.triangles += triangles;
        ++m_Stats.Pass(b.pass).drawCalls;
        m_Stats.Pass(b.pass).triangles += triangles;
    }
    // The sky.
    if (frame.hasCamera)
    {
        ++m_Stats.drawCalls;
        ++m_Stats.Pass(RenderPass::Sky).drawCalls;
    }
}

} // namespace vh::engine
