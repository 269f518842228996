/*
 * Adds ammo values to a held object, looked up at draw and dropped at holster; attacks and reloads
 * are refused unless a subclass overrides them.
 */
#include "equipment/FPWeaponBase.h"

#include "engine/core/Config.h"

namespace vh
{

void FPWeaponBase::Configure(const engine::Config& config)
{
    FPObject::Configure(config);
    config.Read("CanBeUsed", CanBeUsed);
    config.Read("m_UseWhileNearObjects", m_UseWhileNearObjects);
}

void FPWeaponBase::On_Draw(std::shared_ptr<SavableItem> item)
{
    // ItemValue reads CorrespondingItem, so it is set ahead of the base call; the ammo pointers
    // are then ready when Draw is sent.
    CorrespondingItem = item;
    m_AmmoProperty = ItemValue("Ammo Type");
    m_AmmoCapacity = ItemValue("Ammo Capacity");
    m_AmmoAmount = ItemValue("Ammo");
    FPObject::On_Draw(std::move(item));
}

void FPWeaponBase::On_Holster()
{
    FPObject::On_Holster();
    m_AmmoProperty = m_AmmoCapacity = m_AmmoAmount = nullptr;
}

bool FPWeaponBase::TryAttackOnce(engine::GameObject* camera)
{
    (void)camera;
    return false;
}

bool FPWeaponBase::TryAttackContinuously(engine::GameObject* camera)
{
    (void)camera;
    return false;
}

bool FPWeaponBase::TryReload() { return false; }

} // namespace vh
