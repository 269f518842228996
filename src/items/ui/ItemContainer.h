#pragma once

#include "core/ListenerHandle.h"
#include "core/Message.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"
#include "items/ItemProperty.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{
class GameObject;
}

namespace vh
{

class ItemHolder;
class SavableItem;
class Slot;
struct ItemData;

// A named on-screen collection of slots ("Inventory", "Hotbar", "Loot", …), bound one to one to holders
// that a game component owns. Every way of adding places items by the one placement rule, over the slots in
// display order. A container may be bound again at any time to other holders.
class ItemContainer : public engine::Component
{
public:
    // The collection name by which code finds it. Written "_Name" in content (an identifier starting with
    // an underscore and a capital is reserved in C++, so the member is named m_Name).
    std::string m_Name;
    // Opens and closes it; none: open whenever set up.
    engine::Ref<engine::GameObject> m_Window;
    // The template (content/templates/<name>.json) extra slots are made from, and where they go (none: the
    // container's own object).
    std::string m_SlotTemplate;
    engine::Ref<engine::GameObject> m_SlotsParent;
    // Slots there are before any binding, made from the template when the container is built.
    int m_PreviewSize = 0;
    // Given to every slot of the container when they are listed (only when not empty).
    std::vector<std::string> m_RequiredCategories;
    std::vector<std::string> m_RequiredProperties;

    // Re-sent from every bound slot, so one listener per container suffices.
    Message<Slot&> Slot_Refreshed;
    Message<engine::PointerEventData&, Slot&> Slot_PointerDown;
    Message<engine::PointerEventData&, Slot&> Slot_PointerUp;
    Message<engine::BaseEventData&, Slot&> Slot_Select;
    Message<engine::BaseEventData&, Slot&> Slot_Deselect;
    Message<engine::PointerEventData&, Slot&> Slot_BeginDrag;
    Message<engine::PointerEventData&, Slot&> Slot_Drag;
    Message<engine::PointerEventData&, Slot&> Slot_EndDrag;

    static constexpr const char* NotPlayingError =
        "You can't create the container when the application is not playing.";
    static constexpr const char* NoTemplateError =
        "You tried to create slots for this container, but the slot template is null / not assigned in the inspector!";

    ItemContainer() = default;
    ItemContainer(const ItemContainer&) = delete;

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void OnDestroy() override;

    const std::string& ContainerName() const { return m_Name; }

    // Binds the container to `holders`: slot i shows holder i; missing slots are made from the template
    // (position zero, scale one), surplus slots are hidden and unbound. Logs and does nothing without a
    // template.
    void Setup(std::vector<std::shared_ptr<ItemHolder>> holders);
    void Setup(std::shared_ptr<ItemHolder> holder);

    // Every form returns true when at least one item was placed.
    bool TryAddItem(const ItemData& data, int amount, int& added);
    bool TryAddItem(const ItemData& data, int amount);
    // By name in the game's item database; false when it holds no such item.
    bool TryAddItem(std::string_view name, int amount, int& added);
    bool TryAddItem(std::string_view name, int amount);
    // The whole stack of an existing instance, with copies of its property values; the instance itself is
    // not touched (a caller that moves it empties its old holder). `added` tells how many were placed.
    bool TryAddItem(const std::shared_ptr<SavableItem>& item);
    bool TryAddItem(const std::shared_ptr<SavableItem>& item, int& added);
    // A count of a definition with the given property values for new stacks.
    bool TryAddItem(const ItemData& data, int amount, const std::vector<ItemProperty::Value>& values, int& added);

    void RemoveItems(std::string_view name, int amount);
    void RemoveItems(std::string_view name, int amount, int& removed);
    int GetItemCount(std::string_view name) const;
    // Empties the first slot holding this very instance.
    bool TryRemoveItem(const SavableItem* item);

    bool IsOpen() const;
    bool IsSetUp() const { return m_SetUp; }

    // Every slot in display order (hidden surplus slots included; they are unbound).
    std::vector<Slot*> Slots() const;
    const std::vector<std::shared_ptr<ItemHolder>>& ItemHolders() const { return m_ItemHolders; }

private:
    struct SlotSubscription
    {
        engine::Ref<Slot> slot;
        ListenerHandle handles[8];
    };

    void CollectSlots();
    void Adopt(Slot& slot);
    Slot* MakeSlot();
    void Subscribe(Slot& slot);
    void UnsubscribeAll();

    std::vector<std::shared_ptr<ItemHolder>> m_ItemHolders;
    std::vector<engine::Ref<Slot>> m_Slots;
    std::vector<SlotSubscription> m_Subscriptions;
    bool m_SetUp = false;
    bool m_Collected = false;
};

} // namespace vh
