#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vh
{

class AIEventHandler;
struct HealthEventData;
namespace engine
{
class Animator;
}

// The hit reaction: for every damage the creature takes, the weight of animation layer 1 becomes
// |delta| / 100 (at most 1) and the trigger "Get Hit" fires.
class AIAnimator : public engine::Component
{
public:
    engine::Ref<engine::Animator> m_Animator; // unset: the creature's animator

    AIAnimator() = default;
    AIAnimator(const AIAnimator& other);

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void OnDestroy() override;

    void OnHealthChange(const HealthEventData& data);

private:
    engine::Ref<AIEventHandler> m_Hub;
    ListenerHandle m_Listener;
};

} // namespace vh
