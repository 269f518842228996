#pragma once

#include "core/ListenerHandle.h"
#include "core/Message.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

#include <memory>
#include <string>
#include <vector>

namespace vh::engine
{
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace vh::engine

namespace vh
{

class ItemContainer;
class ItemHolder;
class SavableItem;

// The on-screen cell that shows one holder and takes drops. It refreshes whenever its holder changes: the
// icon while there is an item, the count above 1, the durability bar for items with "Durability" (the icon
// then sits 2.5 units right of the centre, else 0.5), the ammunition for items with "Ammo", and the
// equipment placeholder while empty. Its pointer, selection and drag events are re-sent by its container.
class Slot : public engine::Component,
             public engine::IPointerDownHandler,
             public engine::IPointerUpHandler,
             public engine::ISelectHandler,
             public engine::IDeselectHandler,
             public engine::IBeginDragHandler,
             public engine::IDragHandler,
             public engine::IEndDragHandler
{
public:
    engine::Ref<engine::Image> m_ItemIcon;
    engine::Ref<engine::Text> m_StackDisplayer;
    // The bar's object, shown and hidden whole; its fill is the first image below it with a fill method.
    engine::Ref<engine::GameObject> m_DurabilityBar;
    engine::Ref<engine::Text> m_AmmoDisplayer;
    // Empty: any category.
    std::vector<std::string> m_RequiredCategories;
    std::vector<std::string> m_RequiredProperties;
    // What ScaleTo scales (the selection effect); none: the slot itself.
    engine::Ref<engine::RectTransform> m_ScaleSetter;
    bool isEquipment = false;
    // Shown only while the slot is empty.
    engine::Ref<engine::GameObject> equipmentObject;

    // After every refresh.
    Message<Slot&> Refreshed;
    Message<engine::PointerEventData&, Slot&> PointerDown;
    Message<engine::PointerEventData&, Slot&> PointerUp;
    Message<engine::BaseEventData&, Slot&> Select;
    Message<engine::BaseEventData&, Slot&> Deselect;
    Message<engine::PointerEventData&, Slot&> BeginDrag;
    Message<engine::PointerEventData&, Slot&> Drag;
    Message<engine::PointerEventData&, Slot&> EndDrag;

    Slot() = default;
    // Bindings and listeners belong to one slot; a copied object gets a fresh, unbound slot.
    Slot(const Slot&) = delete;
    ~Slot() override;

    void Configure(const engine::Config& config) override;
    void OnDestroy() override;

    // Stops listening to the old holder, binds `holder` (null unbinds), refreshes, and refreshes again on
    // every Updated of the new holder. The slot shares ownership so a bound holder never dangles.
    void LinkWithHolder(std::shared_ptr<vh::ItemHolder> holder);
    vh::ItemHolder* ItemHolder() const { return m_Holder.get(); }
    const std::shared_ptr<vh::ItemHolder>& SharedHolder() const { return m_Holder; }
    ItemContainer* Parent() const { return m_Parent.Get(); }
    void SetParent(ItemContainer* container);

    bool HasItem() const;
    // Null when empty or unbound.
    std::shared_ptr<SavableItem> CurrentItem() const;
    // The item has every required property and, when categories are listed, one of those categories.
    bool AllowsItem(const SavableItem* item) const;

    void Refresh();
    // Scales m_ScaleSetter (or the slot) to `scale` over `seconds` of game time; 0 seconds at once.
    void ScaleTo(float scale, float seconds);

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnSelect(engine::BaseEventData& data) override;
    void OnDeselect(engine::BaseEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

private:
    engine::Routine C_Scale(float scale, float seconds);
    engine::RectTransform* ScaleTarget() const;

    std::shared_ptr<vh::ItemHolder> m_Holder;
    ListenerHandle m_HolderUpdated;
    engine::Ref<ItemContainer> m_Parent;
    engine::RoutineHandle m_ScaleRoutine;
};

// The placement and removal rules of CollectionUtils walk containers' slots through this.
inline ItemHolder* HolderOf(Slot* slot) { return slot ? slot->ItemHolder() : nullptr; }
inline ItemHolder* HolderOf(const engine::Ref<Slot>& slot) { return slot ? slot->ItemHolder() : nullptr; }

} // namespace vh
