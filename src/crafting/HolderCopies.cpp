/*
 * Builds a scratch set of item holders and applies removals and additions to it with the same
 * CollectionUtils rules, so a caller can see how much would fit.
 */
#include "crafting/HolderCopies.h"

#include "items/CollectionUtils.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"

namespace vh
{

HolderCopies::HolderCopies(const std::vector<std::shared_ptr<ItemHolder>>& holders)
{
    m_Holders.reserve(holders.size());
    for (const auto& holder : holders)
    {
        auto copy = std::make_unique<ItemHolder>();
        // An empty holder still yields an empty copy, so the number and order of places stay the
        // same.
        if (holder && holder->HasItem() && holder->CurrentItem()->ItemData())
        {
            const SavableItem& item = *holder->CurrentItem();
            const std::vector<ItemProperty::Value> values = ItemProperty::CloneAll(item.CurrentPropertyValues());
            copy->SetItem(SavableItem::Create(*item.ItemData(), item.CurrentInStack(), &values));
        }
        m_Holders.push_back(std::move(copy));
    }
}

// Defined here because unique_ptr needs the complete ItemHolder type to delete it.
HolderCopies::~HolderCopies() = default;

void HolderCopies::Remove(std::string_view name, int amount) { CollectionUtils::RemoveItems(name, amount, m_Holders); }

int HolderCopies::Add(const ItemData& data, int amount) { return CollectionUtils::AddItem(data, amount, m_Holders); }

} // namespace vh
