/*
 * Finds the player's hub when it is first asked for and keeps the reference for later calls.
 */
#include "player/PlayerComponent.h"

#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/GameObject.h"

namespace vh
{

PlayerEventHandler* PlayerComponent::Player() const
{
    if (PlayerEventHandler* player = m_Player.Get())
        return player;
    PlayerEventHandler* found = GetGameObject().GetComponentInParent<PlayerEventHandler>();
    if (!found)
        if (GameController* game = GameController::Instance())
            found = game->LocalPlayer();
    // A failed search stores an empty reference, so the next call simply searches again.
    m_Player = engine::Ref<PlayerEventHandler>(found);
    return found;
}

} // namespace vh
