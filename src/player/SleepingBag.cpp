/*
 * Turns a use of the bag at night into sleep, and gives the respawn and lying poses relative to
 * the bag's transform. The player's StartSleeping is tried with this bag first, and Sleep starts
 * only if that succeeds.
 */
#include "player/SleepingBag.h"

#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "platform/sky/Sky.h"

namespace vh
{

void SleepingBag::Configure(const engine::Config& c)
{
    c.Read("m_SpawnPosOffset", m_SpawnPosOffset);
    c.Read("m_SleepPosOffset", m_SleepPosOffset);
    c.Read("m_SleepRotOffset", m_SleepRotOffset);
}

void SleepingBag::OnInteract(PlayerEventHandler& player)
{
    if (player.Sleep.Active())
        return;
    const platform::Sky* sky = GetScene().FindObjectOfType<platform::Sky>();
    // A scene with no sky counts as not night, so the bag does nothing there.
    if (!sky || !sky->IsNight())
        return;
    if (player.StartSleeping.Try(this))
        player.Sleep.ForceStart();
}

engine::Vector3 SleepingBag::SpawnPosition() const { return GetTransform().TransformPoint(m_SpawnPosOffset); }

engine::Vector3 SleepingBag::SleepPosition() const { return GetTransform().TransformPoint(m_SleepPosOffset); }

engine::Quaternion SleepingBag::SleepRotation() const
{
    // The offset is the right-hand factor, so it turns the player about the bag's own axes.
    return GetTransform().Rotation() * engine::Math::Euler(m_SleepRotOffset);
}

} // namespace vh
