/*
 * Carries one item at a time from slot to slot, or out into the world, by listening to the drag
 * messages of the watched containers. Beginning a drag takes the item, or half of its stack, out
 * of the holder into m_DraggedItem. Ending it places, merges, exchanges, throws or returns that
 * item, and StopDragging then clears the shared state. The steps that place or return the item
 * read the initial slot and container, so they must run before StopDragging.
 */
#include "items/ui/ItemDragHandler.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/ui/GUIController.h"
#include "items/ui/ItemContainer.h"
#include "items/ui/Slot.h"

namespace vh
{
namespace
{

constexpr const char* kUnlinkedSlotError = "You tried to drop an item over a Slot which is not linked with any holder.";

} // namespace

void ItemDragHandler::Configure(const engine::Config& c)
{
    c.Read("m_DraggedItemScale", m_DraggedItemScale);
    c.Read("m_DraggedItemAlpha", m_DraggedItemAlpha);
    c.Read("m_SplitKey", m_SplitKey);
}

ItemDragHandler* ItemDragHandler::Instance()
{
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->ActiveScene().Singleton<ItemDragHandler>() : nullptr;
}

void ItemDragHandler::Start()
{
    // Picks up the containers already listed; those that wake later call Watch themselves.
    if (GUIController* gui = GUIController::Instance())
        for (ItemContainer* container : gui->Containers())
            Watch(*container);
}

void ItemDragHandler::Watch(ItemContainer& container)
{
    // A second set of listeners would run each drag step twice, so a known container is skipped.
    for (const Watched& w : m_Watched)
        if (w.container.Get() == &container)
            return;
    Watched w;
    w.container = &container;
    w.begin =
        container.Slot_BeginDrag.AddListener([this](engine::PointerEventData& d, Slot& s) { On_Slot_BeginDrag(d, s); });
    w.drag = container.Slot_Drag.AddListener([this](engine::PointerEventData& d, Slot& s) { On_Slot_Drag(d, s); });
    w.end = container.Slot_EndDrag.AddListener([this](engine::PointerEventData& d, Slot& s) { On_Slot_EndDrag(d, s); });
    m_Watched.push_back(std::move(w));
}

void ItemDragHandler::OnDisable()
{
    // The dragged item lives only in the drag: it must not vanish with the handler.
    if (m_Dragging)
    {
        // The order is fixed: PutBack needs the item and source that StopDragging clears.
        PutBack();
        StopDragging();
    }
}

void ItemDragHandler::OnDestroy()
{
    // The listeners capture this handler, so each container that still exists has to let go of
    // them.
    for (Watched& w : m_Watched)
        if (ItemContainer* c = w.container.Get())
        {
            c->Slot_BeginDrag.RemoveListener(w.begin);
            c->Slot_Drag.RemoveListener(w.drag);
            c->Slot_EndDrag.RemoveListener(w.end);
        }
    m_Watched.clear();
}

void ItemDragHandler::On_Slot_BeginDrag(engine::PointerEventData& data, Slot& slot)
{
    // A second drag during a running one would overwrite m_DraggedItem and lose the item held
    // there.
    if (m_Dragging || !slot.HasItem())
        return;
    const GUIController* gui = GUIController::Instance();
    if (!gui || gui->IsInventoryClosed())
        return;

    // The picture takes the icon's place before the icon is hidden.
    MakePicture(data, slot);

    ItemHolder& holder = *slot.ItemHolder();
    const std::shared_ptr<SavableItem> item = holder.CurrentItem();
    const int count = item->CurrentInStack();
    // With the split key held, half the stack rounded down goes along: 7 gives 3 dragged and 4
    // left. A stack of 1 is taken whole, since its half would be 0.
    if (engine::Input::GetKey(static_cast<engine::KeyCode>(m_SplitKey)) && count > 1 && item->ItemData())
    {
        const int half = count / 2;
        const std::vector<ItemProperty::Value> values = ItemProperty::CloneAll(item->CurrentPropertyValues());
        m_DraggedItem = SavableItem::Create(*item->ItemData(), half, &values);
        item->SetCurrentInStack(count - half);
    }
    else
    {
        // The instance itself moves. The reference is taken before the holder is emptied, so the
        // item stays alive and is out of its slot during the drag.
        m_DraggedItem = item;
        holder.SetItem(nullptr);
    }
    m_Dragging = true;
    m_InitialSlot = &slot;
    m_InitialContainer = slot.Parent();
}

void ItemDragHandler::On_Slot_Drag(engine::PointerEventData& data, Slot&)
{
    if (m_Dragging)
        MovePicture(data.position);
}

void ItemDragHandler::On_Slot_EndDrag(engine::PointerEventData& data, Slot&)
{
    if (!m_Dragging)
        return;
    // The drag picture does not take raycasts, so this is the object beneath it. If no slot is
    // found from there, the drop goes to the world.
    engine::GameObject* under = data.pointerCurrentRaycast.Get();
    Slot* target = under ? under->GetComponentInParent<Slot>() : nullptr;
    if (!target)
    {
        DropInWorld();
        return;
    }
    DropOnSlot(*target);
    StopDragging();
}

void ItemDragHandler::DropInWorld()
{
    // Stays false unless a listener takes the item and sets it. If none does, or the source
    // container or slot is gone, the item is put back.
    bool thrown = false;
    if (ItemContainer* container = m_InitialContainer.Get(); container && m_InitialSlot)
        PlayerDroppedItem.Send(*container, *m_InitialSlot, m_DraggedItem, thrown);
    if (!thrown)
        PutBack();
    StopDragging(!thrown);
}

void ItemDragHandler::DropOnSlot(Slot& target)
{
    const std::shared_ptr<SavableItem> item = m_DraggedItem;
    // The cases are tried in order: forbidden item, slot without a holder, empty slot, ammo
    // loading, then merge or exchange. Each one ends the drop, so the later ones can rely on a
    // linked and occupied target.
    if (!target.AllowsItem(item.get()))
    {
        PutBack();
        return;
    }
    if (!target.ItemHolder())
    {
        engine::Log::Error(kUnlinkedSlotError);
        PutBack();
        return;
    }
    if (!target.HasItem())
    {
        target.ItemHolder()->SetItem(item);
        return;
    }
    const std::shared_ptr<SavableItem> targetItem = target.CurrentItem();
    // The loader has the first say on an occupied slot. When it returns true the item counts as
    // dealt with, and nothing is put back.
    if (m_AmmoLoader && m_InitialSlot && m_AmmoLoader(*m_InitialSlot, *targetItem, item))
        return;
    const ItemData* data = item->ItemData();
    // With m_StackSize 30, a target holding 29 of the same item merges, while one holding 30 goes
    // to Exchange.
    if (data && targetItem->Id() == item->Id() && data->m_StackSize > 1 &&
        targetItem->CurrentInStack() < data->m_StackSize)
        Merge(target);
    else
        Exchange(target);
}

void ItemDragHandler::Merge(Slot& target)
{
    // Dereferenced without a test because DropOnSlot has already checked the definition.
    const ItemData& data = *m_DraggedItem->ItemData();
    const std::vector<ItemProperty::Value> values = ItemProperty::CloneAll(m_DraggedItem->CurrentPropertyValues());
    const int count = m_DraggedItem->CurrentInStack();
    int added = 0;
    target.ItemHolder()->TryAddItem(data, count, added, &values);
    // With 10 dragged and 6 added, 4 are left to place.
    const int rest = count - added;
    if (rest <= 0)
        return;
    // After a whole-stack drag the source is normally empty and takes the rest as a new stack with
    // the same values. After a split it still holds the other half, so the rest goes through the
    // container instead.
    Slot* source = m_InitialSlot.Get();
    if (source && source->ItemHolder() && !source->HasItem())
        source->ItemHolder()->SetItem(SavableItem::Create(data, rest, &values));
    else
        ReturnToSource(data, rest, nullptr);
}

void ItemDragHandler::Exchange(Slot& target)
{
    Slot* source = m_InitialSlot.Get();
    const std::shared_ptr<SavableItem> targetItem = target.CurrentItem();
    // An exchange has to be allowed both ways. DropOnSlot has checked the dragged item against the
    // target; this checks the target's item against the source.
    if (!source || !source->AllowsItem(targetItem.get()))
    {
        PutBack();
        return;
    }
    if (source->ItemHolder() && !source->HasItem())
    {
        // The target lets go of its item first, so no instance is ever in two holders.
        target.ItemHolder()->SetItem(m_DraggedItem);
        source->ItemHolder()->SetItem(targetItem);
        return;
    }
    // A split half cannot change places with a whole stack: it goes home instead.
    const ItemData* data = m_DraggedItem->ItemData();
    // Going home by count needs a definition. Without one, PutBack finds the source just as
    // unavailable and logs a warning.
    if (!data)
    {
        PutBack();
        return;
    }
    const int count = m_DraggedItem->CurrentInStack();
    int added = 0;
    // The count is offered to the source container as a whole. If 2 of 3 fit, ReturnToSource tries
    // the last one again and then offers it to the world.
    if (ItemContainer* container = m_InitialContainer.Get())
        container->TryAddItem(*data, count, added);
    if (count - added > 0)
        ReturnToSource(*data, count - added, nullptr);
}

// Does not clear m_DraggedItem, so callers follow it with StopDragging; a second call would return
// the same item again.
void ItemDragHandler::PutBack()
{
    if (!m_DraggedItem)
        return;
    Slot* source = m_InitialSlot.Get();
    // An empty source gets the very same instance back. An occupied one, as after a split, must
    // not be overwritten, so the count returns through the container with copied property values.
    if (source && source->ItemHolder() && !source->HasItem())
    {
        source->ItemHolder()->SetItem(m_DraggedItem);
        return;
    }
    const ItemData* data = m_DraggedItem->ItemData();
    if (!data)
    {
        engine::Log::Warning("The dragged item '" + m_DraggedItem->Name() +
                             "' has no definition and could not be put back.");
        return;
    }
    const std::vector<ItemProperty::Value> values = ItemProperty::CloneAll(m_DraggedItem->CurrentPropertyValues());
    ReturnToSource(*data, m_DraggedItem->CurrentInStack(), &values);
}

void ItemDragHandler::ReturnToSource(const ItemData& data, int count, const std::vector<ItemProperty::Value>* values)
{
    // If the container is gone, `added` stays 0 and nothing can be thrown, so the whole count ends
    // in the warning.
    ItemContainer* container = m_InitialContainer.Get();
    int added = 0;
    if (container)
    {
        if (values)
            container->TryAddItem(data, count, *values, added);
        else
            container->TryAddItem(data, count, added);
    }
    const int rest = count - added;
    if (rest <= 0)
        return;
    // The source filled up while the item was away: the world is the last place it can go.
    bool thrown = false;
    if (container && m_InitialSlot)
        PlayerDroppedItem.Send(*container, *m_InitialSlot, SavableItem::Create(data, rest, values), thrown);
    if (!thrown)
        engine::Log::Warning(engine::NumberText::Whole(rest) + " × '" + data.m_Name + "' did not fit back into '" +
                             (container ? container->ContainerName() : std::string()) + "' and were lost.");
}

void ItemDragHandler::MakePicture(engine::PointerEventData& data, Slot& slot)
{
    engine::UiNode slotNode, iconNode;
    // A slot that cannot be located in a canvas gets no picture, but the drag goes on: MovePicture
    // and StopDragging both accept a missing one.
    if (!engine::UiTree::Locate(slot.GetGameObject(), slotNode) || !slotNode.canvas)
        return;
    const bool iconShown = slot.m_ItemIcon && engine::UiTree::Locate(slot.m_ItemIcon->GetGameObject(), iconNode);
    const engine::UiRect rect = iconShown ? iconNode.rect : slotNode.rect;
    engine::Canvas& canvas = *slotNode.canvas;
    const float scale = canvas.ScaleFactor();

    engine::GameObject* picture = GetScene().CreateObject("Dragged Item", &canvas.GetTransform());
    auto* rt = picture->AddComponent<engine::RectTransform>();
    rt->SetAnchors(engine::Vector2(0.f), engine::Vector2(0.f));
    rt->SetPivot(engine::Vector2(0.5f));
    // Divided by the canvas scale, which is applied again on screen: at scale 2, a rectangle 100
    // wide gets a size of 50.
    rt->SetSizeDelta(rect.Size() / scale);
    auto* image = picture->AddComponent<engine::Image>();
    // Neither the image nor the group may take raycasts, or the picture would lie under the
    // pointer at the end of the drag and hide the target slot.
    image->SetRaycastTarget(false);
    if (const std::shared_ptr<SavableItem> item = slot.CurrentItem(); item && item->ItemData())
    {
        const ItemIcon& look = item->ItemData()->m_Icon;
        image->SetSprite({look.m_Shape, look.m_Color, look.m_Accent});
    }
    auto* group = picture->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(m_DraggedItemAlpha);
    group->m_BlocksRaycasts = false;
    picture->GetTransform().SetLocalScale(engine::Vector3(m_DraggedItemScale, m_DraggedItemScale, 1.f));
    m_DragPicture = picture;
    // Keeps the distance from the grab point, so the picture does not jump to the pointer. With
    // the centre at x 120 and the pointer at 110 the offset is 10, and MovePicture adds it on each
    // move.
    m_DragOffset = rect.Center() - data.position;
    MovePicture(data.position);
}

void ItemDragHandler::MovePicture(const engine::Vector2& pointer)
{
    engine::GameObject* picture = m_DragPicture.Get();
    if (!picture)
        return;
    const engine::Transform* parent = picture->GetTransform().Parent();
    // MakePicture hangs the picture directly under its canvas, so the parent is where the canvas
    // is looked up.
    const engine::Canvas* canvas = parent ? parent->GetGameObject().GetComponent<engine::Canvas>() : nullptr;
    if (auto* rt = picture->GetComponent<engine::RectTransform>(); rt && canvas)
        rt->SetAnchoredPosition(canvas->ScreenToCanvas(pointer + m_DragOffset));
}

void ItemDragHandler::StopDragging(bool refreshSource)
{
    // Has to come before the reset of m_InitialSlot below, which forgets the slot to redraw.
    if (refreshSource)
        if (Slot* source = m_InitialSlot.Get())
            source->Refresh();
    if (engine::GameObject* picture = m_DragPicture.Get())
    {
        // Hidden now, gone at the end of the frame.
        picture->SetActive(false);
        GetScene().GetEngine().Destroy(picture);
    }
    m_DragPicture.Reset();
    m_Dragging = false;
    // Gives up the drag's own reference, so whoever took the item must hold theirs by now.
    m_DraggedItem.reset();
    m_InitialSlot.Reset();
    m_InitialContainer.Reset();
}

} // namespace vh
