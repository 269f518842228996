#include "engine/render/NullRenderer.h"

#include "engine/render/FrameData.h"

namespace vh::engine
{

void NullRenderer::RenderFrame(const FrameData& frame)
{
    m_Stats = {};
    for (const DrawBatch& b : frame.batches)
    {
        ++m_Stats.drawCalls;
        m_Stats.instances += b.instances.size();
        m_Stats.triangles += b.mesh->TriangleCount() * b.instances.size();
    }
    // The sky.
    if (frame.hasCamera)
        ++m_Stats.drawCalls;
}

} // namespace vh::engine
