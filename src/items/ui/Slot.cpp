/*
 * Keeps one on-screen cell in step with the item holder bound to it. LinkWithHolder swaps the
 * holder and listens to its Updated message; that message leads to Refresh, which reads the
 * current item again, sets the widgets from it and sends Refreshed last. The widget references are
 * optional, so each is checked before use. The listener captures the slot's raw pointer, so it has
 * to be removed whenever the holder is let go or the slot dies. Input events are passed on with
 * the slot added.
 */
#include "items/ui/Slot.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberText.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/ui/ItemContainer.h"

#include <algorithm>

namespace vh
{
namespace
{

constexpr float kIconOffsetWithBar = 2.5f;
constexpr float kIconOffset = 0.5f;

// Does nothing when the object is missing or already in the wanted state, so frequent refreshes do
// not activate it again.
void Show(engine::GameObject* go, bool visible)
{
    if (go && go->ActiveSelf() != visible)
        go->SetActive(visible);
}

// Null when no image below the bar has a fill method; Refresh then shows the bar and leaves its
// fill alone.
engine::Image* FillOf(engine::GameObject& bar)
{
    for (engine::Image* image : bar.GetComponentsInChildren<engine::Image>(true))
        if (image->m_FillMethod != engine::FillMethod::None)
            return image;
    return nullptr;
}

} // namespace

// After OnDestroy the holder is already null and this does nothing; otherwise the listener would
// outlive the slot it points to.
Slot::~Slot()
{
    if (m_Holder)
        m_Holder->Updated.RemoveListener(m_HolderUpdated);
}

void Slot::Configure(const engine::Config& c)
{
    c.ReadRef("m_ItemIcon", m_ItemIcon);
    c.ReadRef("m_StackDisplayer", m_StackDisplayer);
    c.ReadRef("m_DurabilityBar", m_DurabilityBar);
    c.ReadRef("m_AmmoDisplayer", m_AmmoDisplayer);
    c.Read("m_RequiredCategories", m_RequiredCategories);
    c.Read("m_RequiredProperties", m_RequiredProperties);
    c.ReadRef("m_ScaleSetter", m_ScaleSetter);
    c.Read("isEquipment", isEquipment);
    c.ReadRef("equipmentObject", equipmentObject);
}

void Slot::OnDestroy()
{
    // Only let go of the holder: a dying slot has nothing left to show or tell.
    if (m_Holder)
        m_Holder->Updated.RemoveListener(m_HolderUpdated);
    m_HolderUpdated = {};
    m_Holder.reset();
}

void Slot::SetParent(ItemContainer* container) { m_Parent = container; }

void Slot::LinkWithHolder(std::shared_ptr<vh::ItemHolder> holder)
{
    if (m_Holder)
        m_Holder->Updated.RemoveListener(m_HolderUpdated);
    m_HolderUpdated = {};
    m_Holder = std::move(holder);
    // Runs for a null holder too, which clears what the old holder showed.
    Refresh();
    if (m_Holder)
        m_HolderUpdated = m_Holder->Updated.AddListener([this](vh::ItemHolder&) { Refresh(); });
}

bool Slot::HasItem() const { return m_Holder && m_Holder->HasItem(); }

std::shared_ptr<SavableItem> Slot::CurrentItem() const { return m_Holder ? m_Holder->CurrentItem() : nullptr; }

bool Slot::AllowsItem(const SavableItem* item) const
{
    if (!item)
        return false;
    for (const std::string& property : m_RequiredProperties)
        if (!item->HasProperty(property))
            return false;
    if (m_RequiredCategories.empty())
        return true;
    const std::string category = item->ItemData() ? item->ItemData()->m_Category : std::string();
    return std::find(m_RequiredCategories.begin(), m_RequiredCategories.end(), category) != m_RequiredCategories.end();
}

void Slot::Refresh()
{
    const std::shared_ptr<SavableItem> item = CurrentItem();
    // An item not bound to its definition answers no property query; show it as a bare icon.
    const bool known = item && item->Initialized();

    if (engine::Image* icon = m_ItemIcon.Get())
    {
        Show(&icon->GetGameObject(), item != nullptr);
        if (known)
        {
            const ItemIcon& look = item->ItemData()->m_Icon;
            icon->SetSprite({look.m_Shape, look.m_Color, look.m_Accent});
        }
        else
        {
            // Without this, the picture of the previous item would stay on the icon when an
            // unbound item is shown.
            icon->SetSprite({});
        }
    }

    if (engine::Text* stack = m_StackDisplayer.Get())
    {
        const bool visible = item && item->CurrentInStack() > 1;
        Show(&stack->GetGameObject(), visible);
        if (visible)
            stack->SetText(engine::NumberText::Whole(item->CurrentInStack()));
    }

    const ItemProperty::Value* durability = known ? item->GetPropertyValue("Durability") : nullptr;
    if (engine::GameObject* bar = m_DurabilityBar.Get())
    {
        Show(bar, durability != nullptr);
        if (durability)
            if (engine::Image* fill = FillOf(*bar))
                fill->SetFillAmount(durability->m_Float.Ratio());
    }
    // Only x moves and y is kept: an item with durability puts the icon at 2.5, while an item
    // without it, or a slot that has no bar, puts it at 0.5.
    if (engine::Image* icon = m_ItemIcon.Get())
        if (auto* rt = icon->GetGameObject().GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition(
                {durability && m_DurabilityBar ? kIconOffsetWithBar : kIconOffset, rt->m_AnchoredPosition.y});

    if (engine::Text* ammo = m_AmmoDisplayer.Get())
    {
        const ItemProperty::Value* rounds = known ? item->GetPropertyValue("Ammo") : nullptr;
        Show(&ammo->GetGameObject(), rounds != nullptr);
        if (rounds)
        {
            const ItemProperty::Value* hasMag = item->GetPropertyValue("Has Ammo Mag");
            // A missing "Has Ammo Mag" counts as no magazine. With 12 rounds, an item that
            // requires a magazine shows a dash until it has one, then 12; an item that requires
            // none shows 12 either way.
            const bool noMagazine = item->HasProperty("Requires Ammo Mag") && !(hasMag && hasMag->m_Bool);
            ammo->SetText(noMagazine ? "  -" : engine::NumberText::Whole(rounds->m_Int.Current()));
        }
    }

    if (engine::GameObject* placeholder = equipmentObject.Get())
        Show(placeholder, item == nullptr);

    Refreshed.Send(*this);
}

engine::RectTransform* Slot::ScaleTarget() const
{
    return m_ScaleSetter ? m_ScaleSetter.Get() : GetGameObject().GetComponent<engine::RectTransform>();
}

void Slot::ScaleTo(float scale, float seconds)
{
    // An earlier scaling is stopped first, or two routines would set the same scale in turn.
    StopRoutine(m_ScaleRoutine);
    m_ScaleRoutine = {};
    engine::RectTransform* target = ScaleTarget();
    if (!target)
        return;
    if (seconds <= 0.f || !IsActiveAndEnabled())
    {
        target->SetLocalScale(engine::Vector2(scale));
        return;
    }
    m_ScaleRoutine = StartRoutine(C_Scale(scale, seconds));
}

engine::Routine Slot::C_Scale(float scale, float seconds)
{
    engine::RectTransform* target = ScaleTarget();
    // Starts from the scale of the moment, so a scaling that replaces an unfinished one goes on
    // without a jump.
    const engine::Vector2 from = target ? target->LocalScale() : engine::Vector2(1.f);
    float elapsed = 0.f;
    while (elapsed < seconds)
    {
        co_await engine::NextFrame();
        elapsed += engine::Time::Delta();
        // The target is looked up again after each wait because it may be gone by then. From 1 to
        // 1.2 over 0.2 seconds, 0.05 seconds in gives a ratio of 0.25 and a scale of 1.05; the cap
        // at 1 makes a long last frame end at 1.2.
        if (engine::RectTransform* t = ScaleTarget())
            t->SetLocalScale(glm::mix(from, engine::Vector2(scale), std::min(elapsed / seconds, 1.f)));
    }
}

void Slot::OnPointerDown(engine::PointerEventData& data) { PointerDown.Send(data, *this); }
void Slot::OnPointerUp(engine::PointerEventData& data) { PointerUp.Send(data, *this); }
void Slot::OnSelect(engine::BaseEventData& data) { Select.Send(data, *this); }
void Slot::OnDeselect(engine::BaseEventData& data) { Deselect.Send(data, *this); }
void Slot::OnBeginDrag(engine::PointerEventData& data) { BeginDrag.Send(data, *this); }
void Slot::OnDrag(engine::PointerEventData& data) { Drag.Send(data, *this); }
void Slot::OnEndDrag(engine::PointerEventData& data) { EndDrag.Send(data, *this); }

} // namespace vh
