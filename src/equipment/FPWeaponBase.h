#pragma once

#include "core/Message.h"
#include "equipment/FPObject.h"

namespace vh::engine
{
class GameObject;
}

namespace vh
{

// A held object that attacks. The manager's approvals call the operations below after its own rules.
class FPWeaponBase : public FPObject
{
public:
    bool CanBeUsed = true;
    Message<> m_Attack;
    bool m_UseWhileNearObjects = true;
    // The item's "Ammo Type", "Ammo Capacity" and "Ammo" values, or nullptr.
    ItemProperty::Value* m_AmmoProperty = nullptr;
    ItemProperty::Value* m_AmmoCapacity = nullptr;
    ItemProperty::Value* m_AmmoAmount = nullptr;

    void Configure(const engine::Config& config) override;
    void On_Draw(std::shared_ptr<SavableItem> item) override;
    void On_Holster() override;

    virtual bool TryAttackOnce(engine::GameObject* camera);
    virtual bool TryAttackContinuously(engine::GameObject* camera);
    virtual bool TryReload();
};

} // namespace vh
