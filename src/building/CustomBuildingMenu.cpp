/*
 * Runs the building menu and the item panels around it, switching them as the equipped item
 * changes. Awake fills references from an optional layout, and Start finds the hotbar, hooks the
 * player and the inventory and only then marks the menu active. From then on OnChangeEquippedItem
 * picks a panel set by the item's properties, while button operations open, close and swap panels.
 * BuildFurnace and BuildKontrol2 carry the state between these calls: the first marks a held
 * "Build2" item, the second that a building item was equipped.
 */
#include "building/CustomBuildingMenu.h"

#include "building/UICircularMenu.h"
#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/ItemData.h"
#include "items/SavableItem.h"
#include "items/inventory/Hotbar.h"
#include "items/inventory/InventoryController.h"
#include "persistence/SettingsStore.h"
#include "platform/buildkit/Builder.h"
#include "player/KR_Swim.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace vh
{
namespace
{
// An unset or destroyed object is skipped, so panels are optional and callers need no checks.
void Show(const engine::Ref<engine::GameObject>& object, bool shown)
{
    if (engine::GameObject* o = object.Get())
        o->SetActive(shown);
}

// The lock is requested only where the platform offers it, but the pointer is hidden either way.
void LockPointer()
{
    if (engine::InputSystem* input = engine::Input::System())
    {
        if (input->PointerLockAvailable())
            input->SetPointerLocked(true);
        input->SetPointerVisible(false);
    }
}
} // namespace

void CustomBuildingMenu::Configure(const engine::Config& c)
{
    c.Read("m_Layout", m_Layout);
    c.ReadRef("menu", menu);
    c.ReadRef("Sag", Sag);
    c.ReadRef("AimWeapon", AimWeapon);
    c.ReadRef("NoAimWeapon", NoAimWeapon);
    c.ReadRef("Eat", Eat);
    c.ReadRef("EatDrink", EatDrink);
    c.ReadRef("EatDrinkImage", EatDrinkImage);
    c.ReadRef("House", House);
    c.ReadRef("Build", Build);
    c.ReadRef("Text", Text);
    c.ReadRef("m_ItemName", m_ItemName);
    c.ReadRef("m_MainDescription", m_MainDescription);
    c.ReadRef("m_SecondaryDescription", m_SecondaryDescription);
    c.ReadRef("m_Icon", m_Icon);
    c.ReadRef("m_NotMessage", m_NotMessage);
    c.ReadRef("m_RefillMessage", m_RefillMessage);
    c.ReadRef("Window", Window);
    c.ReadRef("NormalJump", NormalJump);
    c.ReadRef("BigJump", BigJump);
}

// Builds the layout under this object and fills only the references the scene left unset. With no
// layout named, the scene's own references are all there is.
void CustomBuildingMenu::Awake()
{
    if (m_Layout.empty())
        return;
    const std::optional<nlohmann::json> layout = engine::Content::ReadJson(m_Layout);
    if (!layout)
    {
        engine::Log::Error("CustomBuildingMenu: the layout '" + m_Layout + "' could not be read");
        return;
    }
    engine::GameObject* root = engine::ContentLoader::BuildFromJson(GetScene(), *layout, m_Layout, &GetTransform());
    if (!root)
        return;
    if (!menu)
        menu = engine::Ref<UICircularMenu>(root->GetComponentInChildren<UICircularMenu>(true));
    // What the layout holds and the scene left unset.
    const auto object = [root](engine::Ref<engine::GameObject>& out, std::string_view path) {
        if (!out)
            if (engine::Transform* t = root->GetTransform().Find(path))
                out = engine::Ref<engine::GameObject>(&t->GetGameObject());
    };
    // A path that exists but lacks the wanted component leaves the reference unset, the same as a
    // missing path.
    const auto component = [root]<class T>(engine::Ref<T>& out, std::string_view path) {
        if (!out)
            if (engine::Transform* t = root->GetTransform().Find(path))
                if (T* c = t->GetGameObject().template GetComponent<T>())
                    out = engine::Ref<T>(c);
    };
    object(Window, "Window");
    object(House, "Panels/House");
    object(Build, "Panels/Build");
    object(Text, "Panels/Text");
    object(Eat, "Panels/Eat");
    object(EatDrink, "Panels/EatDrink");
    component(EatDrinkImage, "Panels/EatDrink/Icon");
    component(m_ItemName, "Panels/Eat/Item Name");
    component(m_MainDescription, "Panels/Eat/Main Description");
    component(m_SecondaryDescription, "Panels/Eat/Secondary Description");
    component(m_Icon, "Panels/Eat/Icon");
}

void CustomBuildingMenu::Start()
{
    // Covers a menu placed in the scene under this object, when neither the config nor a layout
    // supplied one.
    if (!menu)
        menu = engine::Ref<UICircularMenu>(GetGameObject().GetComponentInChildren<UICircularMenu>(true));
    Hotbar* hotbar = GetScene().FindObjectOfType<Hotbar>(true);
    // Without a hotbar the menu stays inactive: nothing is hooked, and Update returns at once.
    if (!hotbar)
    {
        engine::Log::Error(kNoHotbarError);
        return;
    }
    m_Hotbar = engine::Ref<Hotbar>(hotbar);
    if (KR_Swim* swim = GetScene().FindObjectOfType<KR_Swim>(true))
        Swim = engine::Ref<KR_Swim>(swim);
    if (GameController* game = GameController::Instance())
        if (PlayerEventHandler* player = game->LocalPlayer())
        {
            m_Player = engine::Ref<PlayerEventHandler>(player);
            Hook(*player);
        }
    // Leaving the Closed state ends building: the mode is dropped, the Build panel gives way to
    // Text, and the player's buildable selection is asked to stop.
    if (InventoryController* inventory = InventoryController::Instance())
        m_InventoryListener = inventory->State.AddChangeListener([this](ET::InventoryState state) {
            if (state == ET::InventoryState::Closed)
                return;
            SetMode(platform::BuildMode::None);
            TickNo2();
            if (PlayerEventHandler* player = m_Player.Get())
                player->SelectBuildable.TryStop();
        });
    m_Active = true;
}

// Keeps the id of each registration, since Unhook needs them to take the same ones back. Both
// tryers agree unconditionally, so they never block selecting a buildable.
void CustomBuildingMenu::Hook(PlayerEventHandler& player)
{
    m_Hooked = engine::Ref<PlayerEventHandler>(&player);
    m_StartTryer = player.SelectBuildable.AddStartTryer([] { return true; });
    m_StopTryer = player.SelectBuildable.AddStopTryer([] { return true; });
    m_EquipListener = player.ChangeEquippedItem.AddListener(
        [this](std::shared_ptr<SavableItem> item, bool) { OnChangeEquippedItem(item); });
}

// Uses the player that was hooked, and skips the removal if that player has already been
// destroyed.
void CustomBuildingMenu::Unhook()
{
    if (PlayerEventHandler* player = m_Hooked.Get())
    {
        player->SelectBuildable.RemoveStartTryer(m_StartTryer);
        player->SelectBuildable.RemoveStopTryer(m_StopTryer);
        player->ChangeEquippedItem.RemoveListener(m_EquipListener);
    }
    m_Hooked = {};
}

// The registered lambdas capture this, so they must be removed before the component goes away.
void CustomBuildingMenu::OnDestroy()
{
    Unhook();
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->State.RemoveChangeListener(m_InventoryListener);
}

platform::Builder* CustomBuildingMenu::KitBuilder() const { return platform::Builder::Instance(GetScene()); }

void CustomBuildingMenu::SetMode(platform::BuildMode mode) const
{
    if (platform::Builder* builder = KitBuilder())
        builder->ChangeMode(mode);
}

// Becomes true only once the opening delay has passed, not as soon as BuildOn is called.
bool CustomBuildingMenu::WindowOpen() const
{
    const engine::GameObject* window = Window.Get();
    return window && window->ActiveSelf();
}

void CustomBuildingMenu::Update()
{
    if (!m_Active)
        return;
    platform::Builder* builder = KitBuilder();
    // In water, or without a builder, the hotbar keeps the enabled state it last had.
    if (!builder || (Swim && Swim->inWater))
        return;
    // The hotbar is off during placement and comes back on the first update in another mode.
    if (Hotbar* hotbar = m_Hotbar.Get())
        hotbar->SetEnabled(builder->Mode() != platform::BuildMode::Placement);
    if (engine::Input::GetButtonDown("Eat"))
        Show(EatDrink, true);
}

// Waits before showing the window, which gives BuildOff time to cancel an opening. The virtual
// pointer is reset after the window is shown, so each opening starts from a fresh pointer.
engine::Routine CustomBuildingMenu::C_OpenWindow()
{
    co_await engine::Wait(kOpenDelay);
    Show(Window, true);
    if (UICircularMenu* circular = menu.Get())
        circular->ResetVirtualPointer();
}

// Starts the delayed opening if the inventory is closed and the held item has "Allows Building";
// otherwise it returns without a message. A scene without an inventory controller counts as
// closed.
void CustomBuildingMenu::BuildOn()
{
    const PlayerEventHandler* player = m_Player.Get();
    const InventoryController* inventory = InventoryController::Instance();
    if (!player || (inventory && !inventory->IsClosed()))
        return;
    const std::shared_ptr<SavableItem>& item = player->EquippedItem.Get();
    if (!item || !item->HasProperty("Allows Building"))
        return;
    // Stops an opening still waiting, so a second call restarts the delay and does not leave two
    // routines running.
    StopRoutine(m_Opening);
    m_Opening = StartRoutine(C_OpenWindow());
    LockPointer();
    m_Player->ViewLocked.Set(false);
    engine::Log::Info("Build On");
    Show(Build, false);
    Show(Text, true);
    Show(House, false);
}

void CustomBuildingMenu::WindowKapat()
{
    BuildOff();
    engine::Log::Info("Build Off");
}

// The pending routine is stopped first; otherwise a close during the delay would be followed by
// the window appearing.
void CustomBuildingMenu::BuildOff()
{
    StopRoutine(m_Opening);
    Show(Window, false);
    LockPointer();
    if (PlayerEventHandler* player = m_Player.Get())
        player->ViewLocked.Set(false);
}

void CustomBuildingMenu::BuildObjectAc()
{
    Show(Text, false);
    Show(House, false);
    Show(Build, true);
}

// Unlike TickNo2, which only swaps the panels, this also takes the builder out of its mode.
void CustomBuildingMenu::TickNo()
{
    SetMode(platform::BuildMode::None);
    Show(Build, false);
    Show(Text, true);
}

void CustomBuildingMenu::TickNo2()
{
    Show(Build, false);
    Show(Text, true);
}

void CustomBuildingMenu::KapatLan()
{
    Show(Build, false);
    Show(House, true);
}

// With a "Build2" item the flag is consumed and House is left as it is. Otherwise House is shown
// again along with Text.
void CustomBuildingMenu::KapatHouse()
{
    SetMode(platform::BuildMode::None);
    if (BuildFurnace)
    {
        BuildFurnace = false;
        Show(Build, false);
        Show(Text, true);
        return;
    }
    Show(Build, false);
    Show(Text, true);
    Show(House, true);
}

// Hides the three building panels together, where the other closing operations leave Text or House
// showing.
void CustomBuildingMenu::WaterKapat()
{
    SetMode(platform::BuildMode::None);
    Show(Build, false);
    Show(Text, false);
    Show(House, false);
}

// Acts only while BuildFurnace is set, that is, for a held "Build2" item, and clears the flag
// afterwards so that a repeated call does not use up another item.
void CustomBuildingMenu::DestroyItem()
{
    engine::Log::Info(std::string("Obje Yok Ediliyor. ") + (BuildFurnace ? "True" : "False"));
    if (!BuildFurnace)
        return;
    if (PlayerEventHandler* player = m_Player.Get())
        player->DestroyEquippedItem.Try();
    SetMode(platform::BuildMode::None);
    BuildFurnace = false;
    Show(Build, false);
    Show(Text, true);
}

void CustomBuildingMenu::HideMessages()
{
    Show(m_NotMessage, false);
    Show(m_RefillMessage, false);
}

// The common reset behind PS_f_rla, PAttack, PAim and PConsume. They call it first and then show
// their own panels, because it hides EatDrink, brings Text back and closes the window.
void CustomBuildingMenu::BuildS_f_rla()
{
    SetMode(platform::BuildMode::None);
    BuildKontrol2 = false;
    BuildFurnace = false;
    HideMessages();
    Show(EatDrink, false);
    TickNo2();
    BuildOff();
}

void CustomBuildingMenu::PS_f_rla()
{
    BuildS_f_rla();
    Show(Sag, false);
    Show(Eat, false);
    Show(House, false);
}

void CustomBuildingMenu::PAttack()
{
    BuildS_f_rla();
    Show(Sag, true);
    Show(NoAimWeapon, true);
    Show(AimWeapon, false);
    Show(Eat, false);
    Show(House, false);
}

void CustomBuildingMenu::PAim()
{
    BuildS_f_rla();
    Show(Sag, true);
    Show(AimWeapon, true);
    Show(NoAimWeapon, false);
    Show(Eat, false);
    Show(House, false);
}

// Sets its state by hand and does not go through BuildS_f_rla, which would clear BuildKontrol2 and
// close the window.
void CustomBuildingMenu::PHammer()
{
    SetMode(platform::BuildMode::None);
    Show(Sag, false);
    Show(Eat, false);
    Show(House, true);
    BuildKontrol2 = true;
    BuildFurnace = false;
    HideMessages();
    // The hammer starts at "Main Menu", whereas a building plan starts at "Sub Build".
    if (UICircularMenu* circular = menu.Get())
        circular->ChangeIndex("Main Menu");
    TickNo2();
}

// Fills the Eat panel from the item. Without item data the name falls back to the item's own, the
// descriptions become empty and the icons keep their last picture.
void CustomBuildingMenu::PConsume(const SavableItem& item)
{
    BuildS_f_rla();
    Show(Sag, false);
    Show(House, false);
    Show(Eat, true);
    const ItemData* data = item.ItemData();
    const bool turkish = SettingsStore::IsTurkish();
    const std::vector<std::string> none;
    const std::vector<std::string>& descriptions = data ? data->m_Descriptions : none;
    // Gives an empty string for a missing entry, so an item with a single description still works:
    // entry 0 is the main text and entries 1 and 2 are blank.
    const auto entry = [&](std::size_t i) { return descriptions.size() > i ? descriptions[i] : std::string(); };
    if (engine::Text* name = m_ItemName.Get())
        name->SetText(turkish && data ? data->m_DisplayName : item.Name());
    if (engine::Text* main = m_MainDescription.Get())
        main->SetText(turkish ? entry(2) : entry(0));
    if (engine::Text* secondary = m_SecondaryDescription.Get())
        secondary->SetText(entry(1));
    if (data)
    {
        const engine::Sprite sprite{data->m_Icon.m_Shape, data->m_Icon.m_Color, data->m_Icon.m_Accent};
        if (engine::Image* icon = m_Icon.Get())
            icon->SetSprite(sprite);
        if (engine::Image* icon = EatDrinkImage.Get())
            icon->SetSprite(sprite);
    }
}

// The properties are tested in a fixed order and the first match decides, so an item with both
// "Can Consume" and "Hammer" is treated as food. Empty hands are handled before the item is
// touched.
void CustomBuildingMenu::OnChangeEquippedItem(const std::shared_ptr<SavableItem>& item)
{
    if (!m_Active)
        return;
    if (!item)
    {
        PS_f_rla();
        return;
    }
    if (item->HasProperty("Can Consume"))
    {
        PConsume(*item);
        // Has to follow PConsume, whose reset hides EatDrink. Refill items leave it hidden.
        if (!item->HasProperty("Refill"))
            Show(EatDrink, true);
        return;
    }
    if (item->HasProperty("BuildingPlan"))
    {
        SetMode(platform::BuildMode::None);
        Show(Sag, false);
        Show(Eat, false);
        Show(House, true);
        BuildKontrol2 = true;
        BuildFurnace = false;
        if (UICircularMenu* circular = menu.Get())
            circular->ChangeIndex("Sub Build");
        TickNo2();
        HideMessages();
        engine::Log::Info("Equipment 3");
        return;
    }
    // The circular menu is given the item's name and picks by it, so no category is opened here.
    // BuildFurnace is set for KapatHouse and DestroyItem to read later.
    if (item->HasProperty("Build2"))
    {
        BuildKontrol2 = true;
        BuildFurnace = true;
        if (UICircularMenu* circular = menu.Get())
            circular->IndexDegisItem(item->Name());
        engine::Log::Info("Test");
        HideMessages();
        return;
    }
    if (item->HasProperty("Aim0"))
    {
        PAim();
        return;
    }
    if (item->HasProperty("Aim1"))
    {
        PAttack();
        return;
    }
    if (item->HasProperty("Hammer"))
    {
        PHammer();
        return;
    }
    if (BuildKontrol2)
    {
        SetMode(platform::BuildMode::None);
        BuildKontrol2 = false;
        BuildFurnace = false;
        Show(Sag, true);
        Show(Eat, false);
        Show(House, false);
        TickNo2();
        BuildOff();
        HideMessages();
        engine::Log::Info("Equipment 1");
    }
    // An item with none of these properties ends with the same panels as empty hands.
    PS_f_rla();
}

} // namespace vh
