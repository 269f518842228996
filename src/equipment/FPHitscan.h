#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "equipment/FPWeaponBase.h"
#include "equipment/RayImpact.h"

#include <cstdint>
#include <string>

namespace vh
{

enum class FireMode : std::int32_t
{
    SemiAuto = 0,
    Burst = 1,
    FullAuto = 2,
};

enum class ShellSpawnMethod : std::int32_t
{
    Auto = 0,
    OnAnimationEvent = 1,
};

// A firearm of hitscan rays: each shot casts m_RayCount rays spread around the view's centre, uses the item's
// "Ammo" when it has one, and is heard by creatures through GameController::LastGunshot.
class FPHitscan : public FPWeaponBase
{
public:
    FireMode m_FireMode = FireMode::SemiAuto;
    std::uint32_t m_Mask = ~0u;
    float m_MaxDistance = 150.f;
    float m_FireDuration = 0.22f;
    int m_BurstLength = 3;
    float m_BurstDuration = 0.3f;
    float m_BurstPause = 0.35f;
    int m_RoundsPerMinute = 450;
    int m_RayCount = 1;
    float m_NormalSpread = 0.8f;
    float m_AimSpread = 0.95f;
    RayImpact m_RayImpact;
    std::string m_FireAudio = "gunshot";
    std::string m_EmptyFireAudio = "empty_click";
    // A child lit for a moment at each shot (its meshes and point light).
    engine::Ref<engine::GameObject> m_MuzzleFlash;
    bool m_Tracer = true;
    engine::Vector3 m_TracerOffset{0.f, 0.f, 0.4f};
    // The mesh of the ejected shell; empty: no shells.
    std::string m_ShellPrefab;
    ShellSpawnMethod m_ShellSpawnMethod = ShellSpawnMethod::Auto;
    engine::Vector3 m_ShellSpawnOffset{0.05f, 0.f, 0.1f};
    engine::Vector3 m_ShellSpawnVelocity{3.f, 2.f, 0.3f};
    float m_ShellSpin = 0.3f;
    double m_MinTimeBetweenShots = 0.0;
    double m_NextTimeCanFire = 0.0;
    // The bow and crossbow: the next arrow is taken from the inventory after the draw and after each shot.
    bool m_ReloadAfterShot = false;

    static constexpr float kMuzzleFlashTime = 0.05f;

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void On_Draw(std::shared_ptr<SavableItem> item) override;
    void On_Holster() override;

    bool TryAttackOnce(engine::GameObject* camera) override;
    bool TryAttackContinuously(engine::GameObject* camera) override;
    bool TryReload() override;

    // The firing animation's shell moment (m_ShellSpawnMethod OnAnimationEvent).
    void On_ShellEvent();
    // The time between two bursts' shots.
    float BurstWait() const { return m_BurstLength > 0 ? m_BurstDuration / static_cast<float>(m_BurstLength) : 0.f; }
    // One ray's direction from the camera's forward with the spread drawn: within s·√2 degrees of it.
    static engine::Vector3 SpreadDirection(const engine::Quaternion& cameraRotation, float spread);

private:
    void ComputeMinTimeBetweenShots();
    bool Fire(engine::GameObject* camera);
    // One shot: the ammunition, then the sound, flash, rays, wear and the heard gunshot. False when dry.
    void Shoot(engine::GameObject* camera);
    void CastRay(engine::GameObject* camera, float spread);
    void EjectShell();
    engine::Routine C_Burst(engine::Ref<engine::GameObject> camera);
    engine::Routine C_Flash();

    engine::RoutineHandle m_BurstRoutine;
    engine::RoutineHandle m_FlashRoutine;
};

} // namespace vh
