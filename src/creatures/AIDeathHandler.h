#pragma once

#include "core/ListenerHandle.h"
#include "core/SoundSet.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>

namespace vh
{

class AIEventHandler;
class LootObject;
struct HealthEventData;
namespace engine
{
class Rigidbody;
}

// A creature's death: when its health reaches 0 the hub's Death goes out, its agent, detection and planner
// stop, its body falls as one physics body pushed by the killing blow, the kill is counted by `name`, a
// `Parasite` tells the group it belongs to (its parent), and the carcass (its loot) stays m_CorpseTime seconds
// and never goes while the loot panel shows it.
class AIDeathHandler : public engine::Component
{
public:
    static constexpr float kKillPush = 4.f; // the push of a blow that carries no impulse of its own

    std::string name;
    bool Parasite = true;
    float m_CorpseTime = 90.f;
    engine::Ref<engine::Rigidbody> m_Body; // unset: the rigidbody on the creature or below it
    SoundSet m_DeathAudio;

    AIDeathHandler() = default;
    AIDeathHandler(const AIDeathHandler& other);

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void OnDestroy() override;

    bool Dead() const { return m_Dead; }
    // Whether the loot panel shows this carcass now.
    bool LootShown() const;

private:
    void Die();
    void Push(const HealthEventData& blow);
    engine::Routine C_RemoveCorpse();

    engine::Ref<AIEventHandler> m_Hub;
    ListenerHandle m_HealthChanged;
    ListenerHandle m_Hit;
    bool m_Dead = false;
    bool m_Pushed = false;
};

} // namespace vh
