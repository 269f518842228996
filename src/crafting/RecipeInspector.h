#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace vh::engine
{
class GameObject;
class Image;
class Text;
} // namespace vh::engine

namespace vh
{

class CraftingList;
class ItemContainer;
class RecipeSlot;
class RequiredItemRow;
struct ItemData;

// The panel of the selected recipe: what it needs against what the inventory holds, the amount wanted
// (1 … m_MaxCraftAmount) and the craft button, which hands the job to the inventory controller's CraftItem.
class RecipeInspector : public engine::Component
{
public:
    static constexpr const char* NoListError = "Please assign the Crafting List in the inspector!";

    // The item inspector, hidden while a recipe is inspected; may be unset.
    engine::Ref<engine::GameObject> Inspector;
    engine::Ref<RecipeSlot> InspectedSlot;
    engine::Ref<ItemContainer> m_Inventory;
    engine::Ref<CraftingList> m_CraftingList;
    engine::Ref<engine::GameObject> m_Window;
    int m_MaxCraftAmount = 9;
    engine::Ref<engine::Text> m_ItemName;
    engine::Ref<engine::Text> m_Description;
    engine::Ref<engine::Text> m_TotalTime;
    engine::Ref<engine::Text> m_DesiredAmount;
    engine::Ref<engine::Image> m_Icon;
    std::vector<engine::Ref<RequiredItemRow>> m_RequiredItemsTable;
    const ItemData* m_InspectedItem = nullptr;
    int m_CurrentDesiredAmount = 1;

    RecipeInspector() = default;
    RecipeInspector(const RecipeInspector&) = delete;

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void OnDestroy() override;

    // Inspects the slot's recipe, as a release over the selected slot does.
    void Inspect(RecipeSlot& slot);
    bool Try_StartCrafting();
    void TryIncreaseAmount();
    void TryDecreaseAmount();
    void DeSelectCraft();
    void StartCraftingOperation() { Try_StartCrafting(); }
    void Refresh();

    // Why the last Try_StartCrafting refused ("" after a craft).
    const std::string& LastRefusal() const { return m_LastRefusal; }

private:
    void OnRecipesGenerated();
    void OnSlotPointerUp(RecipeSlot& slot);
    void CloseUnlessRecipeSelected();
    engine::Routine C_CheckNextSelection();

    std::vector<std::pair<engine::Ref<RecipeSlot>, ListenerHandle>> m_SlotPointerUps;
    engine::Ref<RecipeSlot> m_DeselectSlot;
    ListenerHandle m_Deselected;
    ListenerHandle m_Generated;
    std::string m_LastRefusal;
};

} // namespace vh
