/*
 * Turns landings and health losses of a walking entity into damage, sound and animation. Awake
 * subscribes to the hub's Land and Health; a hard landing requests a loss through ChangeHealth,
 * the inherited approver applies it, and the resulting Health change comes back to
 * OnChanged_Health for the hurt reaction. Update only watches for a fall out of the world.
 * Landings and that rescue share one timer that pauses fall damage.
 */
#include "core/EntityVitals.h"

#include "core/EntityEventHandler.h"
#include "core/HealthEventData.h"
#include "engine/audio/Audio.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"

#include <cmath>

namespace vh
{

// Copies the settings only; listener handles, remembered health and timers start fresh, so the
// copy subscribes for itself in Awake.
EntityVitals::EntityVitals(const EntityVitals& other)
    : GenericVitals(other), m_MinFallSpeed(other.m_MinFallSpeed), m_MaxFallSpeed(other.m_MaxFallSpeed),
      m_HurtAudio(other.m_HurtAudio), m_TimeBetweenScreams(other.m_TimeBetweenScreams),
      m_FallDamageAudio(other.m_FallDamageAudio), m_Animator(other.m_Animator), m_GetHitMax(other.m_GetHitMax),
      FallDamageCanTaken(other.FallDamageCanTaken), m_OutOfWorldPosition(other.m_OutOfWorldPosition)
{
}

void EntityVitals::Configure(const engine::Config& c)
{
    GenericVitals::Configure(c);
    c.Read("m_MinFallSpeed", m_MinFallSpeed);
    c.Read("m_MaxFallSpeed", m_MaxFallSpeed);
    c.Read("m_HurtAudio", m_HurtAudio);
    c.Read("m_TimeBetweenScreams", m_TimeBetweenScreams);
    c.Read("m_FallDamageAudio", m_FallDamageAudio);
    c.ReadRef("m_Animator", m_Animator);
    c.Read("m_GetHitMax", m_GetHitMax);
    c.Read("FallDamageCanTaken", FallDamageCanTaken);
    c.Read("m_OutOfWorldPosition", m_OutOfWorldPosition);
    if (!(m_MaxFallSpeed > 0.f))
        c.Fail("m_MaxFallSpeed", "must be above 0");
    if (!(m_GetHitMax > 0.f))
        c.Fail("m_GetHitMax", "must be above 0");
}

void EntityVitals::Awake()
{
    // The base call finds the hub, so Entity() is null before it.
    GenericVitals::Awake();
    EntityEventHandler* entity = Entity();
    if (!entity)
        return;
    // Taken before listening, so that the first change is measured against the hub's real health.
    m_RememberedHealth = entity->Health.Get();
    m_Landed = entity->Land.AddListener([this](float speed) { On_Land(speed); });
    m_HealthChanged = entity->Health.AddChangeListener([this](const float& health) { OnChanged_Health(health); });
}

void EntityVitals::OnDestroy()
{
    if (EntityEventHandler* entity = Entity())
    {
        // Both listeners capture this and must not outlive the component.
        entity->Land.RemoveListener(m_Landed);
        entity->Health.RemoveChangeListener(m_HealthChanged);
    }
    GenericVitals::OnDestroy();
}

void EntityVitals::Update() { KeepInsideTheWorld(); }

void EntityVitals::KeepInsideTheWorld()
{
    if (!(GetTransform().Position().y < kOutOfWorldHeight))
        return;
    MoveTo(m_OutOfWorldPosition);
    // Keeps a landing right after the move from hurting.
    SuspendFallDamage();
}

void EntityVitals::MoveTo(const engine::Vector3& position) { GetTransform().SetPosition(position); }

void EntityVitals::On_Land(float speed)
{
    const engine::Vector3 where = GetTransform().Position();
    if (speed >= kLandingSoundSpeed && !m_FallDamageAudio.empty())
        engine::Audio::PlayClipAtPoint(m_FallDamageAudio, where, 1.f);
    // With the defaults, landing at 7.5 requests -(7.5 / 15) * 50 = -25, of which a resistance of
    // 0.1 leaves 22.5. Speeds above m_MaxFallSpeed are not capped here: 30 requests -100.
    if (speed >= m_MinFallSpeed && CanTakeFallDamage())
        if (EntityEventHandler* entity = Entity())
            entity->ChangeHealth.Try(HealthEventData(-(speed / m_MaxFallSpeed) * 100.f * 0.5f));
    // Comes after the damage check, or the landing would suspend its own damage.
    SuspendFallDamage();
}

void EntityVitals::SuspendFallDamage() { m_FallDamageResumes = engine::Time::Now() + kFallDamagePause; }

bool EntityVitals::FallDamageSuspended() const { return engine::Time::Now() < m_FallDamageResumes; }

void EntityVitals::OnChanged_Health(float health)
{
    const float loss = m_RememberedHealth - health;
    // Updated on gains too, so the next loss is measured from the latest health.
    m_RememberedHealth = health;
    if (!(loss > 0.f))
        return;
    if (engine::Animator* animator = m_Animator.Get())
    {
        // A loss of 15 with m_GetHitMax 30 gives 0.5; larger losses can exceed 1.
        animator->SetFloat("Get Hit Amount", loss / m_GetHitMax);
        animator->SetTrigger("Get Hit");
    }
    const float now = engine::Time::Now();
    if (now > m_NextScreamTime && GetScene().Name() == kGameSceneName)
    {
        if (!m_HurtAudio.empty())
            engine::Audio::PlayClipAtPoint(m_HurtAudio, GetTransform().Position(), 1.f);
        m_NextScreamTime = now + m_TimeBetweenScreams;
    }
}

} // namespace vh
