#pragma once

#include "core/Message.h"
#include "items/ItemData.h"
#include "items/ItemProperty.h"
#include "items/SavableItem.h"

#include <memory>
#include <vector>

namespace vh
{

// The model of one slot: holds at most one item instance and announces every change of it.
// Not copied or moved (its item's messages call back into it); owners keep holders by pointer.
class ItemHolder
{
public:
    // Sent after every change of the item, of its stack count or of any of its property values.
    Message<ItemHolder&> Updated;

    ItemHolder() = default;
    ~ItemHolder();
    ItemHolder(const ItemHolder&) = delete;
    ItemHolder& operator=(const ItemHolder&) = delete;

    const std::shared_ptr<SavableItem>& CurrentItem() const { return m_CurrentItem; }
    bool HasItem() const { return m_CurrentItem != nullptr; }

    // Stores `item` (null empties the holder) and sends Updated.
    void SetItem(std::shared_ptr<SavableItem> item);

    // Stacks up to `amount` of `data` into this holder: refused when it holds another item; a new stack
    // takes customPropertyValues (or the definition's), an existing one keeps its own. Never fills past the
    // stack size. Returns added > 0. A non-positive amount changes nothing.
    bool TryAddItem(const ItemData& data, int amount, int& added,
                    const std::vector<ItemProperty::Value>* customPropertyValues = nullptr);

    // Takes up to `amount` off the stack; taking all of it empties the holder.
    void RemoveFromStack(int amount, int& removed);

private:
    void Subscribe();
    void Unsubscribe();

    std::shared_ptr<SavableItem> m_CurrentItem;
    ListenerHandle m_PropertyChangedHandle;
    ListenerHandle m_StackChangedHandle;
};

} // namespace vh
