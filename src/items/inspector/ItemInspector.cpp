/*
 * Shows the details of the tapped inventory slot's item in a window and keeps that window in step
 * with the slot. Start subscribes to pointer-up on the GUI's containers; a tap on a selected,
 * filled slot leads to Inspect, which listens to that slot and its holder and fills the widgets
 * through ShowInfo. Holder updates refresh the window or close it, while a lost selection is
 * judged one frame later. Inspect, Close and OnDestroy all go through Forget, so one slot at a
 * time is listened to. The remaining methods are helpers for the button handlers and the console.
 */
#include "items/inspector/ItemInspector.h"

#include "core/GameController.h"
#include "core/HealthEventData.h"
#include "core/MessageFeed.h"
#include "core/PlayerEventHandler.h"
#include "engine/audio/Audio.h"
#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/ammo/ItemUnload.h"
#include "items/inventory/InventoryController.h"
#include "items/ui/GUIController.h"
#include "items/ui/ItemContainer.h"
#include "items/ui/Slot.h"
#include "persistence/SettingsStore.h"

#include <array>

namespace vh
{
namespace
{

// Accepts null, so unwired widgets can be passed straight in, and calls SetActive only on a real
// change, which spares the object needless activation work when ShowInfo runs repeatedly.
void Show(engine::GameObject* go, bool visible)
{
    if (go && go->ActiveSelf() != visible)
        go->SetActive(visible);
}

// A bar may hold several images, such as a backdrop; the first with a fill method is taken as the
// moving part. Returns null when there is none.
engine::Image* FillOf(engine::GameObject& bar)
{
    for (engine::Image* image : bar.GetComponentsInChildren<engine::Image>(true))
        if (image->m_FillMethod != engine::FillMethod::None)
            return image;
    return nullptr;
}

// Calls an operation that a component above the items publishes by name, on `object`; false when the object,
// the component or the operation is not there.
bool CallByName(engine::GameObject* object, std::string_view type, std::string_view operation)
{
    if (!object)
        return false;
    engine::Component* component = engine::OperationRegistry::FindComponent(*object, type);
    const engine::OperationRegistry::Operation* op = engine::OperationRegistry::Instance().Find(type, operation);
    // Operations that expect a number are turned down, because there is none to give; the 0 below
    // only fills the parameter.
    if (!component || !op || op->takesNumber)
        return false;
    op->call(*component, 0);
    return true;
}

constexpr std::string_view kBuildMenu = "CustomBuildingMenu";

// Recognises the menu by its component's registered name, so this code depends on no building
// header. The first object that carries it is returned.
engine::GameObject* FindBuildMenu(const engine::Scene& scene)
{
    for (const std::unique_ptr<engine::GameObject>& object : scene.Objects())
        if (engine::OperationRegistry::FindComponent(*object, kBuildMenu))
            return object.get();
    return nullptr;
}

// The root counts as being under itself, and a null on either side gives false.
bool IsUnder(const engine::GameObject* object, const engine::GameObject* root)
{
    return object && root && (object == root || object->GetTransform().IsChildOf(root->GetTransform()));
}

} // namespace

// References the scene leaves out stay empty. Start makes up for a missing m_InventoryContainer or
// CR, and the other widgets are checked for null where they are used.
void ItemInspector::Configure(const engine::Config& c)
{
    c.ReadRef("m_Window", m_Window);
    c.ReadRef("m_Window2", m_Window2);
    c.ReadRef("Inspector", Inspector);
    c.ReadRef("m_ItemName", m_ItemName);
    c.ReadRef("m_MainDescription", m_MainDescription);
    c.ReadRef("m_SecondaryDescription", m_SecondaryDescription);
    c.ReadRef("m_ThirdDescription", m_ThirdDescription);
    c.ReadRef("m_Icon", m_Icon);
    c.ReadRef("m_DurabilityBar", m_DurabilityBar);
    c.ReadRef("m_Magazine", m_Magazine);
    c.ReadRef("m_DropButton", m_DropButton);
    c.ReadRef("m_ConsumeButton", m_ConsumeButton);
    c.ReadRef("m_DismantleButton", m_DismantleButton);
    c.ReadRef("m_SplitButton", m_SplitButton);
    c.ReadRef("m_UnloadButton", m_UnloadButton);
    c.ReadRef("m_SplitLabel", m_SplitLabel);
    c.ReadRef("m_UnloadLabel", m_UnloadLabel);
    c.Read("m_ItemDropAudio", m_ItemDropAudio.m_Clips);
    c.Read("m_DismantleAudio", m_DismantleAudio.m_Clips);
    c.Read("m_ConsumeVolume", m_ConsumeVolume);
    c.ReadRef("m_InventoryContainer", m_InventoryContainer);
    c.ReadRef("CR", CR);
}

// Null when no engine is running or the active scene has no inspector, so callers must check.
ItemInspector* ItemInspector::Instance()
{
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->ActiveScene().Singleton<ItemInspector>() : nullptr;
}

void ItemInspector::Start()
{
    if (!m_InventoryContainer)
        if (const GUIController* gui = GUIController::Instance())
            m_InventoryContainer = gui->GetContainer("Inventory");
    if (GUIController* gui = GUIController::Instance())
    {
        m_Gui = gui;
        // Containers that already exist are watched first, then those added later through the
        // event. Watch skips repeats, so a container reported twice does no harm.
        for (ItemContainer* container : gui->Containers())
            Watch(*container);
        m_ContainerAdded = gui->ContainerAdded.AddListener([this](ItemContainer& container) { Watch(container); });
    }
    if (InventoryController* inventory = InventoryController::Instance())
    {
        m_Inventory = inventory;
        // Runs on each change of the inventory state, not just on closing, so the window does not
        // carry over from one state to another.
        m_StateChanged = inventory->State.AddChangeListener([this] { Close(); });
    }
    // Comes after Configure, so a menu wired in the scene wins over the search.
    if (!CR)
        CR = FindBuildMenu(GetScene());
    Show(m_Window.Get(), false);
}

void ItemInspector::Update()
{
    if (engine::Input::GetButtonDown(QuickUseButton))
        On_ConsumeClickedEat();
}

// The listeners capture `this`, so they must be taken off before the object goes, or a later event
// would call into freed memory. Containers, GUI or inventory that were destroyed earlier come back
// as null and are skipped.
void ItemInspector::OnDestroy()
{
    Forget();
    for (Watched& w : m_Watched)
        if (ItemContainer* container = w.container.Get())
            container->Slot_PointerUp.RemoveListener(w.pointerUp);
    m_Watched.clear();
    if (GUIController* gui = m_Gui.Get())
        gui->ContainerAdded.RemoveListener(m_ContainerAdded);
    if (InventoryController* inventory = m_Inventory.Get())
        inventory->State.RemoveChangeListener(m_StateChanged);
}

// Listens to a container once. A second listener would handle each tap twice, so the list is
// searched first.
void ItemInspector::Watch(ItemContainer& container)
{
    for (const Watched& w : m_Watched)
        if (w.container.Get() == &container)
            return;
    Watched w;
    w.container = &container;
    // The listener's handle is kept with its container because OnDestroy needs the pair to
    // unsubscribe.
    w.pointerUp = container.Slot_PointerUp.AddListener(
        [this](engine::PointerEventData& data, Slot& slot) { On_Slot_PointerUp(data, slot); });
    m_Watched.push_back(std::move(w));
}

// Needs a visible window and a live slot: a window left visible after its slot was destroyed does
// not count as open.
bool ItemInspector::IsOpen() const
{
    const engine::GameObject* window = m_Window.Get();
    return window && window->ActiveSelf() && InspectedSlot;
}

std::shared_ptr<SavableItem> ItemInspector::InspectedItem() const
{
    const Slot* slot = InspectedSlot.Get();
    return slot ? slot->CurrentItem() : nullptr;
}

void ItemInspector::On_Slot_PointerUp(engine::PointerEventData& data, Slot& slot)
{
    const InventoryController* inventory = InventoryController::Instance();
    const GUIController* gui = GUIController::Instance();
    // The inventory controller decides when there is one; otherwise the GUI is asked, and with
    // neither the inventory counts as closed.
    const bool open = inventory ? !inventory->IsClosed() : (gui && !gui->IsInventoryClosed());
    const engine::EventSystem* events = engine::EventSystem::Current();
    const bool selected = events && events->CurrentSelectedGameObject() == &slot.GetGameObject();
    // The end of a drag is no tap: the slot it started from may hold the other half of a split.
    if (open && !data.dragging && slot.HasItem() && selected)
        Inspect(slot);
    else
        StartRoutine(C_CheckSelectionNextFrame());
}

// Also runs while another slot is inspected. Forget must come before the new slot is stored,
// because it clears InspectedSlot and needs the old listener handles to unsubscribe.
void ItemInspector::Inspect(Slot& slot)
{
    CallByName(Inspector.Get(), "RecipeInspector", "DeSelectCraft");
    Show(m_Window.Get(), true);
    Show(m_Window2.Get(), false);
    Forget();
    InspectedSlot = &slot;
    // Kept apart from InspectedSlot, which other code can reach, so that Forget takes the listener
    // off the very slot it was added to.
    m_ListenedSlot = &slot;
    m_Deselected =
        slot.Deselect.AddListener([this](engine::BaseEventData&, Slot&) { StartRoutine(C_CheckSelectionNextFrame()); });
    // Shared ownership keeps the holder alive until Forget, even if the slot is given another one
    // meanwhile, so the listener can still be removed from the right object.
    m_ListenedHolder = slot.SharedHolder();
    if (m_ListenedHolder)
        m_HolderUpdated = m_ListenedHolder->Updated.AddListener([this](ItemHolder& h) { OnHolderUpdated(h); });
    if (const std::shared_ptr<SavableItem> item = slot.CurrentItem())
        ShowInfo(*item);
}

// Ends the link to the inspected slot without touching the window. Handles are cleared after
// removal, which makes a second call harmless; Close can therefore run when nothing is inspected.
void ItemInspector::Forget()
{
    if (Slot* slot = m_ListenedSlot.Get())
        slot->Deselect.RemoveListener(m_Deselected);
    if (m_ListenedHolder)
        m_ListenedHolder->Updated.RemoveListener(m_HolderUpdated);
    m_ListenedSlot.Reset();
    m_ListenedHolder.reset();
    m_Deselected = {};
    m_HolderUpdated = {};
    InspectedSlot.Reset();
}

void ItemInspector::Close()
{
    Show(m_Window.Get(), false);
    Forget();
}

void ItemInspector::OnHolderUpdated(ItemHolder& holder)
{
    // Empty means the last of the stack has left the slot, so there is nothing to show. Otherwise
    // the count or properties may have changed, and the texts and buttons are worked out again.
    if (!holder.HasItem())
    {
        Close();
        return;
    }
    ShowInfo(*holder.CurrentItem());
}

// Waits a frame because a deselect event can arrive before the next object is selected. Checking
// at once could see no selection and close the window while the player moves from a slot to a
// button.
engine::Routine ItemInspector::C_CheckSelectionNextFrame()
{
    co_await engine::NextFrame();
    CloseUnlessSlotSelected();
}

void ItemInspector::CloseUnlessSlotSelected()
{
    const engine::EventSystem* events = engine::EventSystem::Current();
    const engine::GameObject* selected = events ? events->CurrentSelectedGameObject() : nullptr;
    // A selection inside the window, such as one of its buttons, keeps it open; otherwise pressing
    // a button would close the window it belongs to.
    if (IsUnder(selected, m_Window.Get()))
        return;
    // Another filled slot is enough, not just the inspected one, since its own tap will switch the
    // window over. Nothing selected, or an empty slot, closes it.
    const Slot* slot = selected ? selected->GetComponent<Slot>() : nullptr;
    if (slot && slot->HasItem())
        return;
    Close();
}

void ItemInspector::HideLan() { CloseUnlessSlotSelected(); }

// Hands the selection back to the inspected slot, for instance after a button has taken it. Does
// nothing when the inspector is closed, and skips a slot that is already selected so that no
// needless selection events fire.
void ItemInspector::KeepSlotSelected()
{
    engine::EventSystem* events = engine::EventSystem::Current();
    Slot* slot = InspectedSlot.Get();
    if (events && slot && IsOpen() && events->CurrentSelectedGameObject() != &slot->GetGameObject())
        events->SetSelectedGameObject(&slot->GetGameObject());
}

// The display name is used only in Turkish and only when the item data has one; in other cases the
// item's own name is shown.
std::string ItemInspector::ShownName(const SavableItem& item)
{
    const ItemData* data = item.ItemData();
    return SettingsStore::IsTurkish() && data && !data->m_DisplayName.empty() ? data->m_DisplayName : item.Name();
}

void ItemInspector::ShowInfo(const SavableItem& item)
{
    const ItemData* data = item.ItemData();
    const bool turkish = SettingsStore::IsTurkish();
    const int descriptions = data ? static_cast<int>(data->m_Descriptions.size()) : 0;
    if (engine::Text* name = m_ItemName.Get())
        name->SetText(ShownName(item));
    if (engine::Text* main = m_MainDescription.Get())
    {
        // Entry 0 is the main text and entry 2 its Turkish counterpart, while entries 1 and 3 fill
        // the other two fields in either language. The size is tested before each read: with two
        // descriptions in Turkish, the main field is blank and the secondary one shows entry 1.
        if (turkish)
            main->SetText(descriptions >= 3 ? item.GetDescription(2) : std::string());
        else
            main->SetText(descriptions >= 1 ? item.GetDescription(0) : std::string());
    }
    if (engine::Text* secondary = m_SecondaryDescription.Get())
        secondary->SetText(descriptions >= 2 ? item.GetDescription(1) : std::string());
    if (engine::Text* third = m_ThirdDescription.Get())
        third->SetText(descriptions >= 4 ? item.GetDescription(3) : std::string());
    if (engine::Image* icon = m_Icon.Get(); icon && data)
        icon->SetSprite({data->m_Icon.m_Shape, data->m_Icon.m_Color, data->m_Icon.m_Accent});

    const ItemProperty::Value* durability = item.GetPropertyValue("Durability");
    if (engine::GameObject* bar = m_DurabilityBar.Get())
    {
        Show(bar, durability != nullptr);
        // Items without durability hide the bar instead of showing it empty. The fill is the ratio
        // of the value, not the value itself.
        if (durability)
            if (engine::Image* fill = FillOf(*bar))
                fill->SetFillAmount(durability->m_Float.Ratio());
    }
    if (engine::Text* magazine = m_Magazine.Get())
    {
        const ItemProperty::Value* rounds = item.GetPropertyValue("Magazine");
        // Writes an empty string when the property is missing, or the rounds of the previous item
        // would stay on screen.
        magazine->SetText(rounds ? MagazinePrefix + rounds->m_IntRange.ToString() : std::string());
    }

    Show(m_ConsumeButton.Get(), item.HasProperty("Can Consume"));
    Show(m_DismantleButton.Get(), item.HasProperty("Can Dismantle"));
    // A stack of one cannot be divided, so the property alone is not enough.
    Show(m_SplitButton.Get(), item.HasProperty("Can Split") && item.CurrentInStack() > 1);
    const ItemProperty::Value* ammo = item.GetPropertyValue("Ammo");
    const ItemProperty::Value* hasMagazine = item.GetPropertyValue("Has Ammo Mag");
    // An item with 0 rounds still offers unloading when "Has Ammo Mag" is true, as the magazine
    // itself can come out. Without an "Ammo" property the button stays hidden, whatever the
    // magazine flag says.
    Show(m_UnloadButton.Get(), ammo && (ammo->m_Int.Current() > 0 || (hasMagazine && hasMagazine->m_Bool)));
    Show(m_DropButton.Get(), true);
    if (engine::Text* split = m_SplitLabel.Get())
        split->SetText(turkish ? SplitTurkish : SplitEnglish);
    if (engine::Text* unload = m_UnloadLabel.Get())
        unload->SetText(turkish ? UnloadTurkish : UnloadEnglish);
}

// Maps the console's action words to the wired buttons. Null means either an unknown word or a
// button the scene did not wire.
engine::GameObject* ItemInspector::Button(const std::string& action) const
{
    if (action == "consume")
        return m_ConsumeButton.Get();
    if (action == "dismantle")
        return m_DismantleButton.Get();
    if (action == "split")
        return m_SplitButton.Get();
    if (action == "drop")
        return m_DropButton.Get();
    if (action == "unload")
        return m_UnloadButton.Get();
    return nullptr;
}

std::vector<std::string> ItemInspector::VisibleButtons() const
{
    std::vector<std::string> out;
    // Tests the whole hierarchy, so a button that is itself active but sits under a hidden parent
    // is left out. The words must match those in Button.
    for (const char* action : {"consume", "dismantle", "split", "drop", "unload"})
        if (const engine::GameObject* button = Button(action); button && button->ActiveInHierarchy())
            out.emplace_back(action);
    return out;
}

// Returns false in every case, so a handler can refuse and leave in one statement. The text is
// logged before it is moved into m_LastRefusal, as it would be unusable afterwards.
bool ItemInspector::Refuse(std::string why, bool log)
{
    if (log)
        engine::Log::Info(why);
    m_LastRefusal = std::move(why);
    return false;
}

// False means the line was not shown, either because the scene has no feed or because the feed did
// not take it.
bool ItemInspector::Push(const std::string& line) const
{
    MessageFeed* feed = MessageFeed::Instance();
    return feed && feed->PushMessage(line, engine::Color(0.f, 0.f, 0.f, 0.f), MessageLineHeight);
}

PlayerEventHandler* ItemInspector::Player() const
{
    GameController* game = GameController::Instance();
    return game ? game->LocalPlayer() : nullptr;
}

ItemContainer* ItemInspector::InventoryContainer() const
{
    // Asks the GUI again when the stored reference is empty, which covers a container added after
    // Start or one that has since been destroyed.
    if (ItemContainer* container = m_InventoryContainer.Get())
        return container;
    const GUIController* gui = GUIController::Instance();
    return gui ? gui->GetContainer("Inventory") : nullptr;
}

// A component on the inspector's own object wins over one on its children.
ItemUnload* ItemInspector::Unloader() const
{
    if (ItemUnload* own = GetGameObject().GetComponent<ItemUnload>())
        return own;
    return GetGameObject().GetComponentInChildren<ItemUnload>(true);
}

// Has no effect when CR is empty or its object lacks the menu component or the operation, so
// scenes without a build menu need no special case.
void ItemInspector::ResetBuildMenu() { CallByName(CR.Get(), kBuildMenu, "PS_f_rla"); }

} // namespace vh
