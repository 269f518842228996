#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Object.h"
#include "player/PlayerComponent.h"

#include <string>
#include <vector>

namespace vh::engine
{
class GameObject;
}

namespace vh
{

// STAND-IN until the equipped items land: a listener of the player's ChangeEquippedItem that puts the item
// into EquippedItem, so that the rules reading the held item (the "Aim0" aim) see what the hotbar selected;
// and the first-person object of a held item (the refillable bottle) is active while that item is held.
class EquippedItemStandIn : public PlayerComponent
{
public:
    struct HeldObject
    {
        std::string m_ItemName;
        engine::Ref<engine::GameObject> m_Object;
    };
    // Read as {"m_ItemName", "m_Object"} entries.
    std::vector<HeldObject> m_HeldObjects;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowHeld();

    engine::Ref<PlayerEventHandler> m_Hooked;
    ListenerHandle m_Changed;
    ListenerHandle m_Equipped;
};

} // namespace vh
