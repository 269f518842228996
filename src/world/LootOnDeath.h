#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace vh
{

class EntityEventHandler;
class LootObject;
class LootObjectJoint;

// Makes a creature's body lootable once it is dead: while it lives its loot container and the lootable
// parts of its body (LootObjectJoint, among its children) are off; its hub's Death switches them on.
class LootOnDeath : public engine::Component
{
public:
    // Unset: the LootObject on this object or below it.
    engine::Ref<LootObject> m_LootContainer;
    std::vector<engine::Ref<LootObjectJoint>> Joints;

    LootOnDeath() = default;
    LootOnDeath(const LootOnDeath& other);

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void On_Death();

private:
    engine::Ref<EntityEventHandler> m_Hub;
    ListenerHandle m_DeathListener;
};

} // namespace vh
