/*
 * Adds a second config name and a run-time setter for the resistance that GenericVitals applies to
 * damage.
 */
#include "core/CustomGenericVitals.h"

#include "engine/core/Config.h"

#include <algorithm>

namespace vh
{

CustomGenericVitals::CustomGenericVitals(const CustomGenericVitals& other)
    : GenericVitals(other), Container(other.Container)
{
}

void CustomGenericVitals::Configure(const engine::Config& c)
{
    // Read before the base call, whose 0 to 1 check then covers this value too.
    c.Read("Resistance", m_Resistance);
    GenericVitals::Configure(c);
}

void CustomGenericVitals::SetResistance(float resistance) { m_Resistance = std::clamp(resistance, 0.f, 1.f); }

} // namespace vh
