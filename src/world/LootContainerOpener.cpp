#include "world/LootContainerOpener.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "items/ItemHolder.h"
#include "items/inventory/InventoryController.h"
#include "items/ui/GUIController.h"
#include "items/ui/ItemContainer.h"
#include "world/LootObject.h"

namespace vh
{

void LootContainerOpener::Configure(const engine::Config& c)
{
    c.ReadRef("m_ItemContainer", m_ItemContainer);
}

void LootContainerOpener::Start()
{
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory)
    {
        engine::Log::Warning("The loot panel '" + GetGameObject().Path() + "' found no inventory controller");
        return;
    }
    m_Inventory = inventory;
    engine::Ref<LootContainerOpener> self(this);
    inventory->OpenLootContainer.SetTryer(
        [self](LootObject* container)
        {
            LootContainerOpener* opener = self.Get();
            return opener && opener->Try_OpenLootContainer(container);
        });
}

void LootContainerOpener::OnDestroy()
{
    if (InventoryController* inventory = m_Inventory.Get()) inventory->OpenLootContainer.SetTryer(nullptr);
}

ItemContainer* LootContainerOpener::Panel()
{
    if (!m_ItemContainer)
        if (GUIController* gui = GUIController::Instance()) m_ItemContainer = gui->GetContainer("Loot");
    return m_ItemContainer.Get();
}

bool LootContainerOpener::Try_OpenLootContainer(LootObject* container)
{
    InventoryController* inventory = m_Inventory.Get();
    if (!container || !inventory || !inventory->IsClosed()) return false;
    if (!inventory->SetState.Try(ET::InventoryState::Loot)) return false;
    m_CurLootObject = container;
    Show(*container);
    return true;
}

void LootContainerOpener::Show(LootObject& container)
{
    if (ItemContainer* panel = Panel())
        panel->Setup(container.ItemHolders);
    else
        engine::Log::Warning("The loot panel '" + GetGameObject().Path() +
                             "' has no \"Loot\" collection to show");
}

} // namespace vh
