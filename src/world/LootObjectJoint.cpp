/*
 * Passes a player's use of a body part on to the creature's loot container, and reads the
 * creature's health from its event hub.
 */
#include "world/LootObjectJoint.h"

#include "core/EntityEventHandler.h"
#include "engine/core/GameObject.h"
#include "world/LootObject.h"
#include "world/LootOnDeath.h"

namespace vh
{

void LootObjectJoint::Awake()
{
    // A hub assigned beforehand is kept.
    if (!vitals)
        vitals = GetGameObject().GetComponentInParent<EntityEventHandler>();
}

void LootObjectJoint::OnInteract(PlayerEventHandler& player)
{
    if (LootOnDeath* death = LootDeath.Get())
        if (LootObject* container = death->m_LootContainer.Get())
            container->ManualInteract(player);
}

float LootObjectJoint::Health() const
{
    const EntityEventHandler* hub = vitals.Get();
    return hub ? hub->Health.Get() : 0.f;
}

} // namespace vh
