#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Sprite.h"

namespace vh::engine
{
class GameObject;
}

namespace vh
{

class ItemContainer;
class PlayerEventHandler;
class Slot;

// Which hotbar slot is in the player's hands. Selected by tapping a slot, by the digit keys and by the
// scroll input; the selected slot is framed and scaled, and whatever it holds is what the player holds (a
// change of the slot equips again). Installs the approver of the player's DestroyEquippedItem attempt.
class Hotbar : public engine::Component
{
public:
    int m_FirstSelected = 0;
    bool m_EnableScrolling = true;
    float m_ScrollThreeshold = 0.3f; // accumulated scroll input for one step
    bool m_SelectByDigits = true;
    float m_SelectedSlotScale = 1.f;
    engine::Color m_FrameColor{0.f, 1.f, 1.f, 1.f}; // cyan
    engine::Sprite m_FrameSprite;
    // None: the "Hotbar" collection of the interface.
    engine::Ref<ItemContainer> m_HotbarContainer;

    static constexpr float kSelectSeconds = 0.1f;
    static constexpr float kDeselectSeconds = 0.2f;
    // Below this time scale (a paused game) the keys and the scroll input do nothing.
    static constexpr float kMinTimeScale = 0.2f;

    Hotbar() = default;
    Hotbar(const Hotbar&) = delete;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Selects slot `index` (clamped to the slots there are) and equips what it holds. False when the hotbar
    // has no slots.
    bool TrySelectSlot(int index);
    // The approver of DestroyEquippedItem: unequips and empties the hotbar slot holding the equipped item.
    bool Try_DestroyEquippedItem();

    int SelectedIndex() const { return m_LastIndex; }
    Slot* SelectedSlot() const { return m_SelectedSlot.Get(); }
    engine::GameObject* Frame() const { return m_Frame.Get(); }

private:
    engine::Routine C_SelectFirst();
    void On_SlotPointerUp(engine::PointerEventData& data, Slot& slot);
    void On_SlotRefreshed(Slot& slot);
    void ShowFrame(Slot& slot);
    void MakeFrame();
    int IndexOf(const Slot& slot) const;
    int SlotCount() const;

    engine::Ref<PlayerEventHandler> m_Player;
    engine::Ref<ItemContainer> m_Container;
    engine::Ref<Slot> m_SelectedSlot;
    engine::Ref<engine::GameObject> m_Frame;
    int m_LastIndex = -1;
    float m_CurScrollValue = 0.f;
    bool m_Selecting = false;
    ListenerHandle m_PointerUp;
    ListenerHandle m_Refreshed;
    ListenerHandle m_SleepStopped;
};

} // namespace vh
