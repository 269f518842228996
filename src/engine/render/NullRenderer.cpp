#include "engine/render/NullRenderer.h"

#include "engine/render/FrameData.h"

namespace vh::engine
{

void NullRenderer::RenderFrame(const FrameData& frame)
{
    m_Stats = {};
    m_Stats.sceneWidth = frame.width;
    m_Stats.sceneHeight = frame.height;
    for (const DrawBatch& b : frame.batches)
    {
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
