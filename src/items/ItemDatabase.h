#pragma once

#include "items/ItemCategory.h"
#include "items/ItemData.h"
#include "items/ItemProperty.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vh
{

// The authored item database: categories of item definitions in display order and the catalogue of
// property names an author may give an item. Loaded once; definitions never change afterwards, so pointers
// to them stay valid for the database's life (moving the database keeps them valid too).
class ItemDatabase
{
public:
    ItemDatabase() = default;
    // Assigns ids and categories by walk order and indexes the names.
    explicit ItemDatabase(std::vector<ItemCategory> categories,
                          std::vector<ItemProperty::Definition> itemProperties = {});

    ItemDatabase(ItemDatabase&&) noexcept = default;
    ItemDatabase& operator=(ItemDatabase&&) noexcept = default;

    // The JSON form of docs/content.md. Anything wrong (a file that cannot be read or parsed, a misspelt key,
    // a value of the wrong kind, a nameless or twice-named item, an ingredient or a world object that does
    // not exist) is bad content: each problem is logged as one line naming the file, the entry and the field,
    // the running engine is told (the program stops with status 2), `out` is left untouched and the load
    // fails.
    static bool LoadFromFile(const std::string& path, ItemDatabase& out);
    static bool LoadFromText(std::string_view json, ItemDatabase& out, std::string_view sourceName = "items.json");
    // A file of this run's content folder (engine::Content), named in errors as written.
    static bool LoadContentFile(const std::string& relative, ItemDatabase& out);
    // items.json of this run's content folder.
    static bool LoadDefault(ItemDatabase& out);

    const std::vector<ItemCategory>& Categories() const { return m_Categories; }
    const std::vector<ItemProperty::Definition>& ItemProperties() const { return m_ItemProperties; }

    // The first definition met walking categories in order and items in order; null when none matches.
    const ItemData* FindItemByName(std::string_view name) const;
    const ItemData* FindItemById(int id) const;
    // Every item name in walk order.
    std::vector<std::string> GetAllItemNames() const;
    int ItemCount() const { return static_cast<int>(m_ById.size()); }

    const ItemProperty::Definition* FindPropertyDefinition(std::string_view name) const;

private:
    void AssignIdsAndCategories();

    std::vector<ItemCategory> m_Categories;
    std::vector<ItemProperty::Definition> m_ItemProperties;
    std::vector<const ItemData*> m_ById;
    std::map<std::string, const ItemData*, std::less<>> m_ByName;
};

} // namespace vh
