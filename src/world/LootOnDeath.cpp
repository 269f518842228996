/*
 * Ties lootability to the hub's Death message. Awake collects the joints below this object and
 * turns them off; Start subscribes to the hub found on this object or above it and turns the
 * container off. On_Death turns both back on, and OnDestroy unsubscribes.
 */
#include "world/LootOnDeath.h"

#include "core/EntityEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "world/LootObject.h"
#include "world/LootObjectJoint.h"

namespace vh
{

// Copies the Component part alone: the references start empty, and Awake and Start look them up
// for the copy.
LootOnDeath::LootOnDeath(const LootOnDeath& other) : engine::Component(other) {}

void LootOnDeath::Configure(const engine::Config& c) { c.ReadRef("m_LootContainer", m_LootContainer); }

void LootOnDeath::Awake()
{
    Joints.clear();
    for (LootObjectJoint* joint : GetGameObject().GetComponentsInChildren<LootObjectJoint>(true))
    {
        joint->LootDeath = this;
        joint->SetEnabled(false);
        Joints.emplace_back(joint);
    }
    if (!m_LootContainer)
        m_LootContainer = GetGameObject().GetComponentInChildren<LootObject>(true);
}

void LootOnDeath::Start()
{
    if (EntityEventHandler* hub = GetGameObject().GetComponentInParent<EntityEventHandler>())
    {
        m_Hub = hub;
        // The listener holds a Ref instead of `this`, so a Death arriving after this component is
        // gone does nothing.
        engine::Ref<LootOnDeath> self(this);
        m_DeathListener = hub->Death.AddListener([self] {
            if (LootOnDeath* loot = self.Get())
                loot->On_Death();
        });
    }
    if (LootObject* container = m_LootContainer.Get())
        container->SetEnabled(false);
}

void LootOnDeath::OnDestroy()
{
    if (EntityEventHandler* hub = m_Hub.Get())
        hub->Death.RemoveListener(m_DeathListener);
}

void LootOnDeath::On_Death()
{
    if (LootObject* container = m_LootContainer.Get())
        container->SetEnabled(true);
    for (const engine::Ref<LootObjectJoint>& joint : Joints)
        if (LootObjectJoint* j = joint.Get())
            j->SetEnabled(true);
}

} // namespace vh
