/*
 * Drains a vital and paces the hits while it is empty.
 */
#include "player/StatDepleter.h"

#include "core/Value.h"

#include <algorithm>

namespace vh
{

bool StatDepleter::Deplete(Value<float>& stat, float deltaTime, float now)
{
    stat.Set(std::clamp(stat.Get() - m_DepletionRate * deltaTime, 0.f, 100.f));
    // The clamp yields exactly 0, so equality works. With a period of 3 after a hit at 10, 13 is
    // too early and 13.1 hits.
    if (stat.Get() != 0.f || !(now - m_LastDamageTime > m_DamagePeriod))
        return false;
    m_LastDamageTime = now;
    return true;
}

} // namespace vh
