#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Object.h"
#include "player/PlayerComponent.h"

namespace vh
{

// STAND-IN until the equipped items land: a listener of the player's ChangeEquippedItem that puts the item
// into EquippedItem, so that the rules reading the held item (the "Aim0" aim) see what the hotbar selected.
class EquippedItemStandIn : public PlayerComponent
{
public:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<PlayerEventHandler> m_Hooked;
    ListenerHandle m_Changed;
};

} // namespace vh
