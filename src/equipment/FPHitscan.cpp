/*
 * Fires a hitscan weapon: it limits the rate of fire, spends ammunition, casts the rays and gives
 * each hit its damage or push, marks and sounds. An accepted attack goes through Fire to Shoot,
 * directly or once per shot of the burst routine, and Shoot calls CastRay for every ray. The
 * interval between attacks is worked out in Awake from the configured fields, so a field changed
 * later has no effect on it until it is computed again. Hits on damage receivers are also recorded
 * with the manager, and each shot that isn't dry is published through the game controller.
 */
#include "equipment/FPHitscan.h"

#include "core/GameController.h"
#include "core/HealthEventData.h"
#include "core/PlayerEventHandler.h"
#include "engine/audio/Audio.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "equipment/EffectPool.h"
#include "equipment/EnumFields.h"
#include "equipment/FPManager.h"
#include "equipment/IDamageable.h"
#include "items/ItemProperty.h"
#include "player/LayerMaskField.h"
#include "world/SurfaceDatabase.h"

namespace vh
{
namespace
{
// Digits are accepted because ReadEnumField turns an integer into text before parsing: 2 arrives
// as "2" and gives FullAuto. An empty result makes ReadEnumField report the field and keep the
// default.
std::optional<FireMode> ParseFireMode(const std::string& text)
{
    if (text == "SemiAuto" || text == "0")
        return FireMode::SemiAuto;
    if (text == "Burst" || text == "1")
        return FireMode::Burst;
    if (text == "FullAuto" || text == "2")
        return FireMode::FullAuto;
    return std::nullopt;
}

std::optional<ShellSpawnMethod> ParseShellSpawnMethod(const std::string& text)
{
    if (text == "Auto" || text == "0")
        return ShellSpawnMethod::Auto;
    if (text == "OnAnimationEvent" || text == "1")
        return ShellSpawnMethod::OnAnimationEvent;
    return std::nullopt;
}
} // namespace

void FPHitscan::Configure(const engine::Config& config)
{
    FPWeaponBase::Configure(config);
    ReadEnumField(config, "m_FireMode", m_FireMode, ParseFireMode, "\"SemiAuto\", \"Burst\" or \"FullAuto\"");
    ReadLayerMask(config, "m_Mask", m_Mask);
    config.Read("m_MaxDistance", m_MaxDistance);
    config.Read("m_FireDuration", m_FireDuration);
    config.Read("m_BurstLength", m_BurstLength);
    config.Read("m_BurstDuration", m_BurstDuration);
    config.Read("m_BurstPause", m_BurstPause);
    config.Read("m_RoundsPerMinute", m_RoundsPerMinute);
    config.Read("m_RayCount", m_RayCount);
    config.Read("m_NormalSpread", m_NormalSpread);
    config.Read("m_AimSpread", m_AimSpread);
    if (config.Has("m_RayImpact"))
    {
        // The nested object is its own config, so its leftover fields must be checked here, and
        // only after the three reads; checked earlier, valid fields would still count as unread.
        const engine::Config impact = config.Child("m_RayImpact");
        impact.Read("m_MaxDamage", m_RayImpact.m_MaxDamage);
        impact.Read("m_MaxImpulse", m_RayImpact.m_MaxImpulse);
        impact.Read("m_DistanceCurve", m_RayImpact.m_DistanceCurve);
        impact.FailUnreadFields();
    }
    config.Read("m_FireAudio", m_FireAudio);
    config.Read("m_EmptyFireAudio", m_EmptyFireAudio);
    config.ReadRef("m_MuzzleFlash", m_MuzzleFlash);
    config.Read("m_Tracer", m_Tracer);
    config.Read("m_TracerOffset", m_TracerOffset);
    config.Read("m_ShellPrefab", m_ShellPrefab);
    ReadEnumField(config, "m_ShellSpawnMethod", m_ShellSpawnMethod, ParseShellSpawnMethod,
                  "\"Auto\" or \"OnAnimationEvent\"");
    config.Read("m_ShellSpawnOffset", m_ShellSpawnOffset);
    config.Read("m_ShellSpawnVelocity", m_ShellSpawnVelocity);
    config.Read("m_ShellSpin", m_ShellSpin);
    config.Read("m_ReloadAfterShot", m_ReloadAfterShot);
    if (m_RayCount < 1)
        config.Fail("m_RayCount", "expected at least 1 ray");
    // Checked after all fields are read because it depends on the fire mode. Other modes never use
    // the rate, so any value is accepted for them; the burst length below is treated the same way.
    if (m_FireMode == FireMode::FullAuto && m_RoundsPerMinute < 1)
        config.Fail("m_RoundsPerMinute", "expected at least 1 round a minute");
    if (m_FireMode == FireMode::Burst && m_BurstLength < 1)
        config.Fail("m_BurstLength", "expected at least 1 shot a burst");
}

void FPHitscan::Awake() { ComputeMinTimeBetweenShots(); }

void FPHitscan::ComputeMinTimeBetweenShots()
{
    switch (m_FireMode)
    {
    case FireMode::SemiAuto:
        m_MinTimeBetweenShots = m_FireDuration;
        break;
    case FireMode::Burst:
        m_MinTimeBetweenShots = static_cast<double>(m_BurstDuration) + m_BurstPause;
        break;
    case FireMode::FullAuto:
        // The fallback of 60 s keeps a rate of zero from dividing by zero.
        m_MinTimeBetweenShots = m_RoundsPerMinute > 0 ? 60.0 / m_RoundsPerMinute : 60.0;
        break;
    }
}

void FPHitscan::On_Draw(std::shared_ptr<SavableItem> item)
{
    // The base class takes the item first, so a reload that follows works on the newly drawn
    // weapon. The pointer is moved from here and must not be used afterwards.
    FPWeaponBase::On_Draw(std::move(item));
    if (m_ReloadAfterShot)
        TryReload();
}

void FPHitscan::On_Holster()
{
    // Stopped before the base class puts the weapon away, so no remaining shot of a burst is fired
    // during holstering.
    StopRoutine(m_BurstRoutine);
    FPWeaponBase::On_Holster();
}

bool FPHitscan::TryAttackOnce(engine::GameObject* camera)
{
    const double now = engine::Time::NowPrecise();
    if (!IsEnabled || !Reached(now, m_NextTimeCanFire))
        return false;
    // Claimed before firing, whatever the shot turns out to be: an empty click at 10.0 also blocks
    // the next attempt until 10.22 with the default semi-automatic interval.
    m_NextTimeCanFire = now + m_MinTimeBetweenShots;
    return Fire(camera);
}

// A held trigger does nothing in SemiAuto. Burst and FullAuto share the timer of TryAttackOnce, so
// holding it starts a new burst every 0.65 s with the defaults.
bool FPHitscan::TryAttackContinuously(engine::GameObject* camera)
{
    if (m_FireMode == FireMode::SemiAuto)
        return false;
    return TryAttackOnce(camera);
}

// Returns true even if Shoot finds no ammunition, so a dry click counts as an accepted attack.
bool FPHitscan::Fire(engine::GameObject* camera)
{
    if (m_FireMode == FireMode::Burst)
    {
        StopRoutine(m_BurstRoutine);
        // The routine outlives this call, so it holds the camera by Ref and can notice when the
        // camera is gone.
        m_BurstRoutine = StartRoutine(C_Burst(engine::Ref<engine::GameObject>(camera)));
    }
    else
        Shoot(camera);
    return true;
}

engine::Routine FPHitscan::C_Burst(engine::Ref<engine::GameObject> camera)
{
    // With the defaults this is 0.3 / 3 = 0.1 s, so the shots fall at 0, 0.1 and 0.2 s; there is
    // no wait after the last one.
    const float wait = BurstWait();
    for (int shot = 0; shot < m_BurstLength; ++shot)
    {
        // A weapon that broke or was put away stops its burst.
        if (!IsEnabled || !CorrespondingItem || !camera)
            co_return;
        Shoot(camera.Get());
        if (shot + 1 < m_BurstLength)
            co_await engine::Wait(wait);
    }
}

bool FPHitscan::TryReload()
{
    // The ammunition's reload (ReloadVoid) takes the next round from the inventory.
    return false;
}

void FPHitscan::Shoot(engine::GameObject* camera)
{
    const engine::Vector3 position = GetTransform().Position();
    // Looked up anew for each shot. An item without an "Ammo" value fires without limit.
    m_AmmoAmount = ItemValue("Ammo");
    if (m_AmmoAmount)
    {
        const ItemProperty::Int ammo = m_AmmoAmount->m_Int;
        // A dry weapon stops here: no flash, rays, attack message, published gunshot or wear.
        if (ammo.Current() < 1)
        {
            engine::Audio::PlayClipAtPoint(m_EmptyFireAudio, position, 0.3f);
            return;
        }
        // Only the current count drops; the default is passed on unchanged, so 5 rounds of a
        // default 30 become 4 of 30.
        m_AmmoAmount->SetValue(ItemProperty::Type::Int, ItemProperty::Int(ammo.Current() - 1, ammo.Default()));
    }

    engine::Audio::PlayClipAtPoint(m_FireAudio, position, 1.f);
    if (m_MuzzleFlash)
    {
        // Without the stop, the previous shot's routine would switch the flash off partway through
        // the new one.
        StopRoutine(m_FlashRoutine);
        m_FlashRoutine = StartRoutine(C_Flash());
    }
    PlayerEventHandler* player = Player();
    const float spread = player && player->Aim.Active() ? m_AimSpread : m_NormalSpread;
    // A missing camera costs only the rays: the round is spent and the shot is heard all the same.
    if (camera)
        for (int ray = 0; ray < m_RayCount; ++ray)
            CastRay(camera, spread);
    m_Attack.Send();
    // Published before the wear: a weapon that breaks on this shot still fired it.
    if (GameController* controller = GameController::Instance())
        controller->LastGunshot.SetAndForceUpdate(
            {position, engine::Ref<EntityEventHandler>(player), engine::Time::NowPrecise()});
    const bool intact = WearOut();
    if (intact && m_ReloadAfterShot)
        TryReload();
}

engine::Routine FPHitscan::C_Flash()
{
    engine::GameObject* flash = m_MuzzleFlash.Get();
    if (!flash)
        co_return;
    flash->SetActive(true);
    const float time = kMuzzleFlashTime;
    co_await engine::Wait(time);
    // Fetched again because the child may have been destroyed during the wait.
    if (engine::GameObject* still = m_MuzzleFlash.Get())
        still->SetActive(false);
}

// The two angles are drawn independently, so the pattern is a square, not a circle. A spread of
// 0.8 reaches 0.8 degrees on each axis and about 1.13 in the corners.
engine::Vector3 FPHitscan::SpreadDirection(const engine::Quaternion& cameraRotation, float spread)
{
    const float x = engine::Random::Range(-spread, spread);
    const float y = engine::Random::Range(-spread, spread);
    // Turned in the camera's own frame, so the spread fills both axes whatever the heading and pitch.
    return glm::normalize(cameraRotation * (engine::Math::Euler(x, y, 0.f) * engine::Math::Forward()));
}

void FPHitscan::CastRay(engine::GameObject* camera, float spread)
{
    const engine::Transform& view = camera->GetTransform();
    const engine::Vector3 origin = view.Position();
    const engine::Vector3 direction = SpreadDirection(view.Rotation(), spread);
    engine::RaycastHit hit;
    // A miss leaves this at full range, and the tracer is then drawn that long.
    float length = m_MaxDistance;
    if (engine::Physics::Raycast(origin, direction, hit, m_MaxDistance, m_Mask,
                                 engine::QueryTriggerInteraction::Ignore))
    {
        length = hit.distance;
        const float damage = m_RayImpact.GetDamageAtDistance(hit.distance, m_MaxDistance);
        const float impulse = m_RayImpact.GetImpulseAtDistance(hit.distance, m_MaxDistance);
        engine::GameObject& target = hit.collider->GetGameObject();
        // A damage receiver gets the impulse inside the event data and is not pushed here; only a
        // body without a receiver is pushed directly.
        if (IDamageable* receiver = FindDamageable(target))
        {
            // The change in health is signed: 25 damage is passed and recorded as -25.
            const HealthEventData data(-damage, Player(), hit.point, direction, impulse,
                                       engine::Ref<engine::Collider>(hit.collider));
            if (FPManager* manager = Manager())
                manager->RecordDamage({target.Name(), data.Delta, hit.point, hit.distance});
            receiver->ReceiveDamage(data);
        }
        else if (hit.rigidbody)
            hit.rigidbody->AddForceAtPosition(direction * impulse, hit.point, engine::ForceMode::Impulse);

        const SurfaceData& surface = SurfaceDatabase::Default().SurfaceOf(&target);
        EffectPool& effects = EffectPool::For(GetScene());
        // Lifted 0.01 off the surface along its normal for the burst and the sound; the decal is
        // given the exact hit point.
        const engine::Vector3 onSurface = hit.point + hit.normal * EffectPool::kDecalOffset;
        effects.Decal(hit.point, hit.normal, surface.m_DecalColor);
        effects.Burst(onSurface, hit.normal, surface.m_EffectColor, 5);
        const std::string clip = surface.PickSound(SurfaceSound::BulletImpact);
        if (!clip.empty())
            engine::Audio::PlayClipAtPoint(clip, onSurface);
    }
    if (m_Tracer)
    {
        const engine::Vector3 muzzle = GetTransform().Position() + GetTransform().TransformDirection(m_TracerOffset);
        EffectPool::For(GetScene()).Tracer(muzzle, direction, length);
    }
    if (m_ShellSpawnMethod == ShellSpawnMethod::Auto)
        EjectShell();
}

// Ignored in Auto mode, where CastRay already ejects, so an animation carrying the event does not
// add another shell.
void FPHitscan::On_ShellEvent()
{
    if (m_ShellSpawnMethod == ShellSpawnMethod::OnAnimationEvent)
        EjectShell();
}

// The offset and velocity are in the weapon's own frame and are turned with it, so shells leave
// from the same side whichever way the player faces.
void FPHitscan::EjectShell()
{
    if (m_ShellPrefab.empty())
        return;
    const engine::Transform& t = GetTransform();
    EffectPool::For(GetScene())
        .Shell(m_ShellPrefab, t.Position() + t.TransformDirection(m_ShellSpawnOffset), t.Rotation(),
               t.TransformDirection(m_ShellSpawnVelocity), m_ShellSpin);
}

} // namespace vh
