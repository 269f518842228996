/*
 * Throws items out of the inventory into the world at the camera, singly or a whole collection at
 * once. Try_DropItem makes its refusals first, then spawns the item's world object, sets it
 * moving, hands it the item and empties the slot. DropItemsFromCollection runs this over the
 * filled slots of a container looked up by name in the GUI. PlayerCollider finds the collider the
 * thrown object must not bump into.
 */
#include "core/PlayerEventHandler.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "items/ItemData.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/inventory/InventoryController.h"
#include "items/inventory/ItemPickup.h"
#include "items/ui/GUIController.h"
#include "items/ui/ItemContainer.h"
#include "items/ui/Slot.h"

namespace vh
{

// The player's own collider wins, trigger or not; failing that, the first child collider that is
// no trigger. On null the caller sets up no collision exception.
engine::Collider* InventoryController::PlayerCollider() const
{
    const PlayerEventHandler* player = m_Player.Get();
    if (!player)
        return nullptr;
    if (engine::Collider* own = player->GetGameObject().GetComponent<engine::Collider>())
        return own;
    for (engine::Collider* collider : player->GetGameObject().GetComponentsInChildren<engine::Collider>())
        if (!collider->IsTrigger())
            return collider;
    return nullptr;
}

// Every false return comes before the slot is touched, so a refused item is not lost. parentSlot
// may be null when there is no slot to empty.
bool InventoryController::Try_DropItem(const std::shared_ptr<SavableItem>& item, Slot* parentSlot)
{
    const ItemData* data = item ? item->ItemData() : nullptr;
    if (!data || data->m_WorldObject.empty() || data->m_IsBuildable)
        return false;
    engine::GameObject* camera = DropCamera();
    if (!camera)
    {
        engine::Log::Warning("There is no camera to throw '" + data->m_Name + "' from; it stays where it is.");
        return false;
    }
    if (!engine::ContentLoader::TemplateExists(data->m_WorldObject))
    {
        engine::Log::Warning("The world object '" + data->m_WorldObject + "' of '" + data->m_Name +
                             "' does not exist; the item stays where it is.");
        return false;
    }

    const engine::Transform& view = camera->GetTransform();
    // The offset is turned with the view, so it runs along the camera's axes and not the world's.
    const engine::Vector3 position = view.Position() + view.TransformDirection(m_DropOffset);
    engine::GameObject* dropped =
        engine::ContentLoader::Instantiate(GetScene(), data->m_WorldObject, position, engine::Random::Rotation());
    if (!dropped)
        return false;

    if (engine::Rigidbody* body = dropped->GetComponentInChildren<engine::Rigidbody>(true))
    {
        const engine::Vector3 spin = engine::Math::EulerAngles(engine::Random::Rotation()) * m_DropAngularFactor;
        body->SetAngularVelocity(engine::Math::ClampMagnitude(spin, kMaxDropSpin));
        body->SetVelocity(body->Velocity() + view.Forward() * m_DropSpeed);
        if (engine::Collider* player = PlayerCollider())
            for (engine::Collider* collider : dropped->GetComponentsInChildren<engine::Collider>(true))
                engine::Physics::IgnoreCollision(*player, *collider);
    }
    // The same instance moves over, replacing a default item the pickup may have taken;
    // TakeDefaultItem later leaves a set ItemToAdd alone.
    if (ItemPickup* pickup = dropped->GetComponentInChildren<ItemPickup>(true))
        pickup->ItemToAdd = item;
    // A slot that meanwhile holds some other item keeps it.
    if (parentSlot)
        if (ItemHolder* holder = parentSlot->ItemHolder(); holder && holder->CurrentItem() == item)
            holder->SetItem(nullptr);
    return true;
}

void InventoryController::DropItemsFromCollection(std::string_view name)
{
    const GUIController* gui = GUIController::Instance();
    ItemContainer* container = gui ? gui->GetContainer(name) : nullptr;
    if (!container)
        return;
    for (Slot* slot : container->Slots())
    {
        ItemHolder* holder = slot->ItemHolder();
        if (!holder || !holder->HasItem())
            continue;
        const std::shared_ptr<SavableItem> item = holder->CurrentItem();
        // Try_DropItem refuses buildable items, so they are removed here without a world object.
        // Other refused items stay in their slots.
        if (item->ItemData() && item->ItemData()->m_IsBuildable)
            holder->SetItem(nullptr);
        else
            Try_DropItem(item, slot);
    }
}

} // namespace vh
