#pragma once

#include "core/GenericVitals.h"
#include "engine/math/Math.h"

#include <string>

namespace vh::engine
{
class Animator;
}

namespace vh
{

// The vitals of an entity that walks: landing damage from the hub's Land message, hurt reactions (the hit
// animation and a scream at most every m_TimeBetweenScreams seconds, only in the game scene), and the fix for
// falling out of the world. Its per-frame update replaces GenericVitals', so such entities do not regenerate.
class EntityVitals : public GenericVitals
{
public:
    static constexpr float kOutOfWorldHeight = -200.f;
    static constexpr float kFallDamagePause = 1.f; // seconds after a landing or the out-of-world move
    static constexpr float kLandingSoundSpeed = 5.f;
    static constexpr const char* kGameSceneName = "NewMap";

    float m_MinFallSpeed = 4.f;  // units per second from which a landing hurts
    float m_MaxFallSpeed = 15.f; // the landing speed that costs 50 health
    std::string m_HurtAudio;     // clip names of content/audio.json; empty: silent
    float m_TimeBetweenScreams = 1.f;
    std::string m_FallDamageAudio;
    // Optional: its "Get Hit Amount" and "Get Hit" play the hit.
    engine::Ref<engine::Animator> m_Animator;
    float m_GetHitMax = 30.f; // the loss that plays the hit at full strength
    bool FallDamageCanTaken = true;
    // Where an entity that fell below kOutOfWorldHeight is put back; each map has its own.
    engine::Vector3 m_OutOfWorldPosition{1216.065f, 37.703f, 1444.173f};

    EntityVitals() = default;
    EntityVitals(const EntityVitals& other);

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void On_Land(float speed);
    // Fall damage stays off for kFallDamagePause seconds of game time.
    void SuspendFallDamage();
    bool FallDamageSuspended() const;

protected:
    // Puts the entity at `position` (the player's controller also stops its motion).
    virtual void MoveTo(const engine::Vector3& position);
    // Whether a landing now may hurt.
    virtual bool CanTakeFallDamage() const { return FallDamageCanTaken && !FallDamageSuspended(); }
    void KeepInsideTheWorld();
    void OnChanged_Health(float health);

private:
    float m_FallDamageResumes = 0.f;
    ListenerHandle m_Landed;
    ListenerHandle m_HealthChanged;
    float m_RememberedHealth = 100.f;
    float m_NextScreamTime = 0.f;
};

} // namespace vh
