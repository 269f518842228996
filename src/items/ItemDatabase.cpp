/*
 * Indexes the item categories it takes over. Construction walks them once to number the items and
 * fill the id and name tables that the item lookups read. Both tables point into m_Categories, so
 * changing its vectors calls for a new AssignIdsAndCategories.
 */
#include "items/ItemDatabase.h"

#include "engine/core/Log.h"

namespace vh
{

ItemDatabase::ItemDatabase(std::vector<ItemCategory> categories, std::vector<ItemProperty::Definition> itemProperties)
    : m_Categories(std::move(categories)), m_ItemProperties(std::move(itemProperties))
{
    AssignIdsAndCategories();
}

void ItemDatabase::AssignIdsAndCategories()
{
    m_ById.clear();
    m_ByName.clear();
    int counter = 0;
    for (ItemCategory& category : m_Categories)
    {
        for (ItemData& item : category.m_Items)
        {
            // Categories of 2 and 3 items get ids 0–1 and 2–4; the id equals the index in m_ById,
            // which FindItemById relies on.
            item.m_Id = counter++;
            item.m_Category = category.m_Name;
            m_ById.push_back(&item);
            // emplace keeps the existing entry, so a later item of the same name is still found by
            // id.
            if (!m_ByName.emplace(item.m_Name, &item).second)
            {
                engine::Log::Warning("[ItemDatabase] - Two items are named '" + item.m_Name +
                                     "'; lookups by name find the first one.");
            }
        }
    }
}

const ItemData* ItemDatabase::FindItemByName(std::string_view name) const
{
    const auto it = m_ByName.find(name);
    return it == m_ByName.end() ? nullptr : it->second;
}

const ItemData* ItemDatabase::FindItemById(int id) const
{
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (id < 0 || static_cast<std::size_t>(id) >= m_ById.size())
        return nullptr;
    return m_ById[static_cast<std::size_t>(id)];
}

std::vector<std::string> ItemDatabase::GetAllItemNames() const
{
    std::vector<std::string> names;
    names.reserve(m_ById.size());
    for (const ItemData* item : m_ById)
        names.push_back(item->m_Name);
    return names;
}

const ItemProperty::Definition* ItemDatabase::FindPropertyDefinition(std::string_view name) const
{
    for (const ItemProperty::Definition& definition : m_ItemProperties)
    {
        if (definition.m_Name == name)
            return &definition;
    }
    return nullptr;
}

} // namespace vh
