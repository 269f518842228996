/*
 * Shows what a selected recipe needs against what the inventory holds and hands the wanted amount
 * on as a crafting job. Once the crafting list has generated its slots, a pointer release over the
 * selected one opens the panel through Inspect; other releases, and the inspected slot's
 * deselection, start a check one frame later that closes the window unless a recipe slot is
 * selected. The inspected item and the desired amount are the shared state: the amount methods and
 * a successful craft change the amount, and Refresh redraws the panel from both.
 */
#include "crafting/RecipeInspector.h"

#include "crafting/CraftData.h"
#include "crafting/CraftingList.h"
#include "crafting/RecipeSlot.h"
#include "crafting/RequiredItemRow.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/ItemData.h"
#include "items/inventory/InventoryController.h"
#include "items/ui/ItemContainer.h"
#include "persistence/SettingsStore.h"

#include <algorithm>

namespace vh
{

void RecipeInspector::Configure(const engine::Config& c)
{
    c.ReadRef("Inspector", Inspector);
    c.ReadRef("m_Inventory", m_Inventory);
    c.ReadRef("m_CraftingList", m_CraftingList);
    c.ReadRef("m_Window", m_Window);
    // TryDecreaseAmount clamps between 1 and this maximum, and std::clamp is undefined when the
    // upper bound lies below the lower.
    if (c.Read("m_MaxCraftAmount", m_MaxCraftAmount) && m_MaxCraftAmount < 1)
        c.Fail("m_MaxCraftAmount", "expected at least 1");
    c.ReadRef("m_ItemName", m_ItemName);
    c.ReadRef("m_Description", m_Description);
    c.ReadRef("m_TotalTime", m_TotalTime);
    c.ReadRef("m_DesiredAmount", m_DesiredAmount);
    c.ReadRef("m_Icon", m_Icon);
    c.ReadRefs("m_RequiredItemsTable", m_RequiredItemsTable);
}

void RecipeInspector::Awake()
{
    CraftingList* list = m_CraftingList.Get();
    if (!list)
    {
        engine::Log::Error(NoListError);
        return;
    }
    m_Generated = list->RecipesGenerated.AddListener([this] { OnRecipesGenerated(); });
    if (engine::Text* total = m_TotalTime.Get())
        total->SetText("");
    // The list may have generated its slots before this Awake, and the listener just added would
    // then have missed the event.
    if (list->Generated())
        OnRecipesGenerated();
}

void RecipeInspector::OnDestroy()
{
    // The listeners capture this, so they are taken off before the inspector goes. The list or a
    // slot may already be gone, hence the test of each reference.
    if (CraftingList* list = m_CraftingList.Get())
        list->RecipesGenerated.RemoveListener(m_Generated);
    for (auto& [slot, handle] : m_SlotPointerUps)
        if (RecipeSlot* s = slot.Get())
            s->PointerUp.RemoveListener(handle);
    if (RecipeSlot* s = m_DeselectSlot.Get())
        s->E_Deselect.RemoveListener(m_Deselected);
}

void RecipeInspector::OnRecipesGenerated()
{
    // Each handle is kept beside its slot because OnDestroy needs the pair to remove the listener.
    for (RecipeSlot* slot : m_CraftingList->Slots())
        m_SlotPointerUps.emplace_back(slot, slot->PointerUp.AddListener([this](RecipeSlot& s) { OnSlotPointerUp(s); }));
}

void RecipeInspector::OnSlotPointerUp(RecipeSlot& slot)
{
    InventoryController* inventory = InventoryController::Instance();
    engine::EventSystem* events = engine::EventSystem::Current();
    const bool open = inventory && !inventory->IsClosed();
    // Inspects only while the inventory is open and the released slot is also the selected object;
    // otherwise the selection is looked at a frame later.
    if (open && events && events->CurrentSelectedGameObject() == &slot.GetGameObject())
    {
        Inspect(slot);
        return;
    }
    StartRoutine(C_CheckNextSelection());
}

void RecipeInspector::Inspect(RecipeSlot& slot)
{
    if (engine::GameObject* itemInspector = Inspector.Get())
        itemInspector->SetActive(false);
    if (engine::GameObject* window = m_Window.Get())
        window->SetActive(true);
    // m_Deselected holds a single handle, so the old listener must go before the handle is
    // overwritten. Inspecting the same slot twice therefore still leaves one listener.
    if (RecipeSlot* old = m_DeselectSlot.Get())
        old->E_Deselect.RemoveListener(m_Deselected);
    InspectedSlot = &slot;
    m_InspectedItem = slot.Result;
    m_CurrentDesiredAmount = 1;
    Refresh();
    m_DeselectSlot = &slot;
    m_Deselected = slot.E_Deselect.AddListener([this](RecipeSlot&) { StartRoutine(C_CheckNextSelection()); });
}

engine::Routine RecipeInspector::C_CheckNextSelection()
{
    // The wait lets the check read the selection as it stands after the current event, not in the
    // middle of a change.
    co_await engine::NextFrame();
    CloseUnlessRecipeSelected();
}

void RecipeInspector::CloseUnlessRecipeSelected()
{
    engine::EventSystem* events = engine::EventSystem::Current();
    engine::GameObject* selected = events ? events->CurrentSelectedGameObject() : nullptr;
    // Moving from one recipe to another keeps the window open, since the new selection is a recipe
    // slot too.
    if (selected && selected->GetComponent<RecipeSlot>())
        return;
    if (engine::GameObject* window = m_Window.Get())
        window->SetActive(false);
    // Only the slot reference is cleared; m_InspectedItem stays set until the next Inspect
    // replaces it.
    InspectedSlot = engine::Ref<RecipeSlot>();
}

// Runs the check at once, without the frame's wait.
void RecipeInspector::DeSelectCraft() { CloseUnlessRecipeSelected(); }

void RecipeInspector::Refresh()
{
    const ItemData* item = m_InspectedItem;
    if (!item)
        return;
    ItemContainer* inventory = m_Inventory.Get();
    // The display name is used only under the Turkish setting and when the item has one; otherwise
    // m_Name is shown.
    if (engine::Text* name = m_ItemName.Get())
        name->SetText(SettingsStore::IsTurkish() && !item->m_DisplayName.empty() ? item->m_DisplayName : item->m_Name);
    if (engine::Text* description = m_Description.Get())
        description->SetText(item->m_Descriptions.empty() ? std::string() : item->m_Descriptions.front());
    if (engine::Image* icon = m_Icon.Get())
        icon->SetSprite({item->m_Icon.m_Shape, item->m_Icon.m_Color, item->m_Icon.m_Accent});
    const auto& required = item->m_Recipe.m_RequiredItems;
    // Goes by the table's rows, not the ingredients: rows beyond the recipe are blanked, and
    // ingredients beyond the table are not shown, though Try_StartCrafting still checks them.
    for (std::size_t i = 0; i < m_RequiredItemsTable.size(); ++i)
    {
        RequiredItemRow* row = m_RequiredItemsTable[i].Get();
        if (!row)
            continue;
        if (i < required.size())
        {
            const RequiredItem& r = required[i];
            // An ingredient of 3 at a desired amount of 4 shows a need of 12 beside the
            // inventory's count.
            row->Set(r.m_Amount, r.m_Name, r.m_Amount * std::max(1, m_CurrentDesiredAmount),
                     inventory ? inventory->GetItemCount(r.m_Name) : 0);
        }
        else
            row->Set(0, "", 0, 0);
    }
    // The time is for the whole job: 5 s for one unit reads "15s" at an amount of 3.
    if (engine::Text* total = m_TotalTime.Get())
        total->SetText(std::to_string(item->m_Recipe.m_Duration * m_CurrentDesiredAmount) + "s");
    if (engine::Text* desired = m_DesiredAmount.Get())
        desired->SetText(std::to_string(m_CurrentDesiredAmount));
}

void RecipeInspector::TryIncreaseAmount()
{
    if (m_InspectedItem && m_CurrentDesiredAmount < m_MaxCraftAmount)
        ++m_CurrentDesiredAmount;
    Refresh();
}

void RecipeInspector::TryDecreaseAmount()
{
    if (!m_InspectedItem)
        return;
    // At an amount of 1 the subtraction gives 0 and the clamp brings it back to 1.
    m_CurrentDesiredAmount = std::clamp(m_CurrentDesiredAmount - 1, 1, m_MaxCraftAmount);
    Refresh();
}

// Checks in turn the recipe, its materials, the amount and the controller, and stops at the first
// that fails with the reason in m_LastRefusal. It takes no materials itself; that happens when a
// queue row is initialised with the job.
bool RecipeInspector::Try_StartCrafting()
{
    m_LastRefusal.clear();
    const ItemData* item = m_InspectedItem;
    if (!item)
    {
        m_LastRefusal = "no recipe is inspected";
        return false;
    }
    ItemContainer* inventory = m_Inventory.Get();
    for (const RequiredItem& r : item->m_Recipe.m_RequiredItems)
    {
        // A missing inventory counts as holding nothing. With 4 needed per unit, an amount of 3
        // and 10 in stock, the refusal reads "needs 12, has 10".
        const int has = inventory ? inventory->GetItemCount(r.m_Name) : 0;
        const int needs = r.m_Amount * m_CurrentDesiredAmount;
        if (has < needs)
        {
            m_LastRefusal =
                "not enough " + r.m_Name + ": needs " + std::to_string(needs) + ", has " + std::to_string(has);
            return false;
        }
    }
    if (m_CurrentDesiredAmount < 1)
    {
        m_LastRefusal = "the amount is below 1";
        return false;
    }
    InventoryController* controller = InventoryController::Instance();
    if (!controller)
    {
        m_LastRefusal = "there is no inventory controller";
        return false;
    }
    const CraftData job{item, m_CurrentDesiredAmount};
    // The queue has its own grounds to refuse, such as a full list, so passing the checks above
    // does not settle it. A refusal leaves the desired amount as it was.
    if (!controller->CraftItem.Try(job))
    {
        m_LastRefusal = "the crafting queue refused it";
        return false;
    }
    // Only an accepted job sets the amount back to 1; the redraw then reads the inventory counts
    // afresh.
    m_CurrentDesiredAmount = 1;
    Refresh();
    return true;
}

} // namespace vh
