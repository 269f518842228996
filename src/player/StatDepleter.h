#pragma once

namespace vh
{

template <typename T>
class Value;

// How one of the player's vitals (thirst, hunger) falls, and what it costs once it is empty.
struct StatDepleter
{
    float m_DepletionRate = 1.f; // points per second
    float m_Damage = 3.f;        // health lost per period while the vital is 0
    float m_DamagePeriod = 3.f;  // seconds between those hits
    float m_LastDamageTime = 0.f;

    // Lowers `stat` by a frame of depletion (kept within 0..100). True when it is empty and a hit is due now,
    // which is then recorded at `now`.
    bool Deplete(Value<float>& stat, float deltaTime, float now);
};

} // namespace vh
