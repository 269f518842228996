#pragma once

#include "core/SoundSet.h"
#include "creatures/AIAction.h"
#include "engine/core/Object.h"

namespace vh
{

class EntityEventHandler;

// Bites or strikes the target in reach: needs "Can Attack Player", brings about "Player Dead". Facing the
// target within m_Angle, it fires the animation trigger "Attack"; after m_WindUp seconds, if the target is
// still in reach and in front, the target's ChangeHealth is asked with the creature's hub as the damager,
// then it waits m_Cooldown seconds.
class Attack : public AIAction
{
public:
    float m_Range = 2.2f;
    float m_Angle = 60.f; // the whole cone, degrees
    float m_Damage = 12.f;
    float m_WindUp = 0.35f;
    float m_Cooldown = 1.2f;
    SoundSet m_AttackAudio;

    Attack();
    Attack(const Attack& other);

    void Configure(const engine::Config& config) override;
    const char* ActionName() const override { return "Attack"; }
    Activity* HubActivity() override;

    bool CanActivate() override;
    void Activate() override;
    void OnUpdate() override;
    bool StillValid() override;
    bool IsDone() override;
    void OnDeactivate() override;
    void ResetValues() override;
    // "Can Attack Player" by this attack's own reach.
    void Sense(WorldState& state) override;

    EntityEventHandler* Target() const { return m_Target.Get(); }
    int HitsLanded() const { return m_Hits; }

private:
    bool InReach(const EntityEventHandler& target, float slack) const;
    bool Facing(const EntityEventHandler& target) const;

    engine::Ref<EntityEventHandler> m_Target;
    float m_HitTime = -1.f;
    float m_NextAttack = 0.f;
    int m_Hits = 0;
};

} // namespace vh
