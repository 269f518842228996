#pragma once

#include "core/ListenerHandle.h"
#include "core/SoundSet.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

#include <memory>
#include <string>
#include <vector>

namespace vh::engine
{
class GameObject;
class Image;
class Text;
} // namespace vh::engine

namespace vh
{

class GUIController;
class InventoryController;
class ItemContainer;
class ItemHolder;
class ItemUnload;
class PlayerEventHandler;
class SavableItem;
class Slot;

// The window that shows a tapped item (name, icon, descriptions, durability, magazine) and what can be done
// with it: eat or drink, dismantle, split, drop, unload. It opens on a release over the selected slot of any
// collection while the inventory is open, follows every change of that slot's item, and closes when the slot
// empties or another element than a slot with an item (or the window itself) is selected. The same consume
// rules serve the item in the player's hands (On_ConsumeClickedEat), which a press of "Quick Use" (the key, or
// the build menu's quick eat/drink button) eats or drinks.
class ItemInspector : public engine::Component
{
public:
    // {0} is the item's name in the current language.
    static constexpr const char* EmptyMessage = "<color=red>{0}</color> is empty";
    static constexpr const char* DismantledMessage = "<color=yellow>{0}</color> has been dismantled";
    static constexpr const char* MagazinePrefix = "Magazine: ";
    static constexpr float MessageLineHeight = 16.f;
    static constexpr float ConsumeInterval = 1.f;
    static constexpr const char* QuickUseButton = "Quick Use";
    // The two labels the inspector writes itself (Turkish, English); the others are the in-game menu's.
    static constexpr const char* SplitTurkish = "BÖL";
    static constexpr const char* SplitEnglish = "SPLIT";
    static constexpr const char* UnloadTurkish = "BOŞALT";
    static constexpr const char* UnloadEnglish = "UNLOAD";

    engine::Ref<Slot> InspectedSlot;
    engine::Ref<engine::GameObject> m_Window;
    // Closed when the window opens (the recipe view); may be unset.
    engine::Ref<engine::GameObject> m_Window2;
    // The recipe inspector, whose selection is cleared when an item is inspected; may be unset.
    engine::Ref<engine::GameObject> Inspector;
    engine::Ref<engine::Text> m_ItemName;
    engine::Ref<engine::Text> m_MainDescription;
    engine::Ref<engine::Text> m_SecondaryDescription;
    engine::Ref<engine::Text> m_ThirdDescription;
    engine::Ref<engine::Image> m_Icon;
    // The bar's object, shown and hidden whole; its fill is the first image below it with a fill method.
    engine::Ref<engine::GameObject> m_DurabilityBar;
    engine::Ref<engine::Text> m_Magazine;
    engine::Ref<engine::GameObject> m_DropButton;
    engine::Ref<engine::GameObject> m_ConsumeButton;
    engine::Ref<engine::GameObject> m_DismantleButton;
    engine::Ref<engine::GameObject> m_SplitButton;
    engine::Ref<engine::GameObject> m_UnloadButton;
    engine::Ref<engine::Text> m_SplitLabel;
    engine::Ref<engine::Text> m_UnloadLabel;
    SoundSet m_ItemDropAudio{{"item_drop"}};
    SoundSet m_DismantleAudio{{"dismantle"}};
    float m_ConsumeVolume = 0.6f;
    // None: the "Inventory" collection.
    engine::Ref<ItemContainer> m_InventoryContainer;
    // The build menu, whose action buttons are reset when an item is used up; none: the scene's
    // "CustomBuildingMenu", if it has one.
    engine::Ref<engine::GameObject> CR;
    double m_LastConsumeTime = 0.0;

    ItemInspector() = default;
    ItemInspector(const ItemInspector&) = delete;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The current scene's instance, or null.
    static ItemInspector* Instance();

    bool IsOpen() const;
    // The inspected slot's item, or null.
    std::shared_ptr<SavableItem> InspectedItem() const;

    void ShowInfo(const SavableItem& item);
    // Closes the window unless a slot holding an item is selected.
    void HideLan();

    // The buttons. Each answers false when it did nothing; LastRefusal() then says why.
    bool On_ConsumeClicked();
    bool On_ConsumeClickedEat();
    bool On_DismantleClicked();
    bool On_SplitClicked();
    bool On_DropClicked();
    bool On_UnloadClicked();

    // Why the last press did nothing ("" after one that acted), and how many presses there were.
    const std::string& LastRefusal() const { return m_LastRefusal; }
    int PressCount() const { return m_PressCount; }
    // The button objects that are shown, by their actions' names ("consume", "dismantle", …), in this order.
    std::vector<std::string> VisibleButtons() const;
    engine::GameObject* Button(const std::string& action) const;

    // The drink a container is left with: "Container Amount" − "Consume Amount", taken as the shortest decimal
    // forms of both, rounded half to even at one decimal; never -0.
    static float DrinkLeft(float amount, float consumed);

private:
    void Watch(ItemContainer& container);
    void On_Slot_PointerUp(engine::PointerEventData& data, Slot& slot);
    void Inspect(Slot& slot);
    void Close();
    void Forget();
    // Closes unless a slot with an item, or a part of the window, is selected.
    void CloseUnlessSlotSelected();
    engine::Routine C_CheckSelectionNextFrame();
    void OnHolderUpdated(ItemHolder& holder);
    // After a press of one of the window's buttons the slot is selected again, so that a tap elsewhere
    // deselects it and closes the window.
    void KeepSlotSelected();

    enum class UsedUp
    {
        EmptyTheInspectedSlot,
        DestroyTheEquippedItem,
    };
    bool Consume(const std::shared_ptr<SavableItem>& item, UsedUp usedUp);
    bool Refuse(std::string why, bool log = true);
    void ResetBuildMenu();
    // False when no feed showed it.
    bool Push(const std::string& line) const;
    PlayerEventHandler* Player() const;
    ItemContainer* InventoryContainer() const;
    ItemUnload* Unloader() const;
    static std::string ShownName(const SavableItem& item);

    struct Watched
    {
        engine::Ref<ItemContainer> container;
        ListenerHandle pointerUp;
    };
    std::vector<Watched> m_Watched;
    engine::Ref<GUIController> m_Gui;
    engine::Ref<InventoryController> m_Inventory;
    ListenerHandle m_ContainerAdded;
    ListenerHandle m_StateChanged;
    engine::Ref<Slot> m_ListenedSlot;
    ListenerHandle m_Deselected;
    std::shared_ptr<ItemHolder> m_ListenedHolder;
    ListenerHandle m_HolderUpdated;
    bool m_HasConsumed = false;
    std::string m_LastRefusal;
    int m_PressCount = 0;
};

} // namespace vh
