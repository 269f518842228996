/*
 * Reads the authored kit from content and, when the save store has no "Saved" key at start, adds
 * it to the inventory collections by name. Configure has to fill the list before Start runs, since
 * Start only reads it. Everything is issued through the InventoryController singleton, so without
 * one the call logs a warning and gives nothing.
 */
#include "items/inventory/StartupItems.h"

#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "items/ItemNames.h"
#include "items/inventory/InventoryController.h"
#include "persistence/SaveStore.h"

namespace vh
{

void StartupItems::Configure(const engine::Config& c)
{
    const nlohmann::json* list = c.Raw("m_InventoryItems");
    if (!list)
        return;
    if (!list->is_array())
    {
        c.Fail("m_InventoryItems", "expected a list of {\"m_Name\", \"m_Count\"} entries");
        return;
    }
    // Replaces the list with default entries, so configuring again does not extend the old one.
    m_InventoryItems.assign(list->size(), ItemToAdd());
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const engine::Config entry = c.Element((*list)[i], "m_InventoryItems");
        entry.Read("m_Name", m_InventoryItems[i].m_Name);
        entry.Read("m_Count", m_InventoryItems[i].m_Count);
        // Must follow both reads: a field still unread by now is reported as unknown.
        for (const std::string& field : entry.UnreadFields())
            c.Fail("m_InventoryItems", "an entry has no field '" + field + "'");
    }
}

void StartupItems::Start()
{
    if (!SaveStore::Get().HasKey("Saved"))
        AddStartupItems();
}

void StartupItems::AddStartupItems()
{
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory)
    {
        engine::Log::Warning("There is no inventory to give the starter kit to.");
        return;
    }
    for (const ItemToAdd& entry : m_InventoryItems)
        inventory->AddItemToCollection(entry.m_Name, entry.m_Count, "Inventory");
    for (std::string_view name : ItemNames::KitHotbar)
        inventory->AddItemToCollection(name, 1, "Hotbar");
    for (const ItemNames::NamedCount& stack : ItemNames::KitInventory)
        inventory->AddItemToCollection(stack.m_Name, stack.m_Count, "Inventory");
}

} // namespace vh
