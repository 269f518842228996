/*
 * Decides what a health change request does to the hub's Health. Awake finds the hub on the object
 * or above it and installs this component as the approver of ChangeHealth; OnDestroy takes it out
 * again. Regeneration sends its gains through the same request, and damage pushes back the time at
 * which it may resume.
 */
#include "core/GenericVitals.h"

#include "core/EntityEventHandler.h"
#include "core/HealthEventData.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace vh
{

// The hub reference is not copied; Awake looks it up for the copy's own place in the scene.
GenericVitals::GenericVitals(const GenericVitals& other)
    : engine::Component(other), m_Resistance(other.m_Resistance), m_HealthRegeneration(other.m_HealthRegeneration)
{
}

void GenericVitals::Configure(const engine::Config& c)
{
    c.Read("m_Resistance", m_Resistance);
    if (c.Has("m_HealthRegeneration"))
    {
        const engine::Config regen = c.Child("m_HealthRegeneration");
        regen.Read("m_Enabled", m_HealthRegeneration.m_Enabled);
        regen.Read("m_Pause", m_HealthRegeneration.m_Pause);
        regen.Read("m_Speed", m_HealthRegeneration.m_Speed);
        // Turns a misspelled regeneration field into an error instead of silently leaving its
        // default.
        for (const std::string& field : regen.UnreadFields())
            regen.Fail(field, "no such field");
    }
    // Written as a negation so that NaN fails as well.
    if (!(m_Resistance >= 0.f && m_Resistance <= 1.f))
        c.Fail("m_Resistance", "must be from 0 to 1");
}

void GenericVitals::Awake()
{
    m_Entity = GetGameObject().GetComponentInParent<EntityEventHandler>();
    EntityEventHandler* entity = m_Entity.Get();
    if (!entity)
    {
        engine::Log::Warning(TypeName() + " on '" + GetGameObject().Path() +
                             "' found no entity above it; its health rules do nothing");
        return;
    }
    entity->ChangeHealth.SetTryer([this](const HealthEventData& data) { return Try_ChangeHealth(data); });
}

void GenericVitals::OnDestroy()
{
    // The installed lambda captures this, so it must go before the component does.
    if (EntityEventHandler* entity = m_Entity.Get())
        entity->ChangeHealth.SetTryer(nullptr);
}

void GenericVitals::Update() { Regenerate(engine::Time::Delta(), engine::Time::Now()); }

bool GenericVitals::Try_ChangeHealth(const HealthEventData& data) { return ApplyHealthChange(data); }

bool GenericVitals::ApplyHealthChange(const HealthEventData& data)
{
    EntityEventHandler* entity = m_Entity.Get();
    if (!entity)
        return false;
    const float health = entity->Health.Get();
    // Exact comparison works here because the clamp below yields exactly 0 or 100 at the limits.
    if (health == 0.f)
        return false;
    if (data.Delta > 0.f && health == 100.f)
        return false;
    // Only damage is reduced: at health 50, a delta of -20 with resistance 0.1 becomes -18 and
    // leaves 32.
    const float applied = data.Delta < 0.f ? data.Delta * (1.f - m_Resistance) : data.Delta;
    if (data.Delta < 0.f)
        m_HealthRegeneration.m_NextRegenerationTime = engine::Time::Now() + m_HealthRegeneration.m_Pause;
    entity->Health.Set(std::clamp(health + applied, 0.f, 100.f));
    return true;
}

void GenericVitals::Regenerate(float deltaTime, float now)
{
    EntityEventHandler* entity = m_Entity.Get();
    if (!entity || !m_HealthRegeneration.m_Enabled || now < m_HealthRegeneration.m_NextRegenerationTime)
        return;
    const float health = entity->Health.Get();
    if (health > 0.f && health < 100.f)
    {
        // At speed 10, a frame of 0.02 seconds asks for 0.2 health.
        HealthEventData regeneration(m_HealthRegeneration.m_Speed * deltaTime);
        entity->ChangeHealth.Try(regeneration);
    }
}

} // namespace vh
