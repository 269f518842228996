#include "items/ItemHolder.h"

#include <algorithm>

namespace vh
{

ItemHolder::~ItemHolder()
{
    // The item may live on elsewhere (a drag, another holder): it must not call back into a dead holder.
    Unsubscribe();
}

void ItemHolder::Subscribe()
{
    if (!m_CurrentItem)
        return;
    m_PropertyChangedHandle =
        m_CurrentItem->PropertyChanged.AddListener([this](const ItemProperty::Value&) { Updated.Send(*this); });
    m_StackChangedHandle = m_CurrentItem->StackChanged.AddListener([this] { Updated.Send(*this); });
}

void ItemHolder::Unsubscribe()
{
    if (!m_CurrentItem)
        return;
    m_CurrentItem->PropertyChanged.RemoveListener(m_PropertyChangedHandle);
    m_CurrentItem->StackChanged.RemoveListener(m_StackChangedHandle);
    m_PropertyChangedHandle = {};
    m_StackChangedHandle = {};
}

void ItemHolder::SetItem(std::shared_ptr<SavableItem> item)
{
    Unsubscribe();
    m_CurrentItem = std::move(item);
    Subscribe();
    Updated.Send(*this);
}

bool ItemHolder::TryAddItem(const ItemData& data, int amount, int& added,
                            const std::vector<ItemProperty::Value>* customPropertyValues)
{
    added = 0;
    if (amount <= 0)
        return false;
    if (m_CurrentItem && m_CurrentItem->Id() != data.m_Id)
        return false;
    if (!m_CurrentItem)
    {
        auto item = SavableItem::Create(data, 1, customPropertyValues);
        item->SetCurrentInStack(0);
        m_CurrentItem = std::move(item);
        Subscribe();
    }
    // Held here: an Updated listener may empty this holder while the count is being written.
    const std::shared_ptr<SavableItem> item = m_CurrentItem;
    const long long old = item->CurrentInStack();
    const long long stackSize = std::max(1, data.m_StackSize);
    // A stack already at or above its size (an older save, a changed definition) takes nothing and loses nothing.
    const long long next = std::max(old, std::min(old + amount, stackSize));
    item->SetCurrentInStack(static_cast<int>(next));
    added = static_cast<int>(next - old);
    Updated.Send(*this);
    return added > 0;
}

void ItemHolder::RemoveFromStack(int amount, int& removed)
{
    removed = 0;
    if (!m_CurrentItem || amount <= 0)
        return;
    const std::shared_ptr<SavableItem> item = m_CurrentItem;
    const int count = item->CurrentInStack();
    if (amount < count)
    {
        item->SetCurrentInStack(count - amount);
        removed = amount;
        Updated.Send(*this);
        return;
    }
    removed = count;
    SetItem(nullptr);
}

} // namespace vh
