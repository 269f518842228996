/*
 * Shows and hides the objects of worn pieces on the character as the inventory's equipment
 * changes. Configure reads which object belongs to which item name, Awake subscribes to the
 * inventory, and each change then updates the pieces of the one holder it names. A piece remembers
 * the holder it is worn from, which later tells whose removal must hide it.
 */
#include "items/inventory/CharacterEquipment.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/inventory/InventoryController.h"

namespace vh
{
namespace
{

constexpr std::string_view kDisableUnderwear = "Disable Underwear";

void Show(const engine::Ref<engine::GameObject>& object, bool visible)
{
    if (engine::GameObject* go = object.Get(); go && go->ActiveSelf() != visible)
        go->SetActive(visible);
}

bool HidesUnderwear(const ItemHolder* holder)
{
    return holder && holder->HasItem() && holder->CurrentItem()->HasProperty(kDisableUnderwear);
}

} // namespace

void CharacterEquipment::Configure(const engine::Config& c)
{
    c.ReadRef("m_Underwear", m_Underwear);
    const nlohmann::json* list = c.Raw("m_EquipmentPieces");
    if (!list)
        return;
    if (!list->is_array())
    {
        c.Fail("m_EquipmentPieces", "expected a list of {\"m_ItemName\", \"m_Object\"} entries");
        return;
    }
    // Sized before any reference is read: the references are filled in later, into these very elements.
    m_EquipmentPieces.assign(list->size(), EquipmentPiece());
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const engine::Config entry = c.Element((*list)[i], "m_EquipmentPieces");
        entry.Read("m_ItemName", m_EquipmentPieces[i].m_ItemName);
        entry.ReadRef("m_Object", m_EquipmentPieces[i].m_Object);
        // A field that was not read, such as a misspelt one, is reported and not silently ignored.
        for (const std::string& field : entry.UnreadFields())
            c.Fail("m_EquipmentPieces", "an entry has no field '" + field + "'");
    }
}

void CharacterEquipment::Awake()
{
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory)
    {
        engine::Log::Warning("CharacterEquipment on '" + GetGameObject().Name() +
                             "' found no inventory; worn pieces will not show.");
        return;
    }
    m_Inventory = inventory;
    m_Changed = inventory->EquipmentChanged.AddListener([this](ItemHolder& holder) { On_EquipmentChanged(holder); });
}

void CharacterEquipment::OnDestroy()
{
    if (InventoryController* inventory = m_Inventory.Get())
        inventory->EquipmentChanged.RemoveListener(m_Changed);
}

void CharacterEquipment::On_EquipmentChanged(ItemHolder& holder)
{
    // The event passes a plain reference, so the shared pointer that the pieces remember is looked
    // up among the equipment holders.
    std::shared_ptr<ItemHolder> shared;
    if (const InventoryController* inventory = m_Inventory.Get())
        for (const std::shared_ptr<ItemHolder>& h : inventory->GetEquipmentHolders())
            if (h.get() == &holder)
                shared = h;

    const std::shared_ptr<SavableItem> item = holder.CurrentItem();
    // One pass handles a swap: when a holder goes from one item to another, the old item's pieces
    // are hidden and the new one's shown.
    for (EquipmentPiece& piece : m_EquipmentPieces)
    {
        if (item && item->Name() == piece.m_ItemName)
        {
            piece.CorrespondingHolder = shared;
            Show(piece.m_Object, true);
            if (item->HasProperty(kDisableUnderwear))
                Show(m_Underwear, false);
        }
        else if (piece.CorrespondingHolder.lock().get() == &holder)
        {
            piece.CorrespondingHolder.reset();
            Show(piece.m_Object, false);
        }
    }

    // Underwear returns only when no remembered holder still has an item that hides it, so taking
    // off one of two such items leaves it hidden.
    if (!m_Underwear || m_Underwear->ActiveSelf())
        return;
    for (const EquipmentPiece& piece : m_EquipmentPieces)
        if (HidesUnderwear(piece.CorrespondingHolder.lock().get()))
            return;
    Show(m_Underwear, true);
}

} // namespace vh
