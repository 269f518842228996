/*
 * Decides by name which parts may snap to a socket and finds the part carrying it; an empty list
 * accepts nothing.
 */
#include "platform/buildkit/PartSocket.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "platform/buildkit/BuildPart.h"

#include <algorithm>

namespace vh::platform
{

void PartSocket::Configure(const engine::Config& c) { c.Read("m_Accepts", m_Accepts); }

// The match is exact, including case.
bool PartSocket::Fits(const std::string& partName) const
{
    return std::find(m_Accepts.begin(), m_Accepts.end(), partName) != m_Accepts.end();
}

BuildPart* PartSocket::Owner() const { return GetGameObject().GetComponentInParent<BuildPart>(); }

} // namespace vh::platform
