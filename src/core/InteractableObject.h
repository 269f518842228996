#pragma once

#include "engine/core/Component.h"

namespace vh
{

class PlayerEventHandler;

// The base of everything the player can use: the interaction ray tells it when the player starts, keeps and
// stops looking at it, and the player's use lands here. It counts only while the component is enabled. The
// base versions do nothing.
class InteractableObject : public engine::Component
{
public:
    virtual void OnRaycastStart(PlayerEventHandler& player) { (void)player; }
    virtual void OnRaycastUpdate(PlayerEventHandler& player) { (void)player; }
    virtual void OnRaycastEnd(PlayerEventHandler& player) { (void)player; }
    virtual void OnInteract(PlayerEventHandler& player) { (void)player; }
    virtual void OnInteractHold(PlayerEventHandler& player) { (void)player; }
};

} // namespace vh
