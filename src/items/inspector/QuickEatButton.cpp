/*
 * Keeps the quick eat button in step with what the player holds and turns two input buttons into
 * actions. A change of the equipped item runs Refresh, which decides from the item's properties
 * whether the button shows.
 */
#include "items/inspector/QuickEatButton.h"

#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "items/SavableItem.h"
#include "items/inspector/ItemInspector.h"

namespace vh
{

void QuickEatButton::Configure(const engine::Config& c) { c.ReadRef("m_Button", m_Button); }

void QuickEatButton::Start()
{
    GameController* game = GameController::Instance();
    if (PlayerEventHandler* player = game ? game->LocalPlayer() : nullptr)
    {
        m_Player = player;
        m_Equipped = player->EquippedItem.AddChangeListener([this] { Refresh(); });
    }
    // Covers an item held before the listener was added, and hides the button when there is no
    // player.
    Refresh();
}

void QuickEatButton::OnDestroy()
{
    if (PlayerEventHandler* player = m_Player.Get())
        player->EquippedItem.RemoveChangeListener(m_Equipped);
}

void QuickEatButton::Refresh()
{
    engine::GameObject* button = m_Button.Get();
    if (!button)
        return;
    const PlayerEventHandler* player = m_Player.Get();
    const SavableItem* held = player ? player->EquippedItem.Get().get() : nullptr;
    const bool shown = held && held->HasProperty("Can Consume") && !held->HasProperty("Refill");
    if (button->ActiveSelf() != shown)
        button->SetActive(shown);
}

void QuickEatButton::Update()
{
    // Only reveals the button; the next change of the equipped item decides again.
    if (engine::Input::GetButtonDown(EatButton))
        if (engine::GameObject* button = m_Button.Get(); button && !button->ActiveSelf())
            button->SetActive(true);
    // Works whether or not the button is shown.
    if (engine::Input::GetButtonDown(QuickUseButton))
        if (ItemInspector* inspector = ItemInspector::Instance())
            inspector->On_ConsumeClickedEat();
}

} // namespace vh
