#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vh::engine
{
class Animator;
}

namespace vh
{

class SmeltingStationGUI;

// Pulses the station panel's flame icon while the panel's station burns: the animator's "Loop" follows the
// panel's IsBurning.
class FlamesIcon : public engine::Component
{
public:
    static constexpr const char* LoopParameter = "Loop";

    engine::Ref<SmeltingStationGUI> m_SmeltingStationGUI;
    engine::Ref<engine::Animator> m_Animator;

    FlamesIcon() = default;
    FlamesIcon(const FlamesIcon&) = delete;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnDestroy() override;

private:
    ListenerHandle m_Burning;
};

} // namespace vh
