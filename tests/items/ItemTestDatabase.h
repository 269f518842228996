/*
 * Small builders that nest into an ItemDatabase for tests, without loading any data. Each one
 * returns its result by value, so properties go into items, items into categories and categories
 * into the database within one expression.
 */
#pragma once

#include "items/ItemDatabase.h"

#include <string>
#include <utility>
#include <vector>

namespace vh::test
{

// Hand-built databases for item tests:
//   MakeDatabase(Category("Tools", Item("Stone Hatchet"), Item("Log", 100)), Category("Empty"))
inline ItemData Item(std::string name, int stackSize = 1)
{
    // Only the name and the stack size are set here; every other field, m_Id included, keeps its
    // default.
    ItemData data;
    data.m_Name = std::move(name);
    data.m_StackSize = stackSize;
    return data;
}

// Takes and returns the item by value, so calls can be nested to add several properties, the
// innermost first.
inline ItemData With(ItemData data, ItemProperty::Value value)
{
    data.m_PropertyValues.push_back(std::move(value));
    return data;
}

// The fold runs from left to right, so items keep the order of the arguments. With no items it
// leaves the category empty.
template <typename... Items>
ItemCategory Category(std::string name, Items&&... items)
{
    ItemCategory category;
    category.m_Name = std::move(name);
    (category.m_Items.push_back(std::forward<Items>(items)), ...);
    return category;
}

template <typename... Categories>
ItemDatabase MakeDatabase(Categories&&... categories)
{
    std::vector<ItemCategory> all;
    (all.push_back(std::forward<Categories>(categories)), ...);
    return ItemDatabase(std::move(all));
}

// The kind and the filled field have to agree, as readers pick the field by m_Type.
inline ItemProperty::Value FloatValue(const std::string& name, float current, float defaultValue)
{
    ItemProperty::Value value(name, ItemProperty::Type::Float);
    value.m_Float = ItemProperty::Float(current, defaultValue);
    return value;
}

inline ItemProperty::Value IntValue(const std::string& name, int current, int defaultValue)
{
    ItemProperty::Value value(name, ItemProperty::Type::Int);
    value.m_Int = ItemProperty::Int(current, defaultValue);
    return value;
}

// A property of kind None carries no payload; its presence and name are the information.
inline ItemProperty::Value MarkerValue(const std::string& name)
{
    return ItemProperty::Value(name, ItemProperty::Type::None);
}

} // namespace vh::test
