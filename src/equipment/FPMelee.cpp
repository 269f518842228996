/*
 * Resolves a melee swing in two steps: the attack call judges hit or miss from the interaction ray
 * and starts a routine, and the routine reports the outcome after m_HitDelay. The hit step reads
 * the ray again, so effects and damage go to what it holds at that moment. m_NextUseTime spaces
 * the swings, and m_Swing holds the one pending routine.
 */
#include "equipment/FPMelee.h"

#include "core/HealthEventData.h"
#include "core/PlayerEventHandler.h"
#include "core/RaycastData.h"
#include "engine/audio/Audio.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "equipment/EffectPool.h"
#include "equipment/EnumFields.h"
#include "equipment/FPManager.h"
#include "equipment/IDamageable.h"

namespace vh
{
namespace
{
// Text that ParseSurfaceSound does not accept still passes as the number "2" or "3"; anything else
// gives nullopt.
std::optional<SurfaceSound> ParseSoundType(const std::string& text)
{
    if (auto kind = ParseSurfaceSound(text))
        return kind;
    if (text == "2")
        return SurfaceSound::Chop;
    if (text == "3")
        return SurfaceSound::Hit;
    return std::nullopt;
}
} // namespace

void FPMelee::Configure(const engine::Config& config)
{
    FPWeaponBase::Configure(config);
    config.Read("m_MaxReach", m_MaxReach);
    config.Read("m_TimeBetweenAttacks", m_TimeBetweenAttacks);
    config.Read("m_DamagePerHit", m_DamagePerHit);
    config.Read("m_ImpactForce", m_ImpactForce);
    ReadEnumField(config, "m_SoundType", m_SoundType, ParseSoundType, "\"Chop\" (2) or \"Hit\" (3)");
    config.Read("m_HitDelay", m_HitDelay);
    config.Read("m_SwingAudio", m_SwingAudio);
}

void FPMelee::On_Holster()
{
    // Stopped before the base clears CorrespondingItem, or a pending swing could still land after
    // the weapon is put away.
    StopRoutine(m_Swing);
    FPWeaponBase::On_Holster();
}

const RaycastData* FPMelee::CurrentHit() const
{
    const PlayerEventHandler* player = Player();
    return player ? player->RaycastData.Get().get() : nullptr;
}

bool FPMelee::TryAttackOnce(engine::GameObject* camera)
{
    (void)camera;
    const double now = engine::Time::NowPrecise();
    // An attack at 10.0 with a 0.85 interval sets m_NextUseTime to 10.85; a call at 10.84 is
    // refused, one at 10.84995 passes through the tolerance.
    if (!IsEnabled || !Reached(now, m_NextUseTime))
        return false;
    const RaycastData* hit = CurrentHit();
    const bool hits = hit && hit->HitInfo.distance < m_MaxReach;
    m_MeleeAttack.Send(hits);
    m_Attack.Send();
    m_NextUseTime = now + m_TimeBetweenAttacks;
    if (!m_SwingAudio.empty())
        engine::Audio::PlayClipAtPoint(m_SwingAudio, GetTransform().Position(), 0.6f);
    // With a hit delay longer than the attack interval the last swing may still be waiting; it is
    // dropped, so one swing at most is pending.
    StopRoutine(m_Swing);
    m_Swing = StartRoutine(C_Swing(hits));
    return true;
}

bool FPMelee::TryAttackContinuously(engine::GameObject* camera) { return TryAttackOnce(camera); }

engine::Routine FPMelee::C_Swing(bool hits)
{
    const float delay = m_HitDelay;
    co_await engine::Wait(delay);
    if (hits)
        On_Hit();
    else
        On_Woosh();
}

void FPMelee::On_Woosh() { m_Miss.Send(); }

void FPMelee::On_Hit()
{
    PlayerEventHandler* player = Player();
    // Held: the ray publishes a new hit each frame, and the item may break below.
    const RaycastDataPtr hit = player ? player->RaycastData.Get() : nullptr;
    // With no ray hit left at this moment, the swing ends without sound, damage, wear or m_Hit.
    if (!hit)
        return;
    const RaycastHitInfo& info = hit->HitInfo;
    engine::GameObject* target = hit->GameObject.Get();

    const SurfaceData& surface = SurfaceDatabase::Default().SurfaceOf(target);
    const std::string clip = surface.PickSound(m_SoundType);
    if (!clip.empty())
        engine::Audio::PlayClipAtPoint(clip, info.point);
    EffectPool::For(GetScene())
        .Burst(info.point, info.normal, surface.m_EffectColor, m_SoundType == SurfaceSound::Chop ? 10 : 6);

    if (IDamageable* receiver = target ? FindDamageable(*target) : nullptr)
    {
        const engine::GameObject* camera = Manager() ? Manager()->m_WorldCamera.Get() : nullptr;
        const engine::Vector3 direction = camera ? camera->GetTransform().Forward() : GetTransform().Forward();
        // The delta is a health change, so 15 damage goes in as -15.
        const HealthEventData data(-m_DamagePerHit, player, info.point, direction, m_ImpactForce, info.collider);
        if (FPManager* manager = Manager())
            manager->RecordDamage({target->Name(), data.Delta, info.point, info.distance});
        receiver->ReceiveDamage(data);
    }
    // Each landed hit costs durability, even on a target with no damage receiver; a miss costs
    // none.
    WearOut();
    m_Hit.Send();
}

} // namespace vh
