#pragma once

#include "core/ListenerHandle.h"
#include "core/Message.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEventData.h"
#include "items/ItemProperty.h"

#include <functional>
#include <memory>
#include <vector>

namespace vh::engine
{
class GameObject;
}

namespace vh
{

class ItemContainer;
class SavableItem;
class Slot;
struct ItemData;

// Moves items between slots with the finger (the singleton of the inventory interface). A drag takes the
// slot's whole item, or with the split key held the smaller half of a stack; a picture of it follows the
// finger. Released over a slot it is placed, merged or exchanged by the slot rules; released over no slot it
// is offered to the world (PlayerDroppedItem); whatever cannot go where it was dropped goes back where it
// came from. Drags start only while the inventory is open (GUIController::IsInventoryClosed).
class ItemDragHandler : public engine::Component
{
public:
    float m_DraggedItemScale = 0.85f;
    float m_DraggedItemAlpha = 0.75f;
    // The input kit's key code that splits a stack (left Shift).
    int m_SplitKey = 304;

    // A drag ended over no slot: (source container, source slot, item, thrown). A listener that throws the
    // item into the world sets `thrown`; it must not empty the source slot, which may still hold the other
    // half of a split. A listener that finds `thrown` already set leaves the item alone. When nobody throws
    // it, the item goes back into the source container.
    Message<ItemContainer&, Slot&, const std::shared_ptr<SavableItem>&, bool&> PlayerDroppedItem;

    // Ammunition loading gets the first chance at a drop onto an occupied slot that allows the item:
    // (source slot, item under the pointer, dragged item) → true when it took the drop. It then has put
    // back whatever remains of the dragged item (PutBack) or used it up; the drag ends either way.
    using AmmoLoader = std::function<bool(Slot& initialSlot, SavableItem& itemUnderPointer,
                                          const std::shared_ptr<SavableItem>& dragged)>;

    ItemDragHandler() = default;
    ItemDragHandler(const ItemDragHandler&) = delete;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    static ItemDragHandler* Instance();

    void SetAmmoLoader(AmmoLoader loader) { m_AmmoLoader = std::move(loader); }
    // Listens to the drag events of a container the handler did not find when it started.
    void Watch(ItemContainer& container);

    bool IsDragging() const { return m_Dragging; }
    const std::shared_ptr<SavableItem>& DraggedItem() const { return m_DraggedItem; }
    Slot* InitialSlot() const { return m_InitialSlot.Get(); }
    engine::GameObject* DragPicture() const { return m_DragPicture.Get(); }

    // Puts the dragged item back: into its slot when that is empty, else into its container by the
    // placement rule.
    void PutBack();
    // Refreshes the source slot, removes the drag picture and ends the drag (the dragged item is let go).
    void StopDragging(bool refreshSource = true);

    void On_Slot_BeginDrag(engine::PointerEventData& data, Slot& slot);
    void On_Slot_Drag(engine::PointerEventData& data, Slot& slot);
    void On_Slot_EndDrag(engine::PointerEventData& data, Slot& slot);

private:
    struct Watched
    {
        engine::Ref<ItemContainer> container;
        ListenerHandle begin, drag, end;
    };

    void DropOnSlot(Slot& target);
    void DropInWorld();
    void Merge(Slot& target);
    void Exchange(Slot& target);
    // Places `count` of `data` into the source container; what still does not fit is offered to the world,
    // so nothing silently disappears.
    void ReturnToSource(const ItemData& data, int count, const std::vector<ItemProperty::Value>* values);
    void MakePicture(engine::PointerEventData& data, Slot& slot);
    void MovePicture(const engine::Vector2& pointer);

    std::vector<Watched> m_Watched;
    AmmoLoader m_AmmoLoader;
    bool m_Dragging = false;
    std::shared_ptr<SavableItem> m_DraggedItem;
    engine::Ref<Slot> m_InitialSlot;
    engine::Ref<ItemContainer> m_InitialContainer;
    engine::Ref<engine::GameObject> m_DragPicture;
    // From the finger to the picture's centre, in screen pixels.
    engine::Vector2 m_DragOffset{0.f};
};

} // namespace vh
