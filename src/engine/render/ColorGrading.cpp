/*
 * Loads the four grading values from the configuration, under keys spelled like the fields they
 * fill.
 */
#include "engine/render/ColorGrading.h"

#include "engine/core/Config.h"

namespace vh::engine
{

void ColorGrading::Configure(const Config& c)
{
    c.Read("m_Exposure", m_Exposure);
    c.Read("m_Contrast", m_Contrast);
    c.Read("m_Saturation", m_Saturation);
    c.Read("m_ColorFilter", m_ColorFilter);
}

} // namespace vh::engine
