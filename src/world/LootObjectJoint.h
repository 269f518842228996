#pragma once

#include "core/InteractableObject.h"
#include "engine/core/Object.h"

namespace vh
{

class EntityEventHandler;
class LootOnDeath;

// A lootable part of a creature's body: using it opens the creature's loot container.
class LootObjectJoint : public InteractableObject
{
public:
    engine::Ref<LootOnDeath> LootDeath;
    // The creature's hub (its health), found among the parents when created.
    engine::Ref<EntityEventHandler> vitals;

    void Awake() override;
    void OnInteract(PlayerEventHandler& player) override;

    // The creature's health, 0 without a hub.
    float Health() const;
};

} // namespace vh
