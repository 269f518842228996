#pragma once

#include "core/Message.h"
#include "items/ItemData.h"
#include "items/ItemProperty.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vh
{

class ItemDatabase;

// One item instance: a definition, a stack count and its own copies of the property values.
// Held by std::shared_ptr (an empty pointer is "no item"); neither copied nor moved, because its messages
// are wired to its own values.
class SavableItem
{
public:
    static constexpr const char* NotInitializedError =
        "[SavableItem] - This SavableItem is not initialized, probably it was loaded and not initialized! "
        "(call OnLoad() after loading / deserializing).";
    static constexpr const char* NullDatabaseError =
        "[SavableItem] - This item couldn't be initialized and will not function properly. The item database "
        "provided is null!";
    // {0} is the item's name.
    static constexpr const char* UnknownItemError =
        "[SavableItem] - This item couldn't be initialized and will not function properly. No item with the "
        "name {0} was found in the database!";

    // Sent whenever one of this instance's property values changes, with that value.
    Message<const ItemProperty::Value&> PropertyChanged;
    // Sent on every assignment of the stack count, changed or not.
    Message<> StackChanged;

    // The count is clamped to [1, data.m_StackSize]. Property values are clones of customPropertyValues when
    // given, else of the definition's. `data` must outlive the instance (the database owns it).
    explicit SavableItem(const vh::ItemData& data, int currentInStack = 1,
                         const std::vector<ItemProperty::Value>* customPropertyValues = nullptr);
    static std::shared_ptr<SavableItem> Create(const vh::ItemData& data, int currentInStack = 1,
                                               const std::vector<ItemProperty::Value>* customPropertyValues = nullptr);

    // A deserialised instance, not yet bound to its definition: OnLoad binds it.
    static std::shared_ptr<SavableItem> CreateUnbound(int id, std::string name, int currentInStack,
                                                      std::vector<ItemProperty::Value> propertyValues);

    SavableItem(const SavableItem&) = delete;
    SavableItem& operator=(const SavableItem&) = delete;

    bool Initialized() const { return m_ItemData != nullptr; }
    // The definition, or null while not initialised.
    const vh::ItemData* ItemData() const { return m_ItemData; }
    int Id() const { return m_Id; }
    const std::string& Name() const { return m_Name; }

    int CurrentInStack() const { return m_CurrentInStack; }
    // Stores the number without any check, then sends StackChanged.
    void SetCurrentInStack(int count);

    std::span<ItemProperty::Value> CurrentPropertyValues() { return m_CurrentPropertyValues; }
    std::span<const ItemProperty::Value> CurrentPropertyValues() const { return m_CurrentPropertyValues; }

    // First value of that exact name; false / null when there is none or the instance is not initialised.
    bool HasProperty(std::string_view name) const;
    ItemProperty::Value* GetPropertyValue(std::string_view name);
    const ItemProperty::Value* GetPropertyValue(std::string_view name) const;
    bool FindPropertyValue(std::string_view name, ItemProperty::Value*& value);

    // Description template `index` formatted with the text forms of the current values; "" when out of range.
    std::string GetDescription(int index) const;

    // Rebinds a deserialised instance to its definition by id.
    void OnLoad(const ItemDatabase* database);

private:
    struct UnboundTag
    {
    };
    SavableItem(UnboundTag, int id, std::string name, int currentInStack,
                std::vector<ItemProperty::Value> propertyValues);

    void SubscribeToValues();
    bool CheckInitialized() const;

    const vh::ItemData* m_ItemData = nullptr;
    std::vector<ListenerHandle> m_ValueSubscriptions;
    int m_Id = -1;
    std::string m_Name;
    int m_CurrentInStack = 1;
    std::vector<ItemProperty::Value> m_CurrentPropertyValues;
};

// Replaces "{0}", "{1}", … with the arguments; "{{" and "}}" write single braces; a placeholder without an
// argument is kept as written.
std::string FormatTemplate(std::string_view text, std::span<const std::string> arguments);

} // namespace vh
