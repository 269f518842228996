/*
 * Adds console commands for recipes, smelting stations, the anvil, coins and the market, and for
 * setting item properties. RegisterCraftingCommands installs them in groups. Each handler is a
 * lambda without captures: it looks up its objects in the active scene when it is called, so
 * nothing is cached between calls, and it returns Ok or an error with a readable reason. Station
 * and anvil commands take a target object, recipe commands work on the panel that is open now, and
 * the market commands search below the object named "Market".
 */
#include "crafting/CraftingConsoleCommands.h"

#include "console/Console.h"
#include "console/ConsoleCall.h"
#include "console/ConsoleFormat.h"
#include "console/ConsoleTarget.h"
#include "crafting/Anvil.h"
#include "crafting/AnvilGUI.h"
#include "crafting/CraftingList.h"
#include "crafting/CraftingQueue.h"
#include "crafting/QueueElement.h"
#include "crafting/RecipeInspector.h"
#include "crafting/RecipeSlot.h"
#include "crafting/SmeltingStation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/inventory/InventoryController.h"
#include "items/ui/GUIController.h"
#include "items/ui/ItemContainer.h"
#include "ui/menus/ExtraMenu.h"

#include <cmath>
#include <limits>

namespace vh
{

namespace
{
using engine::GameObject;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The item of one slot: its name in quotes and count, then the time and wear values it carries.
std::string ItemText(const SavableItem* item)
{
    if (!item)
        return "empty";
    std::string line = Quoted(item->Name()) + " " + std::to_string(item->CurrentInStack());
    // Properties the item lacks are left out, and the order is fixed. An item named Bow with a
    // stack of 1 and an Int property Ammo at 12 gives "Bow" 1 ammo 12.
    for (const char* property : {"Fuel Time", "Burn Time", "Durability", "Ammo"})
        if (const ItemProperty::Value* v = item->GetPropertyValue(property))
        {
            std::string lower = property;
            // The cast to unsigned char is needed because std::tolower is undefined for negative
            // char values.
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            line += " " + lower + " " +
                    (v->m_Type == ItemProperty::Type::Int ? std::to_string(v->m_Int.Current())
                                                          : ConsoleFormat::Number(v->m_Float.Current()));
        }
    return line;
}

std::string HolderText(const std::shared_ptr<ItemHolder>& holder)
{
    // A missing holder and an empty slot both read "empty". The raw pointer is used within this
    // one expression, so even a temporary shared_ptr would still hold the item while its text is
    // built.
    return ItemText(holder ? holder->CurrentItem().get() : nullptr);
}

// Turns the result of the target search into a pointer and a message. Callers may rely on this:
// when null is returned, error has been set from the search result; otherwise error is left
// untouched.
GameObject* ReadTarget(ConsoleCall& call, std::size_t index, std::string& error)
{
    GameObject* found = nullptr;
    if (const ConsoleResult result = ConsoleTarget::Find(call, index, found); !found)
        error = result.Message();
    return found;
}

// Fails in two ways, each with its own message: the target was not found, or it was found but
// lacks the component. The text in what needs its article, as it completes a sentence such as
// "'path' is not an anvil".
template <class T>
T* ReadTargetComponent(ConsoleCall& call, std::size_t index, const char* what, std::string& error)
{
    GameObject* go = ReadTarget(call, index, error);
    if (!go)
        return nullptr;
    T* component = go->GetComponent<T>();
    if (!component)
        error = "'" + go->Path() + "' is not " + what;
    return component;
}

// The crafting panel the player sees now: the workbench's or the inventory screen's.
RecipeInspector* OpenInspector(engine::Engine& engine)
{
    InventoryController* inventory = engine.ActiveScene().Singleton<InventoryController>();
    // Checked before the search, so that with the inventory closed no inspector counts as open,
    // whatever its own active state.
    if (!inventory || inventory->IsClosed())
        return nullptr;
    // The first active inspector with a crafting list wins. The commands "print recipes" and
    // "craft" use m_CraftingList without a check of their own, so this test must stay.
    for (RecipeInspector* inspector : engine.ActiveScene().FindObjectsOfType<RecipeInspector>())
        if (inspector->IsActiveAndEnabled() && inspector->m_CraftingList)
            return inspector;
    return nullptr;
}

CraftingQueue* QueueBeside(const RecipeInspector& inspector)
{
    // The queue is expected on the same object as the inspector. Callers must handle null, which
    // means that this panel has no queue.
    return inspector.GetGameObject().GetComponent<CraftingQueue>();
}

ItemContainer* Inventory(engine::Engine& engine)
{
    GUIController* gui = engine.ActiveScene().Singleton<GUIController>();
    return gui ? gui->GetContainer("Inventory") : nullptr;
}

// Moves up to `count` of `name` from the inventory into `holder`, as dragging would (one stack of it at
// most).
int MoveFromInventory(engine::Engine& engine, const std::string& name, int count, ItemHolder& holder)
{
    InventoryController* inventory = engine.ActiveScene().Singleton<InventoryController>();
    if (!inventory || !inventory->Database())
        return 0;
    const ItemData* data = inventory->Database()->FindItemByName(name);
    if (!data)
        return 0;
    // Never asks for more than the inventory holds. With count 10 and 6 held, 6 are offered; if
    // the holder accepts 4, then added is 4 and 4 are removed below.
    const int available = std::min(count, inventory->GetItemCount(name));
    int added = 0;
    // The first stack of that name lends its values (wear, fuel time) to the moved items.
    const SavableItem* source = nullptr;
    for (const auto& h : inventory->InventoryHolders())
        if (h->HasItem() && h->CurrentItem()->Name() == name)
        {
            source = h->CurrentItem().get();
            break;
        }
    // The values are cloned before anything is removed, because RemoveItems may use up the very
    // stack they come from.
    const std::vector<ItemProperty::Value> values =
        source ? ItemProperty::CloneAll(source->CurrentPropertyValues()) : std::vector<ItemProperty::Value>{};
    // Null instead of an empty list tells TryAddItem that there are no values to hand over. The
    // holder decides how many items fit and reports that in added.
    holder.TryAddItem(*data, available, added, source ? &values : nullptr);
    // Removal follows the add and uses the accepted count, so items the holder refused stay in the
    // inventory.
    if (added > 0)
        inventory->RemoveItems(name, added);
    return added;
}

// Prints one labelled value per line. Output slots are numbered from 0, and an empty slot is still
// listed, so the line number matches the index in LootSlots.
void PrintStation(ConsoleCall& call, const SmeltingStation& s)
{
    call.Print(std::string("kind ") + s.KindName());
    call.Print("turnedOn " + ConsoleFormat::Bool(s.turnedOn));
    call.Print("IsBurning " + ConsoleFormat::Bool(s.IsBurning.Get()));
    call.Print("Progress " + ConsoleFormat::Number(s.Progress.Get()));
    call.Print("cooking " + (s.IsCooking() ? Quoted(s.ItemResult()) : std::string("nothing")));
    call.Print("fuel " + HolderText(s.FuelSlot));
    call.Print("input " + HolderText(s.InputSlot));
    for (std::size_t i = 0; i < s.LootSlots.size(); ++i)
        call.Print("output " + std::to_string(i) + " " + HolderText(s.LootSlots[i]));
}

RecipeSlot* FindOffer(engine::Scene& scene, const std::string& written)
{
    // The buy command depends on this finding the page while it is hidden: that is how it can
    // answer that the market is closed instead of that there is no such offer.
    GameObject* market = scene.Find("Market", true);
    if (!market)
        return nullptr;
    std::vector<RecipeSlot*> offers;
    // Slots that are not for buying are dropped before numbering, so offer numbers count
    // purchasable slots only.
    for (RecipeSlot* slot : market->GetComponentsInChildren<RecipeSlot>(true))
        if (slot->Buybool)
            offers.push_back(slot);
    int number = 0;
    // Text that parses as an integer is taken as a position counted from 1 and is not tried as a
    // name. With 5 offers, "2" gives offers[1], while "0" and "6" give null.
    if (ConsoleFormat::ParseInt(written, number))
        return number >= 1 && number <= static_cast<int>(offers.size()) ? offers[number - 1] : nullptr;
    for (RecipeSlot* offer : offers)
        if (offer->EsyaName == written)
            return offer;
    return nullptr;
}

void RegisterRecipeCommands(Console& console)
{
    console.Register("print recipes", "print recipes", [](ConsoleCall& call) {
        RecipeInspector* inspector = OpenInspector(call.GetEngine());
        if (!inspector)
            return ConsoleResult::Error("no crafting panel is open (open the inventory or use a workbench)");
        for (RecipeSlot* slot : inspector->m_CraftingList->Slots())
        {
            if (!slot->Result)
                continue;
            std::string line =
                Quoted(slot->Result->m_Name) + " " + std::to_string(slot->Result->m_Recipe.m_Duration) + "s needs";
            // Starts as a space and becomes a comma after the first ingredient, so two of them
            // read "needs 2 Wood, 3 Stone" with no comma at either end.
            const char* separator = " ";
            for (const RequiredItem& r : slot->Result->m_Recipe.m_RequiredItems)
            {
                line += separator + std::to_string(r.m_Amount) + " " + r.m_Name;
                separator = ", ";
            }
            // Recipes hidden by the category bar are still listed, as the craft command searches
            // the crafting list and not just what is visible; the suffix tells the two apart.
            if (!slot->GetGameObject().ActiveInHierarchy())
                line += " (other category)";
            call.Print(line);
        }
        return ConsoleResult::Ok();
    });
    console.Register("print recipe", "print recipe", [](ConsoleCall& call) {
        RecipeInspector* inspector = OpenInspector(call.GetEngine());
        if (!inspector)
            return ConsoleResult::Error("no crafting panel is open (open the inventory or use a workbench)");
        // Both are needed to count as inspected; past this point the item pointer is dereferenced.
        if (!inspector->m_InspectedItem || !inspector->InspectedSlot)
            return ConsoleResult::Error("no recipe is inspected");
        const ItemData& item = *inspector->m_InspectedItem;
        ItemContainer* inventory = inspector->m_Inventory.Get();
        call.Print("recipe " + Quoted(item.m_Name));
        call.Print("amount " + std::to_string(inspector->m_CurrentDesiredAmount));
        call.Print("time " + std::to_string(item.m_Recipe.m_Duration * inspector->m_CurrentDesiredAmount) + "s");
        for (const RequiredItem& r : item.m_Recipe.m_RequiredItems)
        {
            // The recipe gives amounts for one item. With 2 Wood per item and a desired amount of
            // 3 the total is 6, and an inventory holding 4 is marked missing. The time above is
            // multiplied the same way: 5 s becomes 15 s.
            const int total = r.m_Amount * inspector->m_CurrentDesiredAmount;
            const int has = inventory ? inventory->GetItemCount(r.m_Name) : 0;
            call.Print("needs " + Quoted(r.m_Name) + " " + std::to_string(r.m_Amount) + " total " +
                       std::to_string(total) + " has " + std::to_string(has) + (has < total ? " missing" : ""));
        }
        return ConsoleResult::Ok();
    });
    console.Register("print queue", "print queue", [](ConsoleCall& call) {
        RecipeInspector* inspector = OpenInspector(call.GetEngine());
        CraftingQueue* queue = inspector ? QueueBeside(*inspector) : nullptr;
        if (!queue)
            return ConsoleResult::Error("no crafting panel is open (open the inventory or use a workbench)");
        call.Print("rows " + std::to_string(queue->RowCount()) + " of " + std::to_string(queue->m_MaxElements));
        // Rows are searched below the configured parent, or below the queue's own object when none
        // is set. Rows without a result carry no job and are skipped.
        GameObject* parent = queue->m_QueueParent ? queue->m_QueueParent.Get() : &queue->GetGameObject();
        for (QueueElement* row : parent->GetComponentsInChildren<QueueElement>(true))
            if (row->m_Result)
                call.Print(Quoted(row->m_Result->m_Name) + " x" + std::to_string(row->m_CraftData.Amount) +
                           (row->Finished() ? " done" : " waiting"));
        return ConsoleResult::Ok();
    });
    console.Register("craft", "craft ITEM [AMOUNT]", [](ConsoleCall& call) {
        int amount = 1;
        // Argument indexes start after the command's name: ITEM is 0 and AMOUNT is 1. Without
        // AMOUNT the preset 1 stays; a malformed number is reported before any panel is looked
        // for.
        if (call.Has(1) && !call.Read(1, amount))
            return call.ArgumentError();
        RecipeInspector* inspector = OpenInspector(call.GetEngine());
        if (!inspector)
            return ConsoleResult::Error("no crafting panel is open (open the inventory or use a workbench)");
        // Checked up front, because the buttons pressed below return nothing that is looked at
        // here: a too large amount would otherwise go unreported.
        if (amount < 1 || amount > inspector->m_MaxCraftAmount)
            return call.BadArgument(1, "must be 1 to " + std::to_string(inspector->m_MaxCraftAmount));
        RecipeSlot* slot = inspector->m_CraftingList->FindSlot(call.Arg(0));
        if (!slot)
            return ConsoleResult::Error("the open crafting panel has no recipe for '" + call.Arg(0) + "'");
        // As a player's tap: the recipe is selected, then inspected, then the amount is set with the
        // buttons.
        if (engine::EventSystem* events = engine::EventSystem::Current())
            events->SetSelectedGameObject(&slot->GetGameObject());
        inspector->Inspect(*slot);
        // Counts on Inspect leaving the desired amount at 1, so the loop starts at 1: an amount of
        // 3 takes two presses.
        for (int i = 1; i < amount; ++i)
            inspector->TryIncreaseAmount();
        if (!inspector->Try_StartCrafting())
        {
            // A refusal can come from the inspector or from its queue. The queue's reason replaces
            // the inspector's when it has one.
            std::string why = inspector->LastRefusal();
            if (CraftingQueue* queue = QueueBeside(*inspector); queue && !queue->LastRefusal().empty())
                why = queue->LastRefusal();
            return ConsoleResult::Error("not crafted: " + why);
        }
        call.Print("crafted " + std::to_string(amount) + " " + call.Arg(0));
        return ConsoleResult::Ok();
    });
}

void RegisterStationCommands(Console& console)
{
    console.Register("print station", "print station TARGET", [](ConsoleCall& call) {
        std::string error;
        SmeltingStation* station = ReadTargetComponent<SmeltingStation>(call, 0, "a furnace or campfire", error);
        if (!station)
            return ConsoleResult::Error(error);
        PrintStation(call, *station);
        return ConsoleResult::Ok();
    });
    console.Register("station light", "station light TARGET", [](ConsoleCall& call) {
        std::string error;
        SmeltingStation* station = ReadTargetComponent<SmeltingStation>(call, 0, "a furnace or campfire", error);
        if (!station)
            return ConsoleResult::Error(error);
        // Refused before the switch is touched, so an empty fuel slot leaves turnedOn as it was.
        if (!station->FuelSlot || !station->FuelSlot->HasItem())
            return ConsoleResult::Error("the fuel slot is empty");
        // What the panel's light button does.
        station->turnedOn = !station->turnedOn;
        station->TurnOnOff();
        call.Print("turnedOn " + ConsoleFormat::Bool(station->turnedOn) + " IsBurning " +
                   ConsoleFormat::Bool(station->IsBurning.Get()));
        return ConsoleResult::Ok();
    });
    console.Register("station put", "station put fuel|input ITEM COUNT TARGET", [](ConsoleCall& call) {
        std::size_t which = 0;
        int count = 0;
        // ReadChoice stores the position in the list, so which is 0 for fuel and 1 for input. ITEM
        // is argument 1 and is read as plain text further down.
        if (!call.ReadChoice(0, {"fuel", "input"}, which) || !call.Read(2, count))
            return call.ArgumentError();
        if (count < 1)
            return call.BadArgument(2, "must be at least 1");
        std::string error;
        SmeltingStation* station = ReadTargetComponent<SmeltingStation>(call, 3, "a furnace or campfire", error);
        if (!station)
            return ConsoleResult::Error(error);
        ItemHolder& holder = which == 0 ? *station->FuelSlot : *station->InputSlot;
        // Moving fewer than asked counts as success, and the printed number shows how many went.
        // Zero is the one error, whether the item is unknown, not held or not accepted by the
        // slot.
        const int moved = MoveFromInventory(call.GetEngine(), call.Arg(1), count, holder);
        if (moved == 0)
            return ConsoleResult::Error("no '" + call.Arg(1) + "' could be moved from the inventory into that slot");
        call.Print("moved " + std::to_string(moved) + " " + call.Arg(1));
        return ConsoleResult::Ok();
    });
}

void RegisterAnvilCommands(Console& console)
{
    console.Register("print anvil", "print anvil TARGET", [](ConsoleCall& call) {
        std::string error;
        Anvil* anvil = ReadTargetComponent<Anvil>(call, 0, "an anvil", error);
        if (!anvil)
            return ConsoleResult::Error(error);
        call.Print("input " + HolderText(anvil->InputHolder));
        call.Print("result " + HolderText(anvil->ResultHolder));
        call.Print("ready " + ConsoleFormat::Bool(anvil->InputItemReadyForRepair.Get()));
        call.Print("repairing " + ConsoleFormat::Bool(anvil->Repairing.Active()));
        call.Print("progress " + ConsoleFormat::Number(anvil->RepairProgress.Get()));
        for (const Anvil::RequiredItem& entry : anvil->RequiredItems)
            call.Print("needs " + Quoted(entry.Name) + " " + std::to_string(entry.Needs) + " has " +
                       std::to_string(entry.Has));
        // An empty reason means a repair would start now, so no line is printed. While a repair
        // runs the reason says so, which makes this line appear next to "repairing".
        const std::string why = anvil->WhyNotRepairing();
        if (!why.empty())
            call.Print("not repairing: " + why);
        // The panel's text for this anvil, as it would show it.
        for (AnvilGUI* gui : call.GetEngine().ActiveScene().FindObjectsOfType<AnvilGUI>(true))
        {
            // One panel is enough: RequiredItemsText works from the anvil passed in, not from the
            // one the panel is following, so the anvil need not be open.
            call.Print("text " + gui->RequiredItemsText(anvil));
            break;
        }
        return ConsoleResult::Ok();
    });
    console.Register("anvil put", "anvil put ITEM TARGET", [](ConsoleCall& call) {
        std::string error;
        Anvil* anvil = ReadTargetComponent<Anvil>(call, 1, "an anvil", error);
        if (!anvil)
            return ConsoleResult::Error(error);
        // Tested first so that an occupied slot gets its own message and the error below can speak
        // of the inventory alone.
        if (anvil->InputHolder->HasItem())
            return ConsoleResult::Error("the anvil's input slot holds '" + anvil->InputHolder->CurrentItem()->Name() +
                                        "'");
        // One item moves together with the property values of the first stack of that name, so a
        // worn tool arrives worn and can be ready for repair.
        if (MoveFromInventory(call.GetEngine(), call.Arg(0), 1, *anvil->InputHolder) == 0)
            return ConsoleResult::Error("there is no '" + call.Arg(0) + "' in the inventory");
        return ConsoleResult::Ok();
    });
    console.Register("anvil repair", "anvil repair TARGET", [](ConsoleCall& call) {
        std::string error;
        Anvil* anvil = ReadTargetComponent<Anvil>(call, 0, "an anvil", error);
        if (!anvil)
            return ConsoleResult::Error(error);
        // Must be read before TryStart: after a successful start it would report that a repair is
        // already running. If it is empty and the start still fails, the plain word "refused" is
        // used.
        const std::string why = anvil->WhyNotRepairing();
        if (!anvil->Repairing.TryStart())
            return ConsoleResult::Error("not repairing: " + (why.empty() ? std::string("refused") : why));
        // The divisor 10 follows from Anvil::UPDATE_INTERVAL of 0.1 s and must change with it; 45
        // steps are printed as 4.5 s.
        call.Print("repairing for " + ConsoleFormat::Number(anvil->RequiredSteps() / 10.0, 1) + " s");
        return ConsoleResult::Ok();
    });
    console.Register("anvil take", "anvil take TARGET", [](ConsoleCall& call) {
        std::string error;
        Anvil* anvil = ReadTargetComponent<Anvil>(call, 0, "an anvil", error);
        if (!anvil)
            return ConsoleResult::Error(error);
        ItemContainer* inventory = Inventory(call.GetEngine());
        const std::shared_ptr<SavableItem> item = anvil->ResultHolder->CurrentItem();
        if (!item)
            return ConsoleResult::Error("the anvil's result slot is empty");
        int added = 0;
        if (!inventory || !inventory->TryAddItem(item, added) || added < item->CurrentInStack())
            return ConsoleResult::Error("there is no room in the inventory");
        // Emptying the result slot is also what lets the next repair start, since the anvil
        // refuses while something lies there.
        anvil->ResultHolder->SetItem(nullptr);
        return ConsoleResult::Ok();
    });
}

void RegisterCoinCommands(Console& console)
{
    console.Register("coins add", "coins add N", [](ConsoleCall& call) {
        int amount = 0;
        if (!call.Read(0, amount))
            return call.ArgumentError();
        ExtraMenu* menu = ExtraMenu::Find(call.GetEngine().ActiveScene());
        if (!menu)
            return ConsoleResult::Error("the scene has no in-game menu holding the coins");
        menu->ChangeCoins(amount);
        // The total is read back from the menu after the change, not computed here, so it shows
        // what the menu holds.
        call.Print("coins " + std::to_string(menu->MenuCoins));
        return ConsoleResult::Ok();
    });
    console.Register("print coins", "print coins", [](ConsoleCall& call) {
        ExtraMenu* menu = ExtraMenu::Find(call.GetEngine().ActiveScene());
        if (!menu)
            return ConsoleResult::Error("the scene has no in-game menu holding the coins");
        call.Print("coins " + std::to_string(menu->MenuCoins));
        return ConsoleResult::Ok();
    });
    console.Register("market", "market", [](ConsoleCall& call) {
        GameObject* market = call.GetEngine().ActiveScene().Find("Market", true);
        if (!market)
            return ConsoleResult::Error("the scene has no market page");
        // The command is a toggle, and open is the state wanted, not the present one. With a menu
        // that has its Market set, the menu's own methods do the switch; otherwise the page object
        // is activated or deactivated directly.
        const bool open = !market->ActiveInHierarchy();
        // As the HUD's market button and the market's close button do, where the menu is.
        ExtraMenu* menu = ExtraMenu::Find(call.GetEngine().ActiveScene());
        if (menu && menu->Market)
            open ? menu->MarketMenu() : menu->MarketKapat();
        else
            market->SetActive(open);
        call.Print(open ? "market open" : "market closed");
        return ConsoleResult::Ok();
    });
    console.Register("buy", "buy OFFER", [](ConsoleCall& call) {
        RecipeSlot* offer = FindOffer(call.GetEngine().ActiveScene(), call.Arg(0));
        if (!offer)
            return ConsoleResult::Error("the market has no offer '" + call.Arg(0) + "'");
        // An offer is found even while its page is hidden, so visibility is tested separately,
        // before any tap is sent.
        if (!offer->GetGameObject().ActiveInHierarchy())
            return ConsoleResult::Error("the market is closed (open it with market)");
        ExtraMenu* menu = ExtraMenu::Find(call.GetEngine().ActiveScene());
        engine::PointerEventData tap;
        // Affordability can be judged here only where a menu holds the coins. Without one the
        // command goes on, and Buy decides.
        if (menu && menu->MenuCoins < offer->EsyaCoins)
        {
            // As a player's tap on an offer they cannot afford: the shop's coins page opens.
            offer->OnPointerUp(tap);
            return ConsoleResult::Error("not bought: not enough coins: costs " + std::to_string(offer->EsyaCoins) +
                                        ", has " + std::to_string(menu->MenuCoins));
        }
        // Buying takes two steps, as in the panel: the tap comes first, then Buy completes the
        // purchase. The offer's text is printed in between, to show what was asked.
        offer->OnPointerUp(tap);
        if (engine::Text* text = offer->EsyaText.Get())
            call.Print("asked: " + text->GetText());
        // Read before Buy, so that it describes the state Buy is about to judge and not the one it
        // leaves behind.
        const std::string why = offer->WhyNotBuying();
        if (!offer->Buy())
            return ConsoleResult::Error("not bought: " + why);
        call.Print("bought " + std::to_string(offer->EsyaAmount) + " " + offer->EsyaName + " for " +
                   std::to_string(offer->EsyaCoins) + " coins");
        return ConsoleResult::Ok();
    });
}

void RegisterSetPropCommand(Console& console)
{
    console.Register("setprop", "setprop CONTAINER INDEX PROPERTY VALUE", [](ConsoleCall& call) {
        int index = 0;
        float value = 0.f;
        // The two numbers are read first, so a malformed one is reported before the container is
        // looked up. Arguments 0 and 2 are names and are used as text.
        if (!call.Read(1, index) || !call.Read(3, value))
            return call.ArgumentError();
        GUIController* gui = call.GetEngine().ActiveScene().Singleton<GUIController>();
        ItemContainer* container = gui ? gui->GetContainer(call.Arg(0)) : nullptr;
        if (!container)
            return ConsoleResult::Error("no collection named '" + call.Arg(0) + "'");
        const auto& holders = container->ItemHolders();
        // INDEX counts from 0. The size is cast to int for the comparison, so a negative index is
        // caught here before the conversion to std::size_t would turn it into a huge number.
        if (index < 0 || index >= static_cast<int>(holders.size()))
            return call.BadArgument(1, "is not a slot of '" + call.Arg(0) + "'");
        const std::shared_ptr<SavableItem> item = holders[static_cast<std::size_t>(index)]->CurrentItem();
        if (!item)
            return ConsoleResult::Error("slot " + std::to_string(index) + " of '" + call.Arg(0) + "' is empty");
        ItemProperty::Value* property = item->GetPropertyValue(call.Arg(2));
        if (!property)
            return ConsoleResult::Error("'" + item->Name() + "' has no property '" + call.Arg(2) + "'");
        // The default is passed through unchanged and only the current value is replaced. Setting
        // Durability to 40 on an item with a default of 100 thus gives one that counts as worn.
        // For an Int property the value is rounded, halves away from zero: 2.5 becomes 3.
        if (property->m_Type == ItemProperty::Type::Int)
            property->SetValue(ItemProperty::Type::Int,
                               ItemProperty::Int(static_cast<int>(std::lround(value)), property->m_Int.Default()));
        else if (property->m_Type == ItemProperty::Type::Float)
            property->SetValue(ItemProperty::Type::Float, ItemProperty::Float(value, property->m_Float.Default()));
        else
            return ConsoleResult::Error("'" + call.Arg(2) + "' is not a number property");
        // Printed from the item after the change, so the line shows the stored value, in the same
        // form as the other slot listings.
        call.Print(std::to_string(index) + " " + ItemText(item.get()));
        return ConsoleResult::Ok();
    });
}
} // namespace

void RegisterCraftingCommands(Console& console)
{
    RegisterRecipeCommands(console);
    RegisterStationCommands(console);
    RegisterAnvilCommands(console);
    RegisterCoinCommands(console);
    // This name may already be taken by another registration. A setprop added earlier is kept, so
    // whether this one is installed depends on the order in which commands are registered.
    if (!console.Available("setprop"))
        RegisterSetPropCommand(console);
}

} // namespace vh
