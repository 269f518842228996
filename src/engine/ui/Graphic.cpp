/*
 * Loads a graphic's colour and its raycast-target flag from the config.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Config.h"

namespace vh::engine
{

void Graphic::Configure(const Config& c)
{
    c.Read("m_Color", m_Color);
    c.Read("m_RaycastTarget", m_RaycastTarget);
}

} // namespace vh::engine
