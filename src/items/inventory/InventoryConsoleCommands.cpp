/*
 * Registers the "give" command, which checks its arguments and the scene in turn and then has the
 * InventoryController add the item. The checks come first because a disabled controller, an
 * unknown item and a missing collection would all look the same afterwards: nothing added.
 */
#include "items/inventory/InventoryConsoleCommands.h"

#include "console/Console.h"
#include "console/ConsoleCall.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "items/ItemDatabase.h"
#include "items/inventory/Decimal.h"
#include "items/inventory/InventoryController.h"

namespace vh
{

void RegisterInventoryCommands(Console& console)
{
    console.Register("give", "give ITEM COUNT", [](ConsoleCall& call) {
        int count = 0;
        if (!call.Read(1, count))
            return call.ArgumentError();
        if (count < 1)
            return call.BadArgument(1, "must be at least 1");
        InventoryController* inventory = call.GetEngine().ActiveScene().Singleton<InventoryController>();
        if (!inventory)
            return ConsoleResult::Error("the scene has no inventory");
        const ItemDatabase* database = inventory->Database();
        if (!database || !inventory->Enabled())
            return ConsoleResult::Error("the inventory is disabled (it has no item database)");
        const std::string& name = call.Arg(0);
        if (!database->FindItemByName(name))
            return ConsoleResult::Error("no item named '" + name + "'");
        if (!inventory->GetCollection("Inventory"))
            return ConsoleResult::Error("the scene has no \"Inventory\" collection");
        int added = 0;
        inventory->AddItemToCollection(name, count, "Inventory", added);
        // Success is judged by the number added, not by the returned flag, so a partial add still
        // counts. If 7 of 10 fit, the player reads "only 7 of 10 fit" and the command ends with
        // Ok.
        if (added == 0)
            return ConsoleResult::Error("there is no room for '" + name + "' in the inventory");
        if (added < count)
            call.Print("only " + inventory::Decimal(added) + " of " + inventory::Decimal(count) + " fit");
        return ConsoleResult::Ok();
    });
}

} // namespace vh
