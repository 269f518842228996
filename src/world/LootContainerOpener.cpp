/*
 * Answers the inventory controller's request to open a loot container and moves the container's
 * items to the inventory on demand. Start installs the approver; an accepted request puts the
 * inventory in the Loot state, records the container and binds its slots to the panel. LootAll
 * then works on that recorded container. OnDestroy takes back both the approver and the listener
 * on the followed container.
 */
#include "world/LootContainerOpener.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "items/ItemData.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/inventory/InventoryController.h"
#include "items/ui/GUIController.h"
#include "items/ui/ItemContainer.h"
#include "world/LootObject.h"

namespace vh
{

void LootContainerOpener::Configure(const engine::Config& c) { c.ReadRef("m_ItemContainer", m_ItemContainer); }

void LootContainerOpener::Start()
{
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory)
    {
        engine::Log::Warning("The loot panel '" + GetGameObject().Path() + "' found no inventory controller");
        return;
    }
    m_Inventory = inventory;
    // The approver holds a Ref instead of `this`, so a request arriving after this component is
    // gone is refused.
    engine::Ref<LootContainerOpener> self(this);
    inventory->OpenLootContainer.SetTryer([self](LootObject* container) {
        LootContainerOpener* opener = self.Get();
        return opener && opener->Try_OpenLootContainer(container);
    });
}

void LootContainerOpener::OnDestroy()
{
    if (LootObject* followed = m_Followed.Get())
        followed->ItemHoldersReplaced.RemoveListener(m_Replaced);
    if (InventoryController* inventory = m_Inventory.Get())
        inventory->OpenLootContainer.SetTryer(nullptr);
}

ItemContainer* LootContainerOpener::Panel()
{
    // The lookup result is kept; a failed lookup leaves the field unset and is tried again at the
    // next call.
    if (!m_ItemContainer)
        if (GUIController* gui = GUIController::Instance())
            m_ItemContainer = gui->GetContainer("Loot");
    return m_ItemContainer.Get();
}

bool LootContainerOpener::Try_OpenLootContainer(LootObject* container)
{
    InventoryController* inventory = m_Inventory.Get();
    if (!container || !inventory || !inventory->IsClosed())
        return false;
    // The state changes before anything is recorded, so a refusal leaves the previous container
    // and panel contents as they were.
    if (!inventory->SetState.Try(ET::InventoryState::Loot))
        return false;
    m_CurLootObject = container;
    Show(*container);
    // Opening the same container again keeps its listener. For another one the old listener goes
    // first, because m_Replaced holds a single handle and is about to be overwritten.
    if (m_Followed.Get() != container)
    {
        if (LootObject* old = m_Followed.Get())
            old->ItemHoldersReplaced.RemoveListener(m_Replaced);
        m_Followed = container;
        engine::Ref<LootContainerOpener> self(this);
        m_Replaced = container->ItemHoldersReplaced.AddListener([self](LootObject& replaced) {
            LootContainerOpener* opener = self.Get();
            if (opener && opener->m_CurLootObject.Get() == &replaced)
                opener->Show(replaced);
        });
    }
    return true;
}

void LootContainerOpener::Show(LootObject& container)
{
    if (ItemContainer* panel = Panel())
        panel->Setup(container.ItemHolders);
    else
        engine::Log::Warning("The loot panel '" + GetGameObject().Path() + "' has no \"Loot\" collection to show");
}

void LootContainerOpener::LootAll()
{
    if (InventoryController* inventory = InventoryController::Instance())
        LootAll(*inventory);
}

void LootContainerOpener::LootAll(InventoryController& inventoryController)
{
    LootObject* loot = m_CurLootObject.Get();
    GUIController* gui = GUIController::Instance();
    if (!loot || !gui || !inventoryController.Enabled())
        return;
    ItemContainer* inventory = gui->GetContainer("Inventory");
    if (!inventory)
        return;
    const std::vector<std::shared_ptr<ItemHolder>>& slots = inventory->ItemHolders();
    // Counted once here and then kept up by hand: from 23 occupied slots, one more loot item is
    // handled before the limit of 24 ends the run.
    int occupied = 0;
    for (const std::shared_ptr<ItemHolder>& slot : slots)
        if (slot && slot->HasItem())
            ++occupied;
    if (occupied >= InventoryLimit)
        return;
    for (const std::shared_ptr<ItemHolder>& lootSlot : loot->ItemHolders)
    {
        if (!lootSlot || !lootSlot->HasItem())
            continue;
        for (const std::shared_ptr<ItemHolder>& slot : slots)
        {
            if (occupied >= InventoryLimit)
                return;
            if (!slot)
                continue;
            if (!slot->HasItem())
            {
                ++occupied;
                std::shared_ptr<SavableItem> item = lootSlot->CurrentItem();
                // The loot slot lets go before the inventory slot takes the item, so two holders
                // never share it.
                lootSlot->SetItem(nullptr);
                slot->SetItem(std::move(item));
                break;
            }
            // Slots holding unstackable items are passed over. The held item is not compared with
            // the loot item; any stackable one hands the placing to TryAddItem.
            const ItemData* held = slot->CurrentItem()->ItemData();
            if (!held || held->m_StackSize < 2)
                continue;
            ++occupied;
            // The loot item's own values travel with it (wear, rounds, fill), wherever the collection puts
            // it.
            const std::shared_ptr<SavableItem> item = lootSlot->CurrentItem();
            int added = 0;
            inventory->TryAddItem(item, added);
            // Of a stack of 30 with 12 added, 18 stay in the loot slot; with 30 added the slot is
            // emptied, and with 0 nothing changes. The sum needs the item's own count to be
            // unchanged by TryAddItem.
            if (added >= item->CurrentInStack())
                lootSlot->SetItem(nullptr);
            else if (added > 0)
                item->SetCurrentInStack(item->CurrentInStack() - added);
            break;
        }
    }
}

} // namespace vh
