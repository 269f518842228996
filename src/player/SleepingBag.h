#pragma once

#include "core/InteractableObject.h"
#include "engine/math/Math.h"

namespace vh
{

class PlayerEventHandler;

// A sleeping bag: used at night, the player lies down in it (the player's StartSleeping, then its Sleep
// activity), and the bag becomes where the player respawns until the game scene ends. Offsets are in the
// bag's own space: the respawn point, and where and how the player lies.
class SleepingBag : public InteractableObject
{
public:
    engine::Vector3 m_SpawnPosOffset{0.f, 0.3f, 0.f};
    engine::Vector3 m_SleepPosOffset{0.f};
    engine::Vector3 m_SleepRotOffset{0.f}; // degrees

    void Configure(const engine::Config& config) override;
    // Nothing while the player already sleeps or when it is not night in the sky.
    void OnInteract(PlayerEventHandler& player) override;

    engine::Vector3 SpawnPosition() const;
    engine::Vector3 SleepPosition() const;
    engine::Quaternion SleepRotation() const;
};

} // namespace vh
