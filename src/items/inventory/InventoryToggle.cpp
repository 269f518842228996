/*
 * Turns button presses and clicks into state changes of the inventory. Start hooks the two
 * on-screen buttons to Toggle and Close, Update polls the named button and the scroll axis, and
 * OnDestroy unhooks what Start added. The state itself lives in InventoryController and changes
 * through SetState.Try, which may refuse.
 */
#include "items/inventory/InventoryToggle.h"

#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "items/inventory/InventoryController.h"

namespace vh
{

void InventoryToggle::Configure(const engine::Config& c)
{
    c.Read("m_Button", m_Button);
    c.Read("m_ScrollAxis", m_ScrollAxis);
    c.ReadRef("m_ToggleButton", m_ToggleButton);
    c.ReadRef("m_CloseButton", m_CloseButton);
}

void InventoryToggle::Start()
{
    if (engine::Button* button = m_ToggleButton.Get())
        m_ToggleClicked = button->AddClickListener([this] { Toggle(); });
    if (engine::Button* button = m_CloseButton.Get())
        m_CloseClicked = button->AddClickListener([this] { Close(); });
}

// The click listeners capture this, so they must not outlive the component.
void InventoryToggle::OnDestroy()
{
    if (engine::Button* button = m_ToggleButton.Get())
        button->RemoveClickListener(m_ToggleClicked);
    if (engine::Button* button = m_CloseButton.Get())
        button->RemoveClickListener(m_CloseClicked);
}

void InventoryToggle::Update()
{
    // An empty axis or button name switches that input off.
    if (!m_ScrollAxis.empty())
        if (GameController* game = GameController::Instance())
            if (PlayerEventHandler* player = game->LocalPlayer())
                player->ScrollValue.Set(engine::Input::GetAxis(m_ScrollAxis));
    if (!m_Button.empty() && engine::Input::GetButtonDown(m_Button))
        Toggle();
}

bool InventoryToggle::Toggle()
{
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory)
        return false;
    // Any open state counts, so from Loot or Furnace a toggle closes and does not go to Normal.
    if (!inventory->IsClosed())
        return Close();
    // The pointer is freed only after the change is accepted; a refused opening leaves it as it
    // was.
    if (!inventory->SetState.Try(ET::InventoryState::Normal))
        return false;
    if (engine::InputSystem* input = engine::Input::System())
    {
        input->SetPointerLocked(false);
        input->SetPointerVisible(true);
    }
    return true;
}

bool InventoryToggle::Close()
{
    InventoryController* inventory = InventoryController::Instance();
    return inventory && !inventory->IsClosed() && inventory->SetState.Try(ET::InventoryState::Closed);
}

} // namespace vh
