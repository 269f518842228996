#include "items/inventory/InventoryToggle.h"

#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/input/InputSystem.h"
#include "items/inventory/InventoryController.h"

namespace vh
{

void InventoryToggle::Configure(const engine::Config& c)
{
    c.Read("m_Button", m_Button);
    c.Read("m_ScrollAxis", m_ScrollAxis);
}

void InventoryToggle::Update()
{
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory)
        return;
    if (!m_ScrollAxis.empty())
        if (GameController* game = GameController::Instance())
            if (PlayerEventHandler* player = game->LocalPlayer())
                player->ScrollValue.Set(engine::Input::GetAxis(m_ScrollAxis));
    if (m_Button.empty() || !engine::Input::GetButtonDown(m_Button))
        return;
    const bool opening = inventory->IsClosed();
    if (!inventory->SetState.Try(opening ? ET::InventoryState::Normal : ET::InventoryState::Closed) || !opening)
        return;
    if (engine::InputSystem* input = engine::Input::System())
    {
        input->SetPointerLocked(false);
        input->SetPointerVisible(true);
    }
}

} // namespace vh
