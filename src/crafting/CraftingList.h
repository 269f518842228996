#pragma once

#include "core/ListenerHandle.h"
#include "core/Message.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace vh::engine
{
class GameObject;
class RectTransform;
} // namespace vh::engine

namespace vh
{

class CraftingCategory;
class CraftingMenu;
class ItemDatabase;
class RecipeSlot;

// The recipe list, made from the item database when it starts: at a workbench every craftable item, in the
// player's own inventory screen only the eight recipes of ItemNames::InventoryRecipes. The category bar
// decides which categories are shown.
class CraftingList : public engine::Component
{
public:
    // One database category and the slots made for it.
    struct ObjectHolder
    {
        std::string m_Name;
        std::vector<engine::Ref<engine::GameObject>> m_Objects;
        void ActivateObjects(bool active) const;
    };

    Message<> RecipesGenerated;
    engine::Ref<CraftingMenu> m_CraftingMenu;
    engine::Ref<engine::RectTransform> m_ListTransform;
    // The template (content/templates/<name>.json) of one recipe slot: an object with a RecipeSlot whose name
    // text and icon lie inside it.
    std::string m_RecipeTemplate = "RecipeSlot";
    bool isWorkbench = false;
    std::vector<ObjectHolder> m_RecipesByCategory;

    CraftingList() = default;
    CraftingList(const CraftingList&) = delete;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnDestroy() override;

    // Makes the slots (what Start does); false without a database or a template (logged).
    bool Generate();
    bool Generated() const { return m_Generated; }
    // Every slot made, in list order.
    std::vector<RecipeSlot*> Slots() const;
    // The slot of that item name, or null.
    RecipeSlot* FindSlot(const std::string& itemName) const;
    // Shows only the categories the button names.
    void OnCategorySelected(const CraftingCategory* category);

    static bool Lists(bool workbench, const std::string& itemName);

private:
    void ResetScroll();

    bool m_Generated = false;
    ListenerHandle m_CategoryChanged;
};

} // namespace vh
