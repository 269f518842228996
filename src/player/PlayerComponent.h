#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vh
{

class PlayerEventHandler;

// A component of the player: it reaches the player's hub as its owner (on its object or above), or else as
// the game controller's local player.
class PlayerComponent : public engine::Component
{
public:
    PlayerEventHandler* Player() const;

private:
    mutable engine::Ref<PlayerEventHandler> m_Player;
};

} // namespace vh
