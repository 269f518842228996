/*
 * Builds one slot object per listed recipe, grouped by database category, then shows or hides
 * whole groups as the category selection changes. Start generates the slots before it applies the
 * current selection, so the first filter already has groups to work on. Generation fills
 * m_RecipesByCategory, the filter toggles its objects, and slot lookups walk it.
 */
#include "crafting/CraftingList.h"

#include "core/GameController.h"
#include "crafting/CraftingCategory.h"
#include "crafting/CraftingMenu.h"
#include "crafting/RecipeSlot.h"
#include "engine/core/Config.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "items/ItemDatabase.h"
#include "items/ItemNames.h"
#include "items/inventory/InventoryController.h"

#include <algorithm>

namespace vh
{

void CraftingList::ObjectHolder::ActivateObjects(bool active) const
{
    for (const auto& object : m_Objects)
        if (engine::GameObject* go = object.Get())
            go->SetActive(active);
}

void CraftingList::Configure(const engine::Config& c)
{
    c.ReadRef("m_CraftingMenu", m_CraftingMenu);
    c.ReadRef("m_ListTransform", m_ListTransform);
    c.Read("m_RecipeTemplate", m_RecipeTemplate);
    c.Read("isWorkbench", isWorkbench);
}

// At a workbench the name is not looked at; otherwise it must equal an entry of InventoryRecipes
// exactly, case included.
bool CraftingList::Lists(bool workbench, const std::string& itemName)
{
    return workbench || std::find(ItemNames::InventoryRecipes.begin(), ItemNames::InventoryRecipes.end(), itemName) !=
                            ItemNames::InventoryRecipes.end();
}

void CraftingList::Start()
{
    Generate();
    if (CraftingMenu* menu = m_CraftingMenu.Get())
    {
        m_CategoryChanged =
            menu->SelectedCategory.AddChangeListener([this](CraftingCategory* c) { OnCategorySelected(c); });
        // A selection made before the listener was added is applied here by hand; while nothing is
        // selected, null shows every group.
        OnCategorySelected(menu->SelectedCategory.Get());
    }
}

void CraftingList::OnDestroy()
{
    if (CraftingMenu* menu = m_CraftingMenu.Get())
        menu->SelectedCategory.RemoveChangeListener(m_CategoryChanged);
}

// Once a whole pass has succeeded, m_Generated makes later calls return true without adding a
// second set of slots.
bool CraftingList::Generate()
{
    if (m_Generated)
        return true;
    const ItemDatabase* database = nullptr;
    if (GameController* game = GameController::Instance())
        database = game->GetItemDatabase();
    // The inventory controller's database is the fallback when there is no game controller or it
    // has none.
    if (!database)
        if (InventoryController* inventory = InventoryController::Instance())
            database = inventory->Database();
    if (!database)
    {
        engine::Log::Error(GetGameObject().Path() + ": the recipe list has no item database");
        return false;
    }
    engine::Transform* parent = m_ListTransform ? &m_ListTransform->GetTransform() : &GetTransform();
    for (const ItemCategory& category : database->Categories())
    {
        ObjectHolder holder;
        holder.m_Name = category.m_Name;
        for (const ItemData& item : category.m_Items)
        {
            if (!item.m_IsCraftable || !Lists(isWorkbench, item.m_Name))
                continue;
            engine::GameObject* copy = engine::ContentLoader::Instantiate(GetScene(), m_RecipeTemplate, parent);
            RecipeSlot* slot = copy ? copy->GetComponent<RecipeSlot>() : nullptr;
            if (!slot)
            {
                engine::Log::Error(GetGameObject().Path() + ": the recipe template '" + m_RecipeTemplate +
                                   "' makes no recipe slot");
                // A copy without a RecipeSlot is destroyed, so no blank entry stays under the
                // list's parent.
                if (copy)
                    copy->GetScene().GetEngine().Destroy(copy);
                return false;
            }
            copy->SetName("Recipe Slot (" + item.m_Name + ")");
            slot->ShowRecipeForItem(item);
            holder.m_Objects.emplace_back(copy);
        }
        // Pushed even when no item passed the filter, so a full pass leaves one group per database
        // category, in database order.
        m_RecipesByCategory.push_back(std::move(holder));
    }
    m_Generated = true;
    RecipesGenerated.Send();
    ResetScroll();
    return true;
}

void CraftingList::ResetScroll()
{
    if (engine::RectTransform* list = m_ListTransform.Get())
        list->SetAnchoredPosition({list->m_AnchoredPosition.x, 0.f});
}

// A null category shows every group. Otherwise a group is active only if the category has its
// name: with groups A and B and a button naming only B, A's slots are deactivated and B's
// activated.
void CraftingList::OnCategorySelected(const CraftingCategory* category)
{
    ResetScroll();
    for (const ObjectHolder& holder : m_RecipesByCategory)
        holder.ActivateObjects(!category || category->HasCategory(holder.m_Name));
}

std::vector<RecipeSlot*> CraftingList::Slots() const
{
    std::vector<RecipeSlot*> slots;
    for (const ObjectHolder& holder : m_RecipesByCategory)
        for (const auto& object : holder.m_Objects)
            if (engine::GameObject* go = object.Get())
                if (RecipeSlot* slot = go->GetComponent<RecipeSlot>())
                    slots.push_back(slot);
    return slots;
}

// Returns the first match in list order. Slots hidden by the category filter are found too, since
// it only deactivates them.
RecipeSlot* CraftingList::FindSlot(const std::string& itemName) const
{
    for (RecipeSlot* slot : Slots())
        if (slot->Result && slot->Result->m_Name == itemName)
            return slot;
    return nullptr;
}

} // namespace vh
