/*
 * Ties a held object to its item between draw and holster. Both calls update the state before
 * sending their message, so listeners of Draw find the item and durability set, and listeners of
 * Holster find them cleared.
 */
#include "equipment/FPObject.h"

#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "equipment/FPManager.h"
#include "items/SavableItem.h"

namespace vh
{

void FPObject::Configure(const engine::Config& config)
{
    config.Read("m_ObjectName", m_ObjectName);
    config.Read("m_TargetFOV", m_TargetFOV);
}

void FPObject::On_Draw(std::shared_ptr<SavableItem> item)
{
    IsEnabled = true;
    CorrespondingItem = std::move(item);
    LastDrawTime = engine::Time::NowPrecise();
    m_Durability = ItemValue("Durability");
    Draw.Send();
}

void FPObject::On_Holster()
{
    IsEnabled = false;
    CorrespondingItem = nullptr;
    m_Durability = nullptr;
    Holster.Send();
}

PlayerEventHandler* FPObject::Player() const
{
    // An event handler among the parents wins; the game's local player is the fallback.
    if (auto* player = GetGameObject().GetComponentInParent<PlayerEventHandler>())
        return player;
    GameController* controller = GameController::Instance();
    return controller ? controller->LocalPlayer() : nullptr;
}

FPManager* FPObject::Manager() const { return GetGameObject().GetComponentInParent<FPManager>(); }

ItemProperty::Value* FPObject::ItemValue(const char* name) const
{
    return CorrespondingItem ? CorrespondingItem->GetPropertyValue(name) : nullptr;
}

bool FPObject::WearOut()
{
    m_Durability = ItemValue("Durability");
    // An item without durability never wears out, which counts as not broken.
    if (!m_Durability)
        return true;
    // The default is carried over and only the current value drops: 2 becomes 1 and the item
    // survives, 1 becomes 0 and it breaks.
    const ItemProperty::Float worn(m_Durability->m_Float.Current() - 1.f, m_Durability->m_Float.Default());
    m_Durability->SetValue(ItemProperty::Type::Float, worn);
    if (worn.Current() > 0.f)
        return true;
    if (PlayerEventHandler* player = Player())
        player->DestroyEquippedItem.Try();
    return false;
}

} // namespace vh
