/*
 * Lets configuration replace the surface name that SurfaceDatabase::SurfaceOf looks up.
 */
#include "world/SurfaceIdentity.h"

#include "engine/core/Config.h"

namespace vh
{

void SurfaceIdentity::Configure(const engine::Config& config) { config.Read("m_Surface", m_Surface); }

} // namespace vh
