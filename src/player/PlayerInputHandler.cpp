/*
 * Translates input into requests on the player's event handler, and holds the actions that other
 * objects call by name through the operation registry. Update polls the axes and buttons each
 * frame, and while the inventory is open it passes on no movement, look or combat input. The named
 * actions share state with it: AimON remembers whether aiming was switched on, and two timers
 * space out jumps and inventory toggles. The shop, pause and rating actions also swap screen
 * objects, the mouse look and the time scale, so an opening action needs its closing one
 * afterwards.
 */
#include "player/PlayerInputHandler.h"

#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "items/SavableItem.h"
#include "items/inventory/InventoryController.h"
#include "player/MouseLook.h"
#include "ui/settings/ComfortSettings.h"

namespace vh
{

void PlayerInputHandler::Configure(const engine::Config& c)
{
    c.Read("IsRiding", IsRiding);
    c.ReadRef("m_TouchControls", m_TouchControls);
    c.ReadRef("m_Hud", m_Hud);
    c.ReadRef("m_ShopPanel", m_ShopPanel);
    c.ReadRef("m_ShopItemsPanel", m_ShopItemsPanel);
    c.ReadRef("m_MiniMap", m_MiniMap);
    c.ReadRef("m_DayDisplay", m_DayDisplay);
    c.ReadRef("m_BackpackButton", m_BackpackButton);
    c.ReadRef("m_SecondBackpackButton", m_SecondBackpackButton);
    c.ReadRef("m_MarketButton", m_MarketButton);
    c.ReadRef("m_MouseLook", m_MouseLook);
    c.ReadRef("m_ExtraMenu", m_ExtraMenu);
}

// The strings are the keys callers look up, so they must stay as they are even if a method is
// renamed. "Interact" and "Interract" are two different operations; the second also adjusts the
// inventory layout.
void PlayerInputHandler::RegisterOperations()
{
    engine::OperationRegistry& ops = engine::OperationRegistry::Instance();
    const std::string type = "PlayerInputHandler";
    using H = PlayerInputHandler;
    ops.Add<H>(type, "Sprint", &H::Sprint);
    ops.Add<H>(type, "SprintBitti", &H::SprintBitti);
    ops.Add<H>(type, "Jump", &H::Jump);
    ops.Add<H>(type, "Crouch", &H::Crouch);
    ops.Add<H>(type, "Aim", &H::Aim);
    ops.Add<H>(type, "AimKapat", &H::AimKapat);
    ops.Add<H>(type, "Attack", &H::Attack);
    ops.Add<H>(type, "AttackContinuously", &H::AttackContinuously);
    ops.Add<H>(type, "Interact", &H::Interact);
    ops.Add<H>(type, "Use", &H::Use);
    ops.Add<H>(type, "Interract", &H::Interract);
    ops.Add<H>(type, "InventoryOpen", &H::InventoryOpen);
    ops.Add<H>(type, "InventoryClose", &H::InventoryClose);
    ops.Add<H>(type, "ShopOpen", &H::ShopOpen);
    ops.Add<H>(type, "BacktoShop", &H::BacktoShop);
    ops.Add<H>(type, "ShopClose", &H::ShopClose);
    ops.Add<H>(type, "PauseMenuOpen", &H::PauseMenuOpen);
    ops.Add<H>(type, "PauseMenuClose", &H::PauseMenuClose);
    ops.Add<H>(type, "RateOpen", &H::RateOpen);
    ops.Add<H>(type, "OnChanged_InventoryState", &H::OnChanged_InventoryState);
}

void PlayerInputHandler::Awake()
{
    if (PlayerEventHandler* player = Player())
    {
        m_Hooked = player;
        // Takes the preview down once an object has been placed. Update raises it again in the
        // next frame without a press of the place button, as long as the inventory is closed.
        m_Placed = player->PlaceObject.AddListener([this] {
            if (PlayerEventHandler* p = m_Hooked.Get())
                p->CanShowObjectPreview.Set(false);
        });
    }
}

void PlayerInputHandler::Start()
{
    // A second try for a player that could not be found yet in Awake.
    if (!m_Hooked)
        if (PlayerEventHandler* player = Player())
            m_Hooked = player;
    if (!m_Hooked)
        engine::Log::Warning("PlayerInputHandler on '" + GetGameObject().Path() + "' found no player");
    if (InventoryController* inventory = InventoryController::Instance())
    {
        m_Inventory = inventory;
        m_InventoryChanged = inventory->State.AddChangeListener([this] { OnChanged_InventoryState(); });
    }
}

// Both listeners capture this object and must not outlive it. The stored references are used
// because the player or the inventory may already be gone.
void PlayerInputHandler::OnDestroy()
{
    if (PlayerEventHandler* player = m_Hooked.Get())
        player->PlaceObject.RemoveListener(m_Placed);
    if (InventoryController* inventory = m_Inventory.Get())
        inventory->State.RemoveChangeListener(m_InventoryChanged);
}

// Found once when the handler starts: looking for a missing singleton would search the scene every frame.
InventoryController* PlayerInputHandler::Inventory() const { return m_Inventory.Get(); }

// A missing inventory counts as closed, so movement and combat still work in a scene without one.
bool PlayerInputHandler::InventoryIsClosed() const
{
    const InventoryController* inventory = Inventory();
    return !inventory || inventory->IsClosed();
}

void PlayerInputHandler::Update()
{
    PlayerEventHandler* player = m_Hooked.Get();
    if (!player)
        return;
    using engine::Input;
    const float dt = engine::Time::Delta();
    // Both timers count up from the last accepted action; InventoryOpen, InventoryClose and Jump
    // compare them with their intervals and set them back to 0.
    BackpackTime += dt;
    JumpTime += dt;

    // Rotating and choosing a buildable come before the inventory check, so they are handled
    // whether it is open or closed.
    const float rotate = Input::GetAxisRaw("Rotate Object");
    if (rotate != 0.f)
        player->RotateObject.Try(rotate);

    if (Input::GetButtonDown("Select Buildable"))
    {
        if (player->SelectBuildable.Active())
            player->SelectBuildable.TryStop();
        else
            player->SelectBuildable.TryStart();
    }

    if (InventoryIsClosed())
    {
        player->MovementInput.Set({Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")});
        player->LookInput.Set({Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")});

        if (Input::GetButtonDown("Interact"))
            player->InteractOnce.Try();
        player->InteractContinuously.Set(Input::GetButton("Interact"));

        // The button goes straight to the jump request; the interval and the end of crouching
        // belong to the Jump operation only.
        if (Input::GetButtonDown("Jump") && !IsRiding)
            player->Jump.TryStart();

        // Held, the run lasts while the button does; toggled, each press starts or ends it.
        const bool toggle = ComfortSettings::Is(ComfortSettings::SprintMode, "TOGGLE");
        // In toggle mode a press while running ends the run. Otherwise a press starts one, unless
        // the player is aiming. The release below matters only in hold mode.
        if (Input::GetButtonDown("Run") && !IsRiding)
        {
            if (toggle && player->Run.Active())
                SprintBitti();
            else if (!AimON)
                Sprint();
        }
        if (!toggle && Input::GetButtonUp("Run") && !IsRiding)
            SprintBitti();

        if (Input::GetButtonDown("Crouch") && !IsRiding)
            ToggleCrouch();

        // Held, the button asks for the continuous attack every frame. The frame of the press
        // sends both requests, the continuous one first.
        if (Input::GetButton("Attack"))
            player->AttackContinuously.Try();
        if (Input::GetButtonDown("Attack"))
            player->AttackOnce.Try();

        if (Input::GetButtonDown("Aim"))
        {
            // A second press ends aiming whatever is in hand; starting needs an equipped item with
            // the "Aim0" property.
            if (AimON)
            {
                player->Aim.ForceStop();
                AimON = false;
            }
            else if (const auto& item = player->EquippedItem.Get(); item && item->HasProperty("Aim0"))
            {
                player->Aim.TryStart();
                AimON = true;
            }
        }

        // The preview is raised in every frame without a press. A press places the object only if
        // the preview was up, so one that follows a hidden preview does nothing.
        if (!Input::GetButtonDown("Place Object"))
            player->CanShowObjectPreview.Set(true);
        else if (player->CanShowObjectPreview.Get())
            player->PlaceObject.Try();
    }
    else
    {
        // Zeroed every frame while the inventory is open, otherwise the last axis values would
        // stay set and the player would keep walking and turning behind it.
        player->MovementInput.Set(engine::Vector2(0.f));
        player->LookInput.Set(engine::Vector2(0.f));
    }

    player->ScrollValue.Set(Input::GetAxis("Mouse ScrollWheel"));

    // Stands outside the closed check so that the same button can also close the inventory.
    if (Input::GetButtonDown("Inventory"))
        InventoryOpen();
}

// Serves both the button and the Crouch operation. The riding check is made in Update, so it
// applies to the button alone.
void PlayerInputHandler::ToggleCrouch()
{
    PlayerEventHandler* player = m_Hooked.Get();
    if (!player)
        return;
    if (player->Crouch.Active())
        player->Crouch.TryStop();
    else
        player->Crouch.TryStart();
}

// Ends aiming, crouching and walking before the run begins. The crouch is only asked to stop,
// while the run is forced and starts whatever the answer was.
void PlayerInputHandler::Sprint()
{
    PlayerEventHandler* player = m_Hooked.Get();
    if (!player)
        return;
    player->Aim.ForceStop();
    AimON = false;
    // Full forward input, which lasts only until the next Update writes the axes again.
    player->MovementInput.Set({0.f, 1.f});
    player->Crouch.TryStop();
    player->Walk.ForceStop();
    player->Run.ForceStart();
    engine::Log::Info("Koşu");
}

// Walking is forced on as the run ends, the reverse of what Sprint does.
void PlayerInputHandler::SprintBitti()
{
    PlayerEventHandler* player = m_Hooked.Get();
    if (!player)
        return;
    player->Run.ForceStop();
    player->Walk.ForceStart();
    engine::Log::Info("Koşu Stop");
}

// Calls that come sooner than kJumpInterval after the last one are dropped. The timer restarts
// with the attempt, whether or not the jump was granted.
void PlayerInputHandler::Jump()
{
    PlayerEventHandler* player = m_Hooked.Get();
    if (!player || JumpTime < kJumpInterval)
        return;
    player->Crouch.TryStop();
    player->Jump.TryStart();
    JumpTime = 0.f;
}

void PlayerInputHandler::Crouch() { ToggleCrouch(); }

// Switches aiming on and off like the button in Update, with different conditions: it is refused
// during a run and doesn't look at the equipped item.
void PlayerInputHandler::Aim()
{
    PlayerEventHandler* player = m_Hooked.Get();
    if (!player || player->Run.Active())
        return;
    if (AimON)
    {
        player->Aim.ForceStop();
        AimON = false;
        return;
    }
    player->Aim.TryStart();
    AimON = true;
}

void PlayerInputHandler::AimKapat()
{
    if (PlayerEventHandler* player = m_Hooked.Get())
        player->Aim.ForceStop();
}

// One call both interacts and attacks, with the interaction tried first.
void PlayerInputHandler::Attack()
{
    if (PlayerEventHandler* player = m_Hooked.Get())
    {
        player->InteractOnce.Try();
        player->AttackOnce.Try();
    }
}

void PlayerInputHandler::AttackContinuously()
{
    if (PlayerEventHandler* player = m_Hooked.Get())
    {
        player->InteractOnce.Try();
        player->AttackContinuously.Try();
    }
}

void PlayerInputHandler::Interact()
{
    if (PlayerEventHandler* player = m_Hooked.Get())
        player->InteractOnce.Try();
}

void PlayerInputHandler::Use() { Interact(); }

void PlayerInputHandler::Interract()
{
    PlayerEventHandler* player = m_Hooked.Get();
    if (!player)
        return;
    engine::Log::Info("Reklam Yeri");
    player->InteractOnce.Try();
    // Tested after the interaction, so an inventory that it opened gets its layout too. Resetting
    // the timer keeps an InventoryOpen that follows at once from closing it again.
    if (!InventoryIsClosed())
    {
        ShowInventoryLayout();
        BackpackTime = 0.f;
    }
}

// Opens or closes depending on the current state. The interval makes a second call right after the
// first do nothing, where it would otherwise undo it.
void PlayerInputHandler::InventoryOpen()
{
    InventoryController* inventory = Inventory();
    if (!inventory || BackpackTime < kBackpackInterval)
        return;
    if (inventory->IsClosed())
    {
        inventory->SetState.Try(ET::InventoryState::Normal);
        ShowInventoryLayout();
    }
    else
    {
        inventory->SetState.Try(ET::InventoryState::Closed);
        HideInventoryLayout();
    }
    BackpackTime = 0.f;
}

// Doesn't look at the current state, so on a closed inventory it simply brings the normal screen
// layout back.
void PlayerInputHandler::InventoryClose()
{
    InventoryController* inventory = Inventory();
    if (!inventory || BackpackTime < kBackpackInterval)
        return;
    inventory->SetState.Try(ET::InventoryState::Closed);
    HideInventoryLayout();
    BackpackTime = 0.f;
}

void PlayerInputHandler::Show(const engine::Ref<engine::GameObject>& object, bool shown)
{
    if (engine::GameObject* go = object.Get())
        go->SetActive(shown);
}

// The second backpack button is the one visible while the inventory is open. The map is scaled to
// 0 instead of being switched off, and HideInventoryLayout sets it back to 1, so 1 has to be its
// normal scale.
void PlayerInputHandler::ShowInventoryLayout()
{
    Show(m_TouchControls, false);
    Show(m_MarketButton, false);
    Show(m_BackpackButton, false);
    Show(m_DayDisplay, false);
    Show(m_SecondBackpackButton, true);
    if (engine::GameObject* map = m_MiniMap.Get())
        map->GetTransform().SetLocalScale(engine::Vector3(0.f));
}

void PlayerInputHandler::HideInventoryLayout()
{
    Show(m_SecondBackpackButton, false);
    Show(m_TouchControls, true);
    Show(m_MarketButton, true);
    Show(m_BackpackButton, true);
    Show(m_DayDisplay, true);
    if (engine::GameObject* map = m_MiniMap.Get())
        map->GetTransform().SetLocalScale(engine::Vector3(1.f));
}

void PlayerInputHandler::SetLookEnabled(bool enabled)
{
    if (MouseLook* look = m_MouseLook.Get())
        look->SetEnabled(enabled);
}

void PlayerInputHandler::ShopOpen()
{
    if (InventoryController* inventory = Inventory())
        inventory->SetState.Try(ET::InventoryState::Closed);
    BackpackTime = 0.f;
    Show(m_TouchControls, false);
    Show(m_Hud, false);
    Show(m_ShopPanel, true);
    SetLookEnabled(false);
    // Stops game time until ShopClose sets it to 1; the earlier value is not remembered.
    engine::Time::SetTimeScale(0.f);
}

// Shows the items panel and switches off every other child of its parent, so one page of the shop
// remains. An items panel without a parent is just shown.
void PlayerInputHandler::BacktoShop()
{
    engine::GameObject* items = m_ShopItemsPanel.Get();
    if (!items)
        return;
    items->SetActive(true);
    if (engine::Transform* shop = items->GetTransform().Parent())
        for (engine::Transform* panel : shop->Children())
            if (&panel->GetGameObject() != items)
                panel->GetGameObject().SetActive(false);
}

void PlayerInputHandler::ShopClose()
{
    Show(m_TouchControls, true);
    Show(m_Hud, true);
    Show(m_ShopPanel, false);
    // Goes back to the items page while closing, so the next ShopOpen doesn't start on a page left
    // open earlier.
    BacktoShop();
    SetLookEnabled(true);
    engine::Time::SetTimeScale(1.f);
}

// The inventory is closed even when no menu is set. The menu is reached through its registered
// operation, and a menu object lacking the component or the operation is logged.
void PlayerInputHandler::PauseMenuOpen()
{
    if (InventoryController* inventory = Inventory())
        inventory->SetState.Try(ET::InventoryState::Closed);
    BackpackTime = 0.f;
    engine::GameObject* menu = m_ExtraMenu.Get();
    if (!menu)
        return;
    const engine::OperationRegistry::Operation* open =
        engine::OperationRegistry::Instance().Find("ExtraMenu", "PauseMenuAc");
    engine::Component* component = engine::OperationRegistry::FindComponent(*menu, "ExtraMenu");
    if (open && component)
        open->call(*component, 0);
    else
        engine::Log::Warning("The in-game menu on '" + menu->Path() + "' cannot open the pause menu");
}

// Restores exactly what RateOpen changes: three screen objects, the mouse look and the time scale.
void PlayerInputHandler::PauseMenuClose()
{
    Show(m_TouchControls, true);
    Show(m_BackpackButton, true);
    Show(m_MarketButton, true);
    SetLookEnabled(true);
    engine::Time::SetTimeScale(1.f);
}

void PlayerInputHandler::RateOpen()
{
    Show(m_TouchControls, false);
    Show(m_BackpackButton, false);
    Show(m_MarketButton, false);
    SetLookEnabled(false);
    engine::Time::SetTimeScale(0.f);
}

// Runs on every change of the inventory state, opening as well as closing, so aiming never carries
// over from one state to the next.
void PlayerInputHandler::OnChanged_InventoryState()
{
    if (PlayerEventHandler* player = m_Hooked.Get())
        player->Aim.ForceStop();
    AimON = false;
}

} // namespace vh
