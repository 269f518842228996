#pragma once

#include "core/Message.h"
#include "engine/core/Routine.h"
#include "equipment/FPWeaponBase.h"
#include "world/SurfaceDatabase.h"

#include <string>

namespace vh
{

struct RaycastData;

// A swung weapon. A swing hits when the interaction ray's hit is nearer than m_MaxReach; the swing routine
// reaches its hit moment after m_HitDelay of game time and then calls On_Hit or On_Woosh.
class FPMelee : public FPWeaponBase
{
public:
    float m_MaxReach = 0.5f;
    float m_TimeBetweenAttacks = 0.85f;
    float m_DamagePerHit = 15.f;
    float m_ImpactForce = 15.f;
    SurfaceSound m_SoundType = SurfaceSound::Hit;
    Message<bool> m_MeleeAttack;
    Message<> m_Miss;
    Message<> m_Hit;
    double m_NextUseTime = 0.0;
    float m_HitDelay = 0.3f;
    std::string m_SwingAudio = "swing";

    void Configure(const engine::Config& config) override;
    void On_Holster() override;

    bool TryAttackOnce(engine::GameObject* camera) override;
    bool TryAttackContinuously(engine::GameObject* camera) override;

    // The swing's hit and miss moments.
    virtual void On_Hit();
    void On_Woosh();

    bool SwingPending() const { return IsRunning(m_Swing); }

protected:
    // The interaction ray's hit now, or nullptr.
    const RaycastData* CurrentHit() const;

private:
    engine::Routine C_Swing(bool hits);

    engine::RoutineHandle m_Swing;
};

} // namespace vh
