/*
 * Finds an item definition's property by a linear scan; the first match wins, and an absent name
 * gives nullptr.
 */
#include "items/ItemData.h"

namespace vh
{

bool ItemData::HasProperty(std::string_view name) const { return FindPropertyValue(name) != nullptr; }

const ItemProperty::Value* ItemData::FindPropertyValue(std::string_view name) const
{
    for (const ItemProperty::Value& value : m_PropertyValues)
    {
        if (value.m_Name == name)
            return &value;
    }
    return nullptr;
}

} // namespace vh
