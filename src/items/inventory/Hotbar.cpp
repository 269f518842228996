/*
 * Keeps one slot of a hotbar container selected and tries to put that slot's item into the
 * player's hands. Taps, digit keys, scrolling, the end of sleep and a refresh of the selected slot
 * all lead to TrySelectSlot, which equips first and then moves the scale and the frame. Start has
 * to bind a container before that can work: without one SlotCount is 0 and a selection returns
 * false. The callbacks it registers capture this object, so OnDestroy takes them back.
 */
#include "items/inventory/Hotbar.h"

#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/inventory/InventoryController.h"
#include "items/ui/GUIController.h"
#include "items/ui/ItemContainer.h"
#include "items/ui/Slot.h"

#include <algorithm>
#include <cmath>

namespace vh
{

void Hotbar::Configure(const engine::Config& c)
{
    c.Read("m_FirstSelected", m_FirstSelected);
    c.Read("m_EnableScrolling", m_EnableScrolling);
    c.Read("m_ScrollThreeshold", m_ScrollThreeshold);
    c.Read("m_SelectByDigits", m_SelectByDigits);
    c.Read("m_SelectedSlotScale", m_SelectedSlotScale);
    c.Read("m_FrameColor", m_FrameColor);
    if (c.Has("m_FrameSprite"))
    {
        const engine::Config sprite = c.Child("m_FrameSprite");
        sprite.Read("shape", m_FrameSprite.m_Shape);
        sprite.Read("color", m_FrameSprite.m_Color);
        sprite.Read("accent", m_FrameSprite.m_Accent);
    }
    c.ReadRef("m_HotbarContainer", m_HotbarContainer);
    // At a threshold of zero, the "not enough yet" test in Update could not hold and the selection
    // would step every frame. A negative one would also give std::clamp a low bound above its high
    // bound, which is undefined.
    if (m_ScrollThreeshold <= 0.f)
        c.Fail("m_ScrollThreeshold", "must be larger than zero");
}

void Hotbar::Start()
{
    GameController* game = GameController::Instance();
    if (PlayerEventHandler* player = game ? game->LocalPlayer() : nullptr)
    {
        m_Player = player;
        player->DestroyEquippedItem.SetTryer([this] { return Try_DestroyEquippedItem(); });
        m_SleepStopped = player->Sleep.AddStopListener([this] { TrySelectSlot(0); });
    }

    ItemContainer* container = m_HotbarContainer.Get();
    if (!container)
        if (const GUIController* gui = GUIController::Instance())
            container = gui->GetContainer("Hotbar");
    if (!container)
    {
        engine::Log::Warning("The hotbar on '" + GetGameObject().Name() + "' has no \"Hotbar\" collection.");
        return;
    }
    m_Container = container;
    m_PointerUp = container->Slot_PointerUp.AddListener(
        [this](engine::PointerEventData& data, Slot& slot) { On_SlotPointerUp(data, slot); });
    m_Refreshed = container->Slot_Refreshed.AddListener([this](Slot& slot) { On_SlotRefreshed(slot); });
    // The frame has to exist before the first selection, because ShowFrame does nothing without
    // one.
    MakeFrame();
    StartRoutine(C_SelectFirst());
}

void Hotbar::OnDestroy()
{
    if (PlayerEventHandler* player = m_Player.Get())
    {
        player->Sleep.RemoveStopListener(m_SleepStopped);
        player->DestroyEquippedItem.SetTryer({});
    }
    if (ItemContainer* container = m_Container.Get())
    {
        container->Slot_PointerUp.RemoveListener(m_PointerUp);
        container->Slot_Refreshed.RemoveListener(m_Refreshed);
    }
    // ShowFrame hangs the frame under a slot rather than under this object, so it is destroyed
    // explicitly.
    if (engine::GameObject* frame = m_Frame.Get())
        GetScene().GetEngine().Destroy(frame);
}

engine::Routine Hotbar::C_SelectFirst()
{
    // The holders are filled by the kit or the restore when the scene starts, so the hands wait a frame.
    co_await engine::NextFrame();
    TrySelectSlot(m_FirstSelected);
}

void Hotbar::MakeFrame()
{
    engine::GameObject* frame = GetScene().CreateObject("Frame");
    auto* rt = frame->AddComponent<engine::RectTransform>();
    // Anchors from 0 to 1 with a zero size delta stretch the frame over its parent, so it takes
    // the size of whichever slot it is moved to.
    rt->SetAnchors(engine::Vector2(0.f), engine::Vector2(1.f));
    rt->SetSizeDelta(engine::Vector2(0.f));
    auto* image = frame->AddComponent<engine::Image>();
    image->m_Color = m_FrameColor;
    image->SetSprite(m_FrameSprite);
    image->SetRaycastTarget(false);
    frame->SetActive(false);
    m_Frame = frame;
}

int Hotbar::SlotCount() const
{
    const ItemContainer* container = m_Container.Get();
    if (!container)
        return 0;
    // The smaller count keeps an index valid in both lists: 6 slots with 4 holders give 4
    // selectable slots.
    return static_cast<int>(std::min(container->Slots().size(), container->ItemHolders().size()));
}

int Hotbar::IndexOf(const Slot& slot) const
{
    const ItemContainer* container = m_Container.Get();
    if (!container)
        return -1;
    const std::vector<Slot*> slots = container->Slots();
    for (int i = 0; i < SlotCount(); ++i)
        if (slots[static_cast<std::size_t>(i)] == &slot)
            return i;
    return -1;
}

bool Hotbar::TrySelectSlot(int index)
{
    const int count = SlotCount();
    if (count == 0)
        return false;
    // std::clamp needs its low bound not to exceed the high one, hence the early return for no
    // slots. With 6 slots, the digit 9 arrives as index 8 and selects index 5.
    index = std::clamp(index, 0, count - 1);
    Slot* slot = m_Container->Slots()[static_cast<std::size_t>(index)];

    // Equipping may change the slot, whose refresh would select it again from inside this call.
    m_Selecting = true;
    // The result of the attempt is not used, so the slot becomes the selected one even when the
    // equip is refused.
    if (PlayerEventHandler* player = m_Player.Get())
        player->ChangeEquippedItem.Try(slot->CurrentItem(), false);
    m_Selecting = false;

    Slot* previous = m_SelectedSlot.Get();
    // A slot that is selected again, as after a refresh, must not be told to shrink just before it
    // is told to grow.
    if (previous && previous != slot)
        previous->ScaleTo(1.f, kDeselectSeconds);
    slot->ScaleTo(m_SelectedSlotScale, kSelectSeconds);
    ShowFrame(*slot);
    m_SelectedSlot = slot;
    m_LastIndex = index;
    return true;
}

void Hotbar::ShowFrame(Slot& slot)
{
    engine::GameObject* frame = m_Frame.Get();
    if (!frame)
        return;
    // First child of the slot: over its background, under its icon and texts, and always its size.
    frame->GetTransform().SetParent(&slot.GetTransform(), false);
    frame->GetTransform().SetSiblingIndex(0);
    frame->GetTransform().SetLocalScale(engine::Vector3(1.f));
    frame->SetActive(true);
}

void Hotbar::On_SlotPointerUp(engine::PointerEventData& data, Slot& slot)
{
    // Letting go at the end of a drag is not a tap, and tapping the selected slot would change
    // nothing.
    if (data.dragging || &slot == m_SelectedSlot.Get())
        return;
    const engine::GameObject* under = data.pointerCurrentRaycast.Get();
    // The pointer may be over a child of the slot, so the search goes up through the parents. A
    // press that is released over another slot is dropped here.
    if (!under || under->GetComponentInParent<Slot>() != &slot)
        return;
    if (const int index = IndexOf(slot); index >= 0)
        TrySelectSlot(index);
}

void Hotbar::On_SlotRefreshed(Slot& slot)
{
    // TrySelectSlot sets m_LastIndex together with m_SelectedSlot, so this index still names the
    // refreshed slot.
    if (!m_Selecting && &slot == m_SelectedSlot.Get())
        TrySelectSlot(m_LastIndex);
}

void Hotbar::Update()
{
    if (engine::Time::TimeScale() <= kMinTimeScale)
        return;
    PlayerEventHandler* player = m_Player.Get();
    if (player && player->SelectBuildable.Active())
        return;

    // Digit 1 stands for index 0, and the sum relies on consecutive key codes after Alpha0. These
    // keys come before the inventory check below, so they also work while the inventory screen is
    // open.
    if (m_SelectByDigits)
        for (int digit = 1; digit <= 9; ++digit)
            if (engine::Input::GetKeyDown(
                    static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha0) + digit)))
                TrySelectSlot(digit - 1);

    const InventoryController* inventory = InventoryController::Instance();
    if (!m_EnableScrolling || !player || (inventory && !inventory->IsClosed()))
        return;
    // Small inputs add up over frames. At a threshold of 0.3, a first input of 0.2 is not enough,
    // and a second makes 0.4, which is clamped to 0.3 and steps once. The clamp also limits one
    // large input to a single step.
    m_CurScrollValue =
        std::clamp(m_CurScrollValue + player->ScrollValue.Get(), -m_ScrollThreeshold, m_ScrollThreeshold);
    if (std::abs(m_CurScrollValue) < m_ScrollThreeshold)
        return;
    const int count = SlotCount();
    if (count > 0)
    {
        const int step = m_CurScrollValue > 0.f ? 1 : -1;
        // The remainder in C++ keeps the sign, so count is added before the second one. With 6
        // slots, 5 + 1 wraps to 0, and 0 - 1 gives -1, then 5. An index of -1, before the first
        // selection, counts as 0.
        TrySelectSlot(((std::max(m_LastIndex, 0) + step) % count + count) % count);
    }
    m_CurScrollValue = 0.f;
}

// The slot is found by the item instance, not by its name. When no hotbar slot holds it the result
// is false, although the unequip attempt has been made by then.
bool Hotbar::Try_DestroyEquippedItem()
{
    PlayerEventHandler* player = m_Player.Get();
    const std::shared_ptr<SavableItem> item = player ? player->EquippedItem.Get() : nullptr;
    if (!item)
        return false;
    player->ChangeEquippedItem.Try(nullptr, true);
    if (ItemContainer* container = m_Container.Get())
        for (Slot* slot : container->Slots())
            if (ItemHolder* holder = slot->ItemHolder(); holder && holder->CurrentItem() == item)
            {
                holder->SetItem(nullptr);
                return true;
            }
    return false;
}

} // namespace vh
