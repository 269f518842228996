#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <vector>

namespace vh
{

class EntityEventHandler;
class AIEventHandler;

// What a creature knows of the player: sight (within range, inside the cone, nothing in between) and hearing
// (a gunshot or a running player within earshot), checked every m_CheckInterval seconds with the creatures
// spread over that interval, and remembered for m_MemoryTime seconds after the last sign.
class Detection : public engine::Component
{
public:
    float m_SightRange = 35.f;
    float m_SightAngle = 140.f; // the whole cone, degrees
    // Closer than this the creature notices the player whichever way it faces (it still needs a clear line).
    float m_NoticeDistance = 9.f;
    float m_EyeHeight = 1.2f;
    float m_GunshotHearingRange = 80.f;
    float m_RunningHearingRange = 12.f;
    float m_CheckInterval = 0.2f;
    float m_MemoryTime = 6.f;
    std::vector<std::string> m_SightBlockers{"Default", "Terrain", "Building", "Resource"};

    Detection() = default;
    Detection(const Detection& other);

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    bool HasTarget() const { return !m_Targets.empty(); }
    const std::vector<engine::Ref<EntityEventHandler>>& Targets() const { return m_Targets; }
    // A random one of the targets (nullptr without any).
    EntityEventHandler* RandomTarget() const;
    engine::Ref<EntityEventHandler> LastChasedTarget;
    bool CanSee(const EntityEventHandler& target) const;
    // Checks now (the console and tests).
    void CheckNow();
    // Forgets every target at once (death).
    void Forget();

private:
    struct Memory
    {
        engine::Ref<EntityEventHandler> target;
        float until = 0.f;
    };
    void Remember(EntityEventHandler& target, float now);
    void OnGunshot();

    std::vector<Memory> m_Memory;
    std::vector<engine::Ref<EntityEventHandler>> m_Targets;
    float m_NextCheck = 0.f;
    std::uint32_t m_BlockMask = 0;
    ListenerHandle m_GunshotListener;
    engine::Ref<engine::Component> m_GunshotSource;
};

} // namespace vh
