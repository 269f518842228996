/*
 * Binds a series of slots to item holders and passes slot events and item changes through one
 * object. CollectSlots gathers the existing slots once; Setup then pairs slot i with holder i and
 * subscribes to it, so only bound slots have their events sent on. Adding, removing by name and
 * counting are handed to CollectionUtils with the current slots, while removing one exact instance
 * is done here. The order of m_Slots ties slots to holders.
 */
#include "items/ui/ItemContainer.h"

#include "core/GameController.h"
#include "engine/core/Config.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "items/CollectionUtils.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/ui/GUIController.h"
#include "items/ui/ItemDragHandler.h"
#include "items/ui/Slot.h"

namespace vh
{

void ItemContainer::Configure(const engine::Config& c)
{
    c.Read("_Name", m_Name);
    c.ReadRef("m_Window", m_Window);
    c.Read("m_SlotTemplate", m_SlotTemplate);
    c.ReadRef("m_SlotsParent", m_SlotsParent);
    c.Read("m_PreviewSize", m_PreviewSize);
    c.Read("m_RequiredCategories", m_RequiredCategories);
    c.Read("m_RequiredProperties", m_RequiredProperties);
    if (m_PreviewSize < 0)
        c.Fail("m_PreviewSize", "must not be negative");
}

void ItemContainer::Awake()
{
    // Layouts built while the game runs join the interface like those of the scene.
    if (GUIController* gui = GUIController::Instance())
        gui->AddContainer(*this);
    // Watch skips a container it already knows, so this call and the handler's own Start may both
    // reach it.
    if (ItemDragHandler* drag = ItemDragHandler::Instance())
        drag->Watch(*this);
    CollectSlots();
    // Slots collected above count towards the preview: with 3 found and m_PreviewSize 5, two are
    // made. A failed MakeSlot must end the loop, because the count would never be reached.
    if (!m_SlotTemplate.empty() && engine::ContentLoader::TemplateExists(m_SlotTemplate))
        while (static_cast<int>(m_Slots.size()) < m_PreviewSize && MakeSlot())
        {
        }
}

// The listeners capture a bare `this`, so they have to leave the slots before the container is
// gone.
void ItemContainer::OnDestroy() { UnsubscribeAll(); }

void ItemContainer::CollectSlots()
{
    // Runs once, whether Awake or Setup gets here first. A second scan would adopt the same slots
    // again and list them twice.
    if (m_Collected)
        return;
    m_Collected = true;
    for (Slot* slot : GetGameObject().GetComponentsInChildren<Slot>(true))
        Adopt(*slot);
}

void ItemContainer::Adopt(Slot& slot)
{
    slot.SetParent(this);
    // An empty list here leaves the slot's own restrictions standing.
    if (!m_RequiredCategories.empty())
        slot.m_RequiredCategories = m_RequiredCategories;
    if (!m_RequiredProperties.empty())
        slot.m_RequiredProperties = m_RequiredProperties;
    m_Slots.emplace_back(&slot);
}

Slot* ItemContainer::MakeSlot()
{
    engine::GameObject* parent = m_SlotsParent ? m_SlotsParent.Get() : &GetGameObject();
    engine::GameObject* made = engine::ContentLoader::Instantiate(GetScene(), m_SlotTemplate, &parent->GetTransform());
    if (!made)
        return nullptr;
    // The Slot may sit below the template's root, so position, scale and activation are applied to
    // `made`, not to the slot's object.
    Slot* slot = made->GetComponentInChildren<Slot>(true);
    if (!slot)
    {
        engine::Log::Error("The slot template '" + m_SlotTemplate + "' of the container '" + m_Name +
                           "' has no Slot component.");
        // Destroyed before returning, so a template without a Slot leaves no stray object under
        // the parent.
        GetScene().GetEngine().Destroy(made);
        return nullptr;
    }
    if (auto* rt = made->GetComponent<engine::RectTransform>())
        rt->SetAnchoredPosition(engine::Vector2(0.f));
    made->GetTransform().SetLocalScale(engine::Vector3(1.f));
    made->SetActive(true);
    Adopt(*slot);
    return slot;
}

// Replaces the whole binding with a list of one, so each slot after the first is unbound and
// hidden.
void ItemContainer::Setup(std::shared_ptr<ItemHolder> holder)
{
    std::vector<std::shared_ptr<ItemHolder>> holders;
    holders.push_back(std::move(holder));
    Setup(std::move(holders));
}

void ItemContainer::Setup(std::vector<std::shared_ptr<ItemHolder>> holders)
{
    // Both checks come before any change, so a refused call leaves the former binding as it was.
    if (!engine::Engine::CurrentOrNull())
    {
        engine::Log::Error(NotPlayingError);
        return;
    }
    if (m_SlotTemplate.empty() || !engine::ContentLoader::TemplateExists(m_SlotTemplate))
    {
        engine::Log::Error(NoTemplateError);
        return;
    }
    // Covers a Setup that runs ahead of Awake. Null references are dropped next, because the loops
    // below count entries and dereference them.
    CollectSlots();
    std::erase_if(m_Slots, [](const engine::Ref<Slot>& s) { return !s; });

    m_ItemHolders = std::move(holders);
    // Old listeners go before new ones are added; otherwise a slot bound again would send each
    // event on twice.
    UnsubscribeAll();
    // Five holders and three slots make two more. If a slot cannot be made, the holders beyond the
    // last slot stay in m_ItemHolders without being shown.
    while (m_Slots.size() < m_ItemHolders.size())
        if (!MakeSlot())
            break;

    for (std::size_t i = 0; i < m_Slots.size(); ++i)
    {
        Slot& slot = *m_Slots[i];
        if (i < m_ItemHolders.size())
        {
            // Brings back a slot that an earlier, shorter binding had hidden.
            if (!slot.GetGameObject().ActiveSelf())
                slot.GetGameObject().SetActive(true);
            slot.LinkWithHolder(m_ItemHolders[i]);
            Subscribe(slot);
        }
        else
        {
            // A hidden slot still bound to an old owner's holder would take items meant for nobody.
            slot.LinkWithHolder(nullptr);
            slot.GetGameObject().SetActive(false);
        }
    }
    m_SetUp = true;
}

// The position in `handles` is an agreement with UnsubscribeAll: 3 is Select and 7 is Deselect,
// for example. A change to the order here has to be made there too.
void ItemContainer::Subscribe(Slot& slot)
{
    SlotSubscription s;
    s.slot = &slot;
    s.handles[0] = slot.Refreshed.AddListener([this](Slot& x) { Slot_Refreshed.Send(x); });
    s.handles[1] =
        slot.PointerDown.AddListener([this](engine::PointerEventData& d, Slot& x) { Slot_PointerDown.Send(d, x); });
    s.handles[2] =
        slot.PointerUp.AddListener([this](engine::PointerEventData& d, Slot& x) { Slot_PointerUp.Send(d, x); });
    s.handles[3] = slot.Select.AddListener([this](engine::BaseEventData& d, Slot& x) { Slot_Select.Send(d, x); });
    s.handles[4] =
        slot.BeginDrag.AddListener([this](engine::PointerEventData& d, Slot& x) { Slot_BeginDrag.Send(d, x); });
    s.handles[5] = slot.Drag.AddListener([this](engine::PointerEventData& d, Slot& x) { Slot_Drag.Send(d, x); });
    s.handles[6] = slot.EndDrag.AddListener([this](engine::PointerEventData& d, Slot& x) { Slot_EndDrag.Send(d, x); });
    s.handles[7] = slot.Deselect.AddListener([this](engine::BaseEventData& d, Slot& x) { Slot_Deselect.Send(d, x); });
    m_Subscriptions.push_back(std::move(s));
}

void ItemContainer::UnsubscribeAll()
{
    // A slot whose reference has gone null is passed over, and its record is dropped with the
    // rest.
    for (SlotSubscription& s : m_Subscriptions)
        if (Slot* slot = s.slot.Get())
        {
            slot->Refreshed.RemoveListener(s.handles[0]);
            slot->PointerDown.RemoveListener(s.handles[1]);
            slot->PointerUp.RemoveListener(s.handles[2]);
            slot->Select.RemoveListener(s.handles[3]);
            slot->BeginDrag.RemoveListener(s.handles[4]);
            slot->Drag.RemoveListener(s.handles[5]);
            slot->EndDrag.RemoveListener(s.handles[6]);
            slot->Deselect.RemoveListener(s.handles[7]);
        }
    m_Subscriptions.clear();
}

std::vector<Slot*> ItemContainer::Slots() const
{
    // Null references are left out, so after a slot is destroyed a position in this list need not
    // match the holder's index.
    std::vector<Slot*> out;
    out.reserve(m_Slots.size());
    for (const engine::Ref<Slot>& slot : m_Slots)
        if (slot)
            out.push_back(slot.Get());
    return out;
}

bool ItemContainer::TryAddItem(const ItemData& data, int amount, int& added)
{
    // A partial placement is also a success: if 4 of 10 fit, `added` is 4, the result is true and
    // the caller has to deal with the other 6.
    added = CollectionUtils::AddItem(data, amount, Slots());
    return added > 0;
}

bool ItemContainer::TryAddItem(const ItemData& data, int amount)
{
    int added = 0;
    return TryAddItem(data, amount, added);
}

bool ItemContainer::TryAddItem(std::string_view name, int amount, int& added)
{
    // Set first, so `added` is 0 on each early return.
    added = 0;
    const GameController* game = GameController::Instance();
    const ItemDatabase* database = game ? game->GetItemDatabase() : nullptr;
    if (!database)
    {
        engine::Log::Warning("No item database is loaded: '" + std::string(name) + "' was not added to '" + m_Name +
                             "'.");
        return false;
    }
    const ItemData* data = database->FindItemByName(name);
    // An unknown name gives false without a warning here, unlike a missing database.
    return data && TryAddItem(*data, amount, added);
}

bool ItemContainer::TryAddItem(std::string_view name, int amount)
{
    int added = 0;
    return TryAddItem(name, amount, added);
}

bool ItemContainer::TryAddItem(const std::shared_ptr<SavableItem>& item)
{
    int added = 0;
    return TryAddItem(item, added);
}

bool ItemContainer::TryAddItem(const std::shared_ptr<SavableItem>& item, int& added)
{
    added = 0;
    // Placement works from the definition, so an item without one is refused.
    if (!item || !item->ItemData())
        return false;
    const std::vector<ItemProperty::Value> values = ItemProperty::CloneAll(item->CurrentPropertyValues());
    return TryAddItem(*item->ItemData(), item->CurrentInStack(), values, added);
}

bool ItemContainer::TryAddItem(const ItemData& data, int amount, const std::vector<ItemProperty::Value>& values,
                               int& added)
{
    added = CollectionUtils::AddItem(data, amount, Slots(), &values);
    return added > 0;
}

void ItemContainer::RemoveItems(std::string_view name, int amount)
{
    int removed = 0;
    RemoveItems(name, amount, removed);
}

void ItemContainer::RemoveItems(std::string_view name, int amount, int& removed)
{
    removed = CollectionUtils::RemoveItems(name, amount, Slots());
}

int ItemContainer::GetItemCount(std::string_view name) const { return CollectionUtils::GetItemCount(name, Slots()); }

bool ItemContainer::TryRemoveItem(const SavableItem* item)
{
    if (!item)
        return false;
    // Compared by address, so another stack of the same item does not match. The holder is emptied
    // whatever the count, and its reference is released: a caller that needs the item afterwards
    // must hold its own shared_ptr.
    for (Slot* slot : Slots())
        if (ItemHolder* holder = slot->ItemHolder(); holder && holder->CurrentItem().get() == item)
        {
            holder->SetItem(nullptr);
            return true;
        }
    return false;
}

bool ItemContainer::IsOpen() const
{
    // A visible window is not enough: until the first completed Setup the container counts as
    // closed.
    if (!m_SetUp)
        return false;
    return !m_Window || m_Window->ActiveInHierarchy();
}

} // namespace vh
