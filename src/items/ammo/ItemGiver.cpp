/*
 * Places items into a container and throws the remainder in front of the player, counting at each
 * step what is still left. The overload for an existing item copies its property values and passes
 * them to the counting overload, which calls Throw for the rest. Neither removes the source item;
 * that is up to the caller.
 */
#include "items/ammo/ItemGiver.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "items/ItemData.h"
#include "items/SavableItem.h"
#include "items/inventory/InventoryController.h"
#include "items/ui/ItemContainer.h"

#include <algorithm>

namespace vh
{

int ItemGiver::GiveOrThrow(ItemContainer* container, const ItemData& data, int count,
                           const std::vector<ItemProperty::Value>* values)
{
    if (count <= 0)
        return 0;
    int added = 0;
    if (container)
    {
        // Without values of its own, the item is added by the overload that takes only the
        // definition.
        if (values)
            container->TryAddItem(data, count, *values, added);
        else
            container->TryAddItem(data, count, added);
    }
    // Of 50 items with 30 placed, 20 go on to Throw; with no container, added stays 0 and all 50
    // do.
    const int rest = count - added;
    if (rest <= 0)
        return added;
    const std::string where = container ? "'" + container->ContainerName() + "'" : "the inventory";
    const int thrown = Throw(data, rest, values);
    if (thrown > 0)
        engine::Log::Info(engine::NumberText::Whole(thrown) + " × '" + data.m_Name + "' did not fit into " + where +
                          " and were thrown in front of the player.");
    if (rest - thrown > 0)
        engine::Log::Warning(engine::NumberText::Whole(rest - thrown) + " × '" + data.m_Name + "' did not fit into " +
                             where + " and could not be thrown; they were lost.");
    return added;
}

int ItemGiver::GiveOrThrow(ItemContainer* container, const std::shared_ptr<SavableItem>& item)
{
    // An item not yet bound to its definition gives nothing, as there is no data to create stacks
    // from.
    if (!item || !item->ItemData())
        return 0;
    const std::vector<ItemProperty::Value> values = ItemProperty::CloneAll(item->CurrentPropertyValues());
    return GiveOrThrow(container, *item->ItemData(), item->CurrentInStack(), &values);
}

int ItemGiver::Throw(const ItemData& data, int count, const std::vector<ItemProperty::Value>* values)
{
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory)
        return 0;
    // At least 1, because a stack size of 0 would keep the loop below from advancing.
    const int perStack = std::max(data.m_StackSize, 1);
    int thrown = 0;
    while (thrown < count)
    {
        // For 70 items at 30 per stack this gives 30, 30 and 10.
        const int stack = std::min(perStack, count - thrown);
        // The first failed drop ends the loop, and the count so far tells the caller how many are
        // left.
        if (!inventory->Try_DropItem(SavableItem::Create(data, stack, values), nullptr))
            break;
        thrown += stack;
    }
    return thrown;
}

} // namespace vh
