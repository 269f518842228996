#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vh::engine
{
class Image;
}

namespace vh
{

class PlayerEventHandler;

// The game screen's three bars: health, thirst and hunger, each filled by its value ÷ 100.
class PlayerVitalsGUI : public engine::Component
{
public:
    engine::Ref<engine::Image> m_HealthBar;
    engine::Ref<engine::Image> m_ThirstBar;
    engine::Ref<engine::Image> m_HungerBar;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnDestroy() override;

    void Refresh();

private:
    engine::Ref<PlayerEventHandler> m_Player;
    ListenerHandle m_Health, m_Thirst, m_Hunger;
};

} // namespace vh
