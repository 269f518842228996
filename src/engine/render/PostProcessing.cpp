/*
 * Fills the component's two effect strengths from its config.
 */
#include "engine/render/PostProcessing.h"

#include "engine/core/Config.h"

namespace vh::engine
{

void PostProcessing::Configure(const Config& c)
{
    c.Read("m_Vignette", m_Vignette);
    c.Read("m_Sharpen", m_Sharpen);
}

} // namespace vh::engine
