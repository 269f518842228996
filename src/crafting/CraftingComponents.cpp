/*
 * Fills two engine registries with string names: one maps a name to a component type, the other
 * maps a component name and an operation name to a member function. The component names used for
 * operations repeat those given to the types above them, so both places must change together.
 */
#include "crafting/CraftingComponents.h"

#include "crafting/Anvil.h"
#include "crafting/AnvilGUI.h"
#include "crafting/CraftingCategory.h"
#include "crafting/CraftingList.h"
#include "crafting/CraftingMenu.h"
#include "crafting/CraftingQueue.h"
#include "crafting/FlamesIcon.h"
#include "crafting/QueueElement.h"
#include "crafting/RecipeInspector.h"
#include "crafting/RecipeSlot.h"
#include "crafting/RequiredItemRow.h"
#include "crafting/SelectionKeeper.h"
#include "crafting/SmeltingStation.h"
#include "crafting/SmeltingStationGUI.h"
#include "crafting/Workbench.h"
#include "crafting/WorkbenchGUI.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/OperationRegistry.h"

namespace vh
{

void RegisterCraftingComponents()
{
    // The string is separate from the class name, so renaming a class does not change the name it
    // is registered under.
    engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
    r.Register<CraftingQueue>("CraftingQueue");
    r.Register<QueueElement>("QueueElement");
    r.Register<CraftingList>("CraftingList");
    r.Register<CraftingMenu>("CraftingMenu");
    r.Register<CraftingCategory>("CraftingCategory");
    r.Register<RecipeSlot>("RecipeSlot");
    r.Register<RecipeInspector>("RecipeInspector");
    r.Register<RequiredItemRow>("RequiredItemRow");
    r.Register<SelectionKeeper>("SelectionKeeper");
    r.Register<SmeltingStation>("SmeltingStation");
    r.Register<SmeltingStationGUI>("SmeltingStationGUI");
    r.Register<FlamesIcon>("FlamesIcon");
    r.Register<Anvil>("Anvil");
    r.Register<AnvilGUI>("AnvilGUI");
    r.Register<Workbench>("Workbench");
    r.Register<WorkbenchGUI>("WorkbenchGUI");

    // The compiler checks the member pointers but not the strings: a renamed method breaks the
    // build, while a misspelt operation name still compiles.
    engine::OperationRegistry& o = engine::OperationRegistry::Instance();
    o.Add<CraftingQueue>("CraftingQueue", "CancelCrafts", &CraftingQueue::CancelCrafts);
    // The operation name need not be the method's name: here "Try_StartCrafting" leads to
    // StartCraftingOperation, and further down "Buy" leads to BuyOperation.
    o.Add<RecipeInspector>("RecipeInspector", "Try_StartCrafting", &RecipeInspector::StartCraftingOperation);
    o.Add<RecipeInspector>("RecipeInspector", "TryIncreaseAmount", &RecipeInspector::TryIncreaseAmount);
    o.Add<RecipeInspector>("RecipeInspector", "TryDecreaseAmount", &RecipeInspector::TryDecreaseAmount);
    o.Add<RecipeInspector>("RecipeInspector", "DeSelectCraft", &RecipeInspector::DeSelectCraft);
    o.Add<RecipeSlot>("RecipeSlot", "EsyaAl", &RecipeSlot::EsyaAl);
    o.Add<RecipeSlot>("RecipeSlot", "Cancel", &RecipeSlot::Cancel);
    o.Add<RecipeSlot>("RecipeSlot", "Buy", &RecipeSlot::BuyOperation);
    o.Add<QueueElement>("QueueElement", "CancelCrafting", &QueueElement::CancelCrafting);
    o.Add<SmeltingStationGUI>("SmeltingStationGUI", "ButtonTurnOn", &SmeltingStationGUI::ButtonTurnOn);
    o.Add<AnvilGUI>("AnvilGUI", "On_ButtonClicked", &AnvilGUI::On_ButtonClicked);
    o.Add<WorkbenchGUI>("WorkbenchGUI", "On_ButtonClicked", &WorkbenchGUI::On_ButtonClicked);
    // What using them does, for content that opens them without the interaction ray.
    o.Add<SmeltingStation>("SmeltingStation", "Open", &SmeltingStation::OpenOperation);
    // OpenOperation is a void wrapper that drops the result of Anvil::Open, so a refusal to open
    // is not reported to whoever invokes the operation.
    o.Add<Anvil>("Anvil", "Open", &Anvil::OpenOperation);
    o.Add<Workbench>("Workbench", "Open", &Workbench::OpenOperation);
}

} // namespace vh
