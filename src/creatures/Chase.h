#pragma once

#include "core/SoundSet.h"
#include "creatures/AIAction.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace vh
{

class EntityEventHandler;

// Runs at what the creature's detection found, screaming: priority 1, not interruptible, once per
// activation; needs "Player in sight", brings about "Can Attack Player".
class Chase : public AIAction
{
public:
    static constexpr float kInitialScreamDistance = 3.5f;
    static constexpr float kTurnSpeed = 5.f;

    SoundSet m_InitialScreamAudio;
    SoundSet m_ScreamingAudio;
    engine::Vector2 m_ScreamInterval{0.7f, 1.2f};
    engine::Ref<EntityEventHandler> m_Target;
    float m_NextScreamTime = 0.f;

    Chase();
    Chase(const Chase& other);

    void Configure(const engine::Config& config) override;
    const char* ActionName() const override { return "Chase"; }
    Activity* HubActivity() override;

    bool CanActivate() override;
    void Activate() override;
    void OnUpdate() override;
    bool StillValid() override;
    bool IsDone() override;
    void ResetValues() override;
};

} // namespace vh
