#pragma once

#include "items/ItemIcon.h"
#include "items/ItemProperty.h"
#include "items/Recipe.h"

#include <string>
#include <string_view>
#include <vector>

namespace vh
{

// One item definition, authored once in the item database and shared by every instance of it.
// Never changed while the game runs; m_Id and m_Category are assigned by the database.
struct ItemData
{
    std::string m_Name;        // the key everywhere; also the English name
    std::string m_DisplayName; // the Turkish name
    int m_Id = 0;              // position in the database's walk order
    std::string m_Category;
    ItemIcon m_Icon;
    std::string m_WorldObject; // template spawned when the item is dropped into the world; may be empty
    // 0 English main, 1 secondary (both languages), 2 Turkish main, 3 third; "{0}", "{1}", … are the
    // instance's property values in list order.
    std::vector<std::string> m_Descriptions;
    int m_StackSize = 1;
    std::vector<ItemProperty::Value> m_PropertyValues; // copied into every instance
    bool m_IsBuildable = false;
    bool m_IsCraftable = false;
    Recipe m_Recipe;

    bool HasProperty(std::string_view name) const;
    const ItemProperty::Value* FindPropertyValue(std::string_view name) const;
};

} // namespace vh
