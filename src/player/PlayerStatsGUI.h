#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vh::engine
{
class Text;
}

namespace vh
{

class PlayerEventHandler;

// The game screen's defence text: the player's Defense followed by "%".
class PlayerStatsGUI : public engine::Component
{
public:
    engine::Ref<engine::Text> m_DefenseText;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnDestroy() override;

    void Refresh();

private:
    engine::Ref<PlayerEventHandler> m_Player;
    ListenerHandle m_Defense;
};

} // namespace vh
