#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vh
{

class EntityEventHandler;
struct HealthEventData;

// When and how fast a creature's health comes back by itself.
struct StatRegenData
{
    bool m_Enabled = true;
    float m_Pause = 2.f;  // seconds after a hit before it starts
    float m_Speed = 10.f; // health per second
    float m_NextRegenerationTime = 0.f;
};

// The health rule of an entity (on its object or below it): every change of Health is asked through the hub's
// ChangeHealth, which this approves. Nothing changes at 0, a gain is refused at exactly 100, damage is scaled
// by 1 − m_Resistance, and health stays within 0..100. Creatures regenerate after a pause; the layers above
// replace the per-frame update, so entities with landing damage (and the player) never regenerate.
class GenericVitals : public engine::Component
{
public:
    float m_Resistance = 0.1f;
    StatRegenData m_HealthRegeneration;

    GenericVitals() = default;
    GenericVitals(const GenericVitals& other);

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The approver of ChangeHealth.
    virtual bool Try_ChangeHealth(const HealthEventData& data);

    EntityEventHandler* Entity() const { return m_Entity.Get(); }

protected:
    // Steps shared by every layer: refused at 0 and a gain at 100; damage reduced by the resistance (not
    // written back); health clamped to 0..100.
    bool ApplyHealthChange(const HealthEventData& data);
    // Regeneration and its pause.
    void Regenerate(float deltaTime, float now);

    engine::Ref<EntityEventHandler> m_Entity;

private:
    ListenerHandle m_Tryer;
};

} // namespace vh
