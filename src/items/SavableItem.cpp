/*
 * Implements an item instance: a link to its definition, a stack count and its own property
 * values, whose changes it relays through PropertyChanged. Create binds the definition at once,
 * while CreateUnbound holds just the stored data until OnLoad finds the definition by id, binds it
 * and subscribes to the values. Property lookups and GetDescription go through CheckInitialized
 * first. FormatTemplate puts the value texts into description templates.
 */
#include "items/SavableItem.h"

#include "engine/core/Log.h"
#include "items/ItemDatabase.h"

#include <algorithm>
#include <charconv>

namespace vh
{

SavableItem::SavableItem(const vh::ItemData& data, int currentInStack,
                         const std::vector<ItemProperty::Value>* customPropertyValues)
    : m_ItemData(&data), m_Id(data.m_Id), m_Name(data.m_Name)
{
    // The inner max keeps the upper bound at 1 or more, as std::clamp requires low <= high; a
    // stack size of 0 with a count of 5 gives 1.
    m_CurrentInStack = std::clamp(currentInStack, 1, std::max(1, data.m_StackSize));
    StackChanged.Send();
    // Custom values replace the authored list whole; they are not merged. Cloning keeps later
    // changes out of the source list.
    m_CurrentPropertyValues =
        ItemProperty::CloneAll(customPropertyValues ? *customPropertyValues : data.m_PropertyValues);
    SubscribeToValues();
}

// Takes the count unclamped, since the stack limit sits in the definition, and relays no value
// changes until OnLoad subscribes.
SavableItem::SavableItem(UnboundTag, int id, std::string name, int currentInStack,
                         std::vector<ItemProperty::Value> propertyValues)
    : m_Id(id), m_Name(std::move(name)), m_CurrentInStack(currentInStack),
      m_CurrentPropertyValues(std::move(propertyValues))
{
}

std::shared_ptr<SavableItem> SavableItem::Create(const vh::ItemData& data, int currentInStack,
                                                 const std::vector<ItemProperty::Value>* customPropertyValues)
{
    return std::make_shared<SavableItem>(data, currentInStack, customPropertyValues);
}

std::shared_ptr<SavableItem> SavableItem::CreateUnbound(int id, std::string name, int currentInStack,
                                                        std::vector<ItemProperty::Value> propertyValues)
{
    return std::shared_ptr<SavableItem>(
        new SavableItem(UnboundTag{}, id, std::move(name), currentInStack, std::move(propertyValues)));
}

void SavableItem::SubscribeToValues()
{
    // Old listeners go first, or a second OnLoad would relay each change twice. Subscription i
    // belongs to value i, so the values must keep their order.
    for (std::size_t i = 0; i < m_ValueSubscriptions.size() && i < m_CurrentPropertyValues.size(); ++i)
        m_CurrentPropertyValues[i].Changed.RemoveListener(m_ValueSubscriptions[i]);
    m_ValueSubscriptions.clear();
    m_ValueSubscriptions.reserve(m_CurrentPropertyValues.size());
    for (ItemProperty::Value& value : m_CurrentPropertyValues)
    {
        // The lambda holds this, so the item must stay at one address while subscribed.
        m_ValueSubscriptions.push_back(
            value.Changed.AddListener([this](const ItemProperty::Value& changed) { PropertyChanged.Send(changed); }));
    }
}

void SavableItem::SetCurrentInStack(int count)
{
    m_CurrentInStack = count;
    StackChanged.Send();
}

bool SavableItem::CheckInitialized() const
{
    if (Initialized())
        return true;
    engine::Log::Error(NotInitializedError);
    return false;
}

bool SavableItem::HasProperty(std::string_view name) const { return GetPropertyValue(name) != nullptr; }

const ItemProperty::Value* SavableItem::GetPropertyValue(std::string_view name) const
{
    if (!CheckInitialized())
        return nullptr;
    for (const ItemProperty::Value& value : m_CurrentPropertyValues)
    {
        if (value.m_Name == name)
            return &value;
    }
    return nullptr;
}

ItemProperty::Value* SavableItem::GetPropertyValue(std::string_view name)
{
    // as_const selects the const overload; without it this function would call itself endlessly.
    // The cast is allowed because the object is non-const here.
    return const_cast<ItemProperty::Value*>(std::as_const(*this).GetPropertyValue(name));
}

bool SavableItem::FindPropertyValue(std::string_view name, ItemProperty::Value*& value)
{
    value = GetPropertyValue(name);
    return value != nullptr;
}

std::string SavableItem::GetDescription(int index) const
{
    if (!CheckInitialized())
        return {};
    const auto& descriptions = m_ItemData->m_Descriptions;
    if (index < 0 || static_cast<std::size_t>(index) >= descriptions.size())
        return {};
    // Placeholders number the property values in their list order: {0} is the first value's text.
    std::vector<std::string> texts;
    texts.reserve(m_CurrentPropertyValues.size());
    for (const ItemProperty::Value& value : m_CurrentPropertyValues)
        texts.push_back(value.ToString());
    return FormatTemplate(descriptions[static_cast<std::size_t>(index)], texts);
}

void SavableItem::OnLoad(const ItemDatabase* database)
{
    if (!database)
    {
        engine::Log::Error(NullDatabaseError);
        return;
    }
    const vh::ItemData* data = database->FindItemById(m_Id);
    if (!data)
    {
        const std::string names[] = {m_Name};
        engine::Log::Error(FormatTemplate(UnknownItemError, names));
        return;
    }
    m_ItemData = data;
    // The definition's name replaces the stored one; count and values stay as loaded.
    m_Name = data->m_Name;
    SubscribeToValues();
}

// One pass from left to right; inserted arguments are not scanned again, so braces in them stay.
// With the single argument "25", "{0} / {1}" becomes "25 / {1}".
std::string FormatTemplate(std::string_view text, std::span<const std::string> arguments)
{
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t i = 0;
    while (i < text.size())
    {
        const char c = text[i];
        // Tested before placeholders so that "{{0}}" comes out as "{0}".
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c)
        {
            out += c;
            i += 2;
            continue;
        }
        if (c == '{')
        {
            const std::size_t close = text.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1)
            {
                std::size_t index = 0;
                const char* first = text.data() + i + 1;
                const char* last = text.data() + close;
                const auto [ptr, ec] = std::from_chars(first, last, index);
                // ptr == last demands digits only: "{1a}" fails and is copied as it stands, as are
                // "{}" and an index past the arguments.
                if (ec == std::errc() && ptr == last && index < arguments.size())
                {
                    out += arguments[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace vh
